#include "engine/scene/draw_collector.h"

#include <algorithm>

#include "engine/scene/canvas_item.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/canvas_modulate.h"
#include "engine/scene/point_light_2d.h"

void DrawCollector::collect(Node& root, CanvasFrame& frame, bool with_names) {
    _frame = &frame;
    _placed.clear();
    _order = 0;
    visit(&root, Context{});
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
    c.z = std::clamp(z, CanvasItem::Z_MIN, CanvasItem::Z_MAX);
    if (const std::optional<Rect2>& clip = item.clip_rect()) {
        const Rect2 own = c.transform.xform(*clip);
        c.clip = parent.clip ? parent.clip->intersection(own) : own;
    }
    return c;
}

void DrawCollector::visit(Node* node, const Context& parent) {
    if (auto* layer = dynamic_cast<CanvasLayer*>(node)) {
        if (!layer->is_visible()) return;
        Context c;
        c.transform = layer->transform();
        c.layer = layer->layer();
        c.screen = true;
        visit_children(node, c);
        return;
    }
    auto* item = dynamic_cast<CanvasItem*>(node);
    if (!item) {
        visit_children(node, parent);
        return;
    }
    if (!item->is_visible()) return;
    Context own = child_context(*item, parent);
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
    for (size_t i = 0; i < container->child_count(); ++i) {
        Node* child = container->child(i);
        auto* item = dynamic_cast<CanvasItem*>(child);
        if (!item) {
            if (dynamic_cast<CanvasLayer*>(child)) {
                entries.push_back({0.0, child, context, false});
            } else {
                gather_sort_entries(child, context, entries);  // plain nodes are transparent
            }
            continue;
        }
        if (!item->is_visible()) continue;
        Context own = child_context(*item, context);
        if (item->is_y_sort_enabled()) {
            entries.push_back({own.transform.origin.y, child, own, true});
            gather_sort_entries(child, own, entries);
        } else {
            entries.push_back({own.transform.origin.y, child, context, false});
        }
    }
}

void DrawCollector::visit_y_sorted(Node* container, const Context& context) {
    std::vector<SortEntry> entries;
    gather_sort_entries(container, context, entries);
    std::stable_sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) { return a.y < b.y; });
    for (const SortEntry& e : entries) {
        if (e.self_only) {
            place(static_cast<CanvasItem*>(e.node), e.context);
        } else {
            visit(e.node, e.context);
        }
    }
}

void DrawCollector::place(CanvasItem* item, const Context& own) {
    if (auto* light = dynamic_cast<PointLight2D*>(item); light && light->is_enabled() && light->texture()) {
        LightCommand& l = _frame->lights.emplace_back();
        l.transform = own.transform;
        l.texture = light->texture();
        l.color = light->color() * own.modulate;
        l.energy = light->energy();
        l.texture_scale = light->texture_scale();
        l.sort = {own.layer, own.screen, own.z, _order};
    }
    if (auto* tint = dynamic_cast<CanvasModulate*>(item); tint && !own.screen) _frame->world_tint = tint->color();

    item->refresh_drawing();
    const uint32_t order = _order++;
    if (item->drawn().empty()) return;
    _placed.push_back(
        {item, own.transform, own.modulate * item->self_modulate(), {own.layer, own.screen, own.z, order}, own.clip});
}
