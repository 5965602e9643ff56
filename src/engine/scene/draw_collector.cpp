/*
 * Flattens the node tree into a sorted list of drawn items and appends it to a frame. `visit`
 * walks down with a Context holding what a node inherits, `place` refreshes and records each
 * visible item, and `collect` sorts the records by key before handing them over. Children of a
 * y-sorted item take a detour through a list ordered by y, which decides the order in which they
 * are placed. The frame pointer, view and order counter are shared by these steps and set up anew
 * by each `collect`.
 */
#include "engine/scene/draw_collector.h"

#include <algorithm>

#include "engine/scene/canvas_item.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/canvas_modulate.h"
#include "engine/scene/point_light_2d.h"

namespace {

// Room round the view for what a renderer draws past an item's recorded box
// (glyph outlines, line joins).
constexpr double VIEW_MARGIN = 8.0;

}  // namespace

// Reads the frame's viewport size and canvas transform for culling, so the caller must set them
// first.
void DrawCollector::collect(Node& root, CanvasFrame& frame, bool with_names, bool cull) {
    _frame = &frame;
    _placed.clear();
    _order = 0;
    _view.reset();
    // Without a view `shows` accepts everything, so a frame with no size culls nothing.
    if (cull && frame.viewport_size.x > 0.0 && frame.viewport_size.y > 0.0)
        _view = Rect2{{}, frame.viewport_size}.grow(VIEW_MARGIN);
    visit(&root, Context{});
    // Each placed item has its own order number, so no two keys are identical and a plain sort is
    // enough.
    std::sort(_placed.begin(), _placed.end(), [](const Placed& a, const Placed& b) { return a.sort < b.sort; });
    for (const Placed& p : _placed) {
        frame.append_item(p.item->drawn(), p.transform, p.modulate, p.sort,
                          with_names ? std::string_view(p.item->name()) : std::string_view(), p.item->effect(),
                          p.clip);
    }
    _placed.clear();
    _frame = nullptr;
}

DrawCollector::Context DrawCollector::child_context(const CanvasItem& item, const Context& parent) {
    Context c = parent;
    c.transform = parent.transform * item.local_transform();
    c.modulate = parent.modulate * item.modulate();
    int z = item.z_as_relative() ? parent.z + item.z_index() : item.z_index();
    // Clamped at every level, so a parent at 4000 with a child at 200 passes 4096 on to its
    // grandchildren, not 4200.
    c.z = std::clamp(z, CanvasItem::Z_MIN, CanvasItem::Z_MAX);
    if (const std::optional<Rect2>& clip = item.clip_rect()) {
        const Rect2 own = c.transform.xform(*clip);
        // Nested clips can only narrow. The result is in the item's own context, so it limits the
        // item as well as its children.
        c.clip = parent.clip ? parent.clip->intersection(own) : own;
    }
    return c;
}

void DrawCollector::visit(Node* node, const Context& parent) {
    if (node->is_kind(NodeKind::canvas_layer)) {
        auto* layer = static_cast<CanvasLayer*>(node);
        if (!layer->is_visible()) return;
        // Starts from a blank context: transform, tint, z and clip from above the layer do not
        // carry into it.
        Context c;
        c.transform = layer->transform();
        c.layer = layer->layer();
        c.screen = true;
        visit_children(node, c);
        return;
    }
    if (!node->is_kind(NodeKind::canvas_item)) {
        visit_children(node, parent);
        return;
    }
    auto* item = static_cast<CanvasItem*>(node);
    // Skips the whole subtree. A hidden item is not refreshed either, so its pending redraw waits
    // until it is visited again.
    if (!item->is_visible()) return;
    Context own = child_context(*item, parent);
    // Placed before its children, so it gets a lower order number than they do.
    place(item, own);
    if (item->is_y_sort_enabled()) {
        visit_y_sorted(node, own);
    } else {
        visit_children(node, own);
    }
}

void DrawCollector::visit_children(Node* node, const Context& context) {
    for (size_t i = 0; i < node->child_count(); ++i) visit(node->child(i), context);
}

void DrawCollector::gather_sort_entries(Node* container, const Context& context, std::vector<SortEntry>& entries) {
    auto add = [&](double y, Node* node, const Context& c, bool self_only) {
        entries.push_back({y, static_cast<uint32_t>(entries.size()), node, c, self_only});
    };
    for (size_t i = 0; i < container->child_count(); ++i) {
        Node* child = container->child(i);
        if (!child->is_kind(NodeKind::canvas_item)) {
            if (child->is_kind(NodeKind::canvas_layer)) {
                // The y given here does not matter much: `visit` ignores the passed context for a
                // layer, and its items carry the layer's own number in their keys.
                add(0.0, child, context, false);
            } else {
                gather_sort_entries(child, context, entries);  // plain nodes are transparent
            }
            continue;
        }
        auto* item = static_cast<CanvasItem*>(child);
        if (!item->is_visible()) continue;
        Context own = child_context(*item, context);
        if (item->is_y_sort_enabled()) {
            // The item and its children become separate entries in one list, so outsiders can fall
            // between them: a nested parent at y 10 with a child at 50 and a sibling at 30 is
            // drawn 10, 30, 50.
            add(own.transform.origin.y, child, own, true);
            gather_sort_entries(child, own, entries);
        } else {
            // Passes the parent's context because `visit` derives the item's own; handing over
            // `own` would apply its transform and tint twice.
            add(own.transform.origin.y, child, context, false);
        }
    }
}

void DrawCollector::visit_y_sorted(Node* container, const Context& context) {
    // Entries of an outer y-sorted parent stay in their own list while
    // inner ones are gathered and drawn.
    if (_sort_lists.size() <= _sort_depth) _sort_lists.push_back(std::make_unique<std::vector<SortEntry>>());
    // This reference must survive nested calls that add lists. Each list sits behind a unique_ptr,
    // so growing the outer vector does not move it.
    std::vector<SortEntry>& entries = *_sort_lists[_sort_depth];
    ++_sort_depth;
    entries.clear();
    gather_sort_entries(container, context, entries);
    // Ties keep tree order; a plain sort with the sequence as the second key
    // needs no buffer, unlike a stable sort.
    std::sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) {
        return a.y < b.y || (a.y == b.y && a.sequence < b.sequence);
    });
    for (const SortEntry& e : entries) {
        if (e.self_only) {
            place(static_cast<CanvasItem*>(e.node), e.context);
        } else {
            visit(e.node, e.context);
        }
    }
    // Clearing keeps the capacity for the next use at this depth.
    entries.clear();
    --_sort_depth;
}

bool DrawCollector::shows(const CanvasItem& item, const Context& own) const {
    if (!_view) return true;
    const std::optional<Rect2>& bounds = item.drawn_bounds();
    // Nothing was drawn, so there is no box to test.
    if (!bounds) return false;
    // Wholly outside its clip (a list row scrolled away) an item paints
    // nothing; the room is for the clip's edges, rounded to pixels when cut.
    if (own.clip && !own.transform.xform(*bounds).intersects(own.clip->grow(1.0))) return false;
    // Screen items are already in screen pixels; the world goes through the camera.
    const Transform2D to_screen = own.screen ? own.transform : _frame->canvas_transform * own.transform;
    return to_screen.xform(*bounds).intersects(*_view);
}

void DrawCollector::place(CanvasItem* item, const Context& own) {
    if (item->is_kind(NodeKind::point_light)) {
        auto* light = static_cast<PointLight2D*>(item);
        if (light->is_enabled() && light->texture()) {
            // Lights are added without a view test, since `shows` is asked only about the item's
            // own drawing.
            LightCommand& l = _frame->lights.emplace_back();
            l.transform = own.transform;
            l.texture = light->texture();
            l.color = light->color() * own.modulate;
            l.energy = light->energy();
            l.texture_scale = light->texture_scale();
            l.sort = {own.layer, own.screen, own.z, _order};
        }
    }
    // If several are visible in the world, the last one visited sets the tint; those under a
    // CanvasLayer are ignored.
    if (item->is_kind(NodeKind::canvas_modulate) && !own.screen)
        _frame->world_tint = static_cast<CanvasModulate*>(item)->color();

    // Must come before `drawn` and `shows` are consulted, as it renews both the commands and their
    // bounds. Items outside the view are refreshed too, or a stale box could keep them culled.
    item->refresh_drawing();
    // Taken even when the item is then left out, so culling does not change the numbers of the
    // others.
    const uint32_t order = _order++;
    if (item->drawn().empty() || !shows(*item, own)) return;
    // Self-modulate is multiplied in only here, so it never reaches the children's context.
    _placed.push_back(
        {item, own.transform, own.modulate * item->self_modulate(), {own.layer, own.screen, own.z, order}, own.clip});
}
