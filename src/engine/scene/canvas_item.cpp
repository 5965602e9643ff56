/*
 * Works out what an item inherits by walking up its parents, and re-records its picture when a
 * redraw is pending. Visibility, z, transform and canvas are computed afresh on each call, with
 * nothing cached. Other nodes on the way up are skipped, while a CanvasLayer ends the walk.
 */
#include "engine/scene/canvas_item.h"

#include <algorithm>
#include <vector>

#include "engine/canvas/canvas_bounds.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"

void CanvasItem::set_z_index(int z) { _z_index = std::clamp(z, Z_MIN, Z_MAX); }

void CanvasItem::set_texture_nearest(bool nearest) {
    if (_texture_nearest == nearest) return;
    // The sampling mode is set on the recorded canvas, so a change needs a new recording.
    _texture_nearest = nearest;
    queue_redraw();
}

bool CanvasItem::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent()) {
        if (n->is_kind(NodeKind::canvas_item)) {
            if (!static_cast<const CanvasItem*>(n)->_visible) return false;
        } else if (n->is_kind(NodeKind::canvas_layer)) {
            return static_cast<const CanvasLayer*>(n)->is_visible();
        }
    }
    return true;
}

int CanvasItem::effective_z_index() const {
    int z = 0;
    // Walk up while z stays relative, then add the chain back down.
    std::vector<const CanvasItem*> chain;
    for (const Node* n = this; n; n = n->parent()) {
        if (n->is_kind(NodeKind::canvas_layer)) break;
        if (n->is_kind(NodeKind::canvas_item)) {
            auto* item = static_cast<const CanvasItem*>(n);
            chain.push_back(item);
            if (!item->_z_as_relative) break;
        }
    }
    // Runs from the outermost item inward and clamps at each step, as DrawCollector does. Relative
    // values 4000, 200 and -100 give 4000, 4096 and 3996; clamping only the final sum would give
    // 4096.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        z = (*it)->_z_as_relative ? z + (*it)->_z_index : (*it)->_z_index;
        z = std::clamp(z, Z_MIN, Z_MAX);
    }
    return z;
}

Transform2D CanvasItem::global_transform() const {
    Transform2D result = local_transform();
    for (const Node* n = parent(); n; n = n->parent()) {
        if (n->is_kind(NodeKind::canvas_layer)) break;
        // The ancestor goes on the left, so its transform applies after those of the items below
        // it.
        if (n->is_kind(NodeKind::canvas_item)) result = static_cast<const CanvasItem*>(n)->local_transform() * result;
    }
    return result;
}

CanvasLayer* CanvasItem::canvas_layer() const {
    for (Node* n = parent(); n; n = n->parent()) {
        if (n->is_kind(NodeKind::canvas_layer)) return static_cast<CanvasLayer*>(n);
    }
    return nullptr;
}

Transform2D CanvasItem::canvas_transform() const {
    if (CanvasLayer* layer = canvas_layer()) return layer->transform();
    return tree() ? tree()->canvas_transform() : Transform2D{};
}

void CanvasItem::refresh_drawing() {
    if (!_redraw_pending) return;
    // Cleared first: a drawing callback that asks again is redrawn next frame.
    _redraw_pending = false;
    _drawn.clear();
    _drawn.set_texture_nearest(_texture_nearest);
    _engine_draw(_drawn);
    // `_engine_draw` may leave another transform or sampling mode set; both are put back so
    // `_draw` starts from the item's own space and setting.
    _drawn.draw_set_transform_matrix({});
    _drawn.set_texture_nearest(_texture_nearest);
    _draw(_drawn);
    // Measured after both callbacks, so the box covers both pictures; DrawCollector culls by it.
    _bounds = ::drawn_bounds(_drawn);
}
