/*
 * Works out each control's rectangle from anchors, which are fractions of the parent's size, and
 * offsets in pixels added to them. Layout runs from parent to child: layout_in() computes the
 * rectangle, set_rect_from_layout() stores it, then layout() passes the new size on to the
 * children. Position and size setters rewrite the offsets, so the next layout gives the same
 * result. Focus, drag preview and text metrics are reached through the tree, while fonts and
 * colours fall back through parent controls.
 */
#include "engine/ui/control.h"

#include <algorithm>

#include "engine/canvas/fallback_text_metrics.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"

namespace {

struct PresetAnchors {
    double left, top, right, bottom;
};

PresetAnchors anchors_of(LayoutPreset preset) {
    switch (preset) {
        case LayoutPreset::top_left: return {0, 0, 0, 0};
        case LayoutPreset::top_right: return {1, 0, 1, 0};
        case LayoutPreset::bottom_left: return {0, 1, 0, 1};
        case LayoutPreset::bottom_right: return {1, 1, 1, 1};
        case LayoutPreset::center: return {0.5, 0.5, 0.5, 0.5};
        case LayoutPreset::center_top: return {0.5, 0, 0.5, 0};
        case LayoutPreset::center_bottom: return {0.5, 1, 0.5, 1};
        case LayoutPreset::bottom_wide: return {0, 1, 1, 1};
        case LayoutPreset::left_half: return {0, 0, 0.5, 1};
        case LayoutPreset::full_rect: return {0, 0, 1, 1};
    }
    return {0, 0, 0, 0};
}

// One axis of a preset's offsets: edges anchored at the same point hold the
// minimum size between them, pushed in by `margin` from the side they hug.
void preset_axis(double anchor_begin, double anchor_end, double min_size, double margin, double& begin,
                 double& end) {
    if (anchor_begin != anchor_end) {
        // In a parent 200 wide, a margin of 10 gives offsets 10 and -10, so the edges land at 10
        // and 190.
        begin = margin;
        end = -margin;
    } else if (anchor_begin == 0.0) {
        begin = margin;
        end = margin + min_size;
    } else if (anchor_begin == 1.0) {
        // With a minimum of 50 and a margin of 10 the offsets are -60 and -10: in a parent of 200,
        // the edges are 140 and 190.
        begin = -margin - min_size;
        end = -margin;
    } else {
        // Around a middle anchor the margin plays no part.
        begin = -min_size / 2.0;
        end = begin + min_size;
    }
}

// Where an edge pair lands when the content needs `min_size` but the anchors
// give less.
void grow_axis(GrowDirection grow, double min_size, double& begin, double& end) {
    // For edges at 100 and 120 and a minimum of 50, growing at the beginning gives 70 to 120, at
    // the end 100 to 150, and both ways 85 to 135.
    if (end - begin >= min_size) return;
    switch (grow) {
        case GrowDirection::begin: begin = end - min_size; break;
        case GrowDirection::end: end = begin + min_size; break;
        case GrowDirection::both: {
            const double centre = (begin + end) / 2.0;
            begin = centre - min_size / 2.0;
            end = begin + min_size;
            break;
        }
    }
}

}  // namespace

Control::Control(std::string name) : CanvasItem(std::move(name)) { add_kind(NodeKind::control); }

Control::~Control() = default;

void Control::set_offsets(double left, double top, double right, double bottom) {
    _offset[0] = left;
    _offset[1] = top;
    _offset[2] = right;
    _offset[3] = bottom;
}

void Control::set_anchors_preset(LayoutPreset preset) {
    const PresetAnchors a = anchors_of(preset);
    _anchor[0] = a.left;
    _anchor[1] = a.top;
    _anchor[2] = a.right;
    _anchor[3] = a.bottom;
    // A control anchored to the far edge grows back into the parent, and a centred one grows
    // evenly. An axis that no test here matches keeps its grow direction.
    if (preset == LayoutPreset::bottom_left || preset == LayoutPreset::bottom_right ||
        preset == LayoutPreset::bottom_wide || preset == LayoutPreset::center_bottom) {
        _grow_v = GrowDirection::begin;
    }
    if (preset == LayoutPreset::top_right || preset == LayoutPreset::bottom_right) _grow_h = GrowDirection::begin;
    if (preset == LayoutPreset::center || preset == LayoutPreset::center_top ||
        preset == LayoutPreset::center_bottom) {
        _grow_h = GrowDirection::both;
    }
    if (preset == LayoutPreset::center) _grow_v = GrowDirection::both;
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, double margin) {
    // The anchors must be set first, because the offsets are derived from them. The minimum size
    // is read once, here; a later change of content does not update the offsets.
    set_anchors_preset(preset);
    const Vec2 min = combined_minimum_size();
    preset_axis(_anchor[0], _anchor[2], min.x, margin, _offset[0], _offset[2]);
    preset_axis(_anchor[1], _anchor[3], min.y, margin, _offset[1], _offset[3]);
}

Vec2 Control::parent_area() const {
    if (Control* p = parent_control()) return p->size();
    // Only a direct child of the layer gets the root size. Elsewhere without a parent control the
    // area is zero, and anchors then add nothing.
    if (parent() && parent() == canvas_layer()) {
        if (auto* layer = dynamic_cast<UiLayer*>(parent())) return layer->root_size();
    }
    return {};
}

void Control::set_position(Vec2 position) {
    // The offsets move so that the anchored edges land at `position`, the
    // width and height they give staying the same, laid out or not yet.
    const Vec2 area = parent_area();
    // With anchors 0 and 1, offsets 10 and -10 and an area of 200, the width is 180. Moving to 30
    // makes the offsets 30 and 10, so the edges become 30 and 210.
    const double w = _offset[2] - _offset[0] + (_anchor[2] - _anchor[0]) * area.x;
    const double h = _offset[3] - _offset[1] + (_anchor[3] - _anchor[1]) * area.y;
    _offset[0] = position.x - _anchor[0] * area.x;
    _offset[1] = position.y - _anchor[1] * area.y;
    _offset[2] = position.x + w - _anchor[2] * area.x;
    _offset[3] = position.y + h - _anchor[3] * area.y;
    if (position != _position) queue_redraw();
    _position = position;
}

void Control::set_size(Vec2 size) {
    const Vec2 min = combined_minimum_size();
    size = {std::max(size.x, min.x), std::max(size.y, min.y)};
    const Vec2 area = parent_area();
    // The origin is taken from anchors and offsets rather than from `_position`, so it is right
    // even before the first layout.
    const Vec2 at{_anchor[0] * area.x + _offset[0], _anchor[1] * area.y + _offset[1]};
    _offset[2] = at.x + size.x - _anchor[2] * area.x;
    _offset[3] = at.y + size.y - _anchor[3] * area.y;
    set_rect_from_layout({at, size});
}

void Control::set_rect(const Rect2& rect) {
    // The position goes first: set_size() reads its origin back from the offsets written here.
    set_position(rect.position);
    set_size(rect.size);
}

Rect2 Control::global_rect() const { return global_transform().xform(Rect2{{}, _size}); }

Transform2D Control::local_transform() const { return Transform2D{{_scale.x, 0.0}, {0.0, _scale.y}, _position}; }

Vec2 Control::combined_minimum_size() const {
    const Vec2 content = _get_minimum_size();
    return {std::max(content.x, _custom_minimum.x), std::max(content.y, _custom_minimum.y)};
}

void Control::reset_size() { set_size(combined_minimum_size()); }

void Control::layout_in(Vec2 parent_size) {
    double l = _anchor[0] * parent_size.x + _offset[0];
    double t = _anchor[1] * parent_size.y + _offset[1];
    double r = _anchor[2] * parent_size.x + _offset[2];
    double b = _anchor[3] * parent_size.y + _offset[3];
    const Vec2 min = combined_minimum_size();
    grow_axis(_grow_h, min.x, l, r);
    grow_axis(_grow_v, min.y, t, b);
    // The rectangle must be stored before layout(), since the children are placed against `_size`.
    set_rect_from_layout({l, t, r - l, b - t});
    layout();
}

void Control::layout() {
    // A hidden control's children keep their old rectangles until a layout runs while it is
    // visible.
    if (!is_visible()) return;
    _layout_children();
}

void Control::_layout_children() {
    for (Node* n : children()) {
        if (auto* c = dynamic_cast<Control*>(n)) {
            if (c->is_visible()) c->layout_in(_size);
        }
    }
}

void Control::set_rect_from_layout(const Rect2& rect) {
    // Compared before `_size` is overwritten. The signal comes last, so its handlers see the new
    // rectangle and clip.
    const bool resized_now = rect.size != _size;
    if (rect.position != _position || resized_now) queue_redraw();
    _position = rect.position;
    _size = rect.size;
    if (_clip_contents) set_clip_rect(Rect2{{}, _size});
    if (resized_now) resized.emit();
}

void Control::set_visible(bool visible) {
    if (visible == is_visible()) return;
    CanvasItem::set_visible(visible);
    // Focus is given up once the control is hidden, so keys do not keep going to something the
    // player cannot see.
    if (!visible && has_focus()) release_focus();
    visibility_changed.emit();
}

void Control::set_clip_contents(bool clip) {
    _clip_contents = clip;
    // The clip is a copy of the current size, which is why set_rect_from_layout() renews it.
    set_clip_rect(clip ? std::optional<Rect2>(Rect2{{}, _size}) : std::nullopt);
}

Control* Control::child_control(std::string_view name) const {
    for (size_t i = 0; i < child_count(); ++i) {
        if (auto* c = dynamic_cast<Control*>(child(i)); c && c->name() == name) return c;
    }
    return nullptr;
}

Control* Control::parent_control() const {
    for (Node* n = parent(); n; n = n->parent()) {
        // Plain nodes in between are skipped, but another canvas item or a layer ends the search.
        // A control is itself a canvas item, so this test has to come first.
        if (auto* c = dynamic_cast<Control*>(n)) return c;
        if (dynamic_cast<CanvasItem*>(n) || dynamic_cast<CanvasLayer*>(n)) return nullptr;
    }
    return nullptr;
}

bool Control::has_point(Vec2 local) const { return Rect2{{}, _size}.has_point(local); }

bool Control::has_focus() const {
    UiRoot* root = ui_root();
    return root && root->focus_owner() == this;
}

void Control::grab_focus() {
    if (UiRoot* root = ui_root()) root->set_focus(this);
}

void Control::grab_focus_deferred() {
    call_deferred([this] { grab_focus(); });
}

void Control::release_focus() {
    // Only the owner can clear the focus, so calling this on another control does not take it
    // away.
    if (UiRoot* root = ui_root(); root && root->focus_owner() == this) root->set_focus(nullptr);
}

bool Control::can_take_focus() const {
    return _focus_mode != FocusMode::none && is_inside_tree() && is_visible_in_tree() && !is_disabled();
}

std::optional<Value> Control::get_drag_data(Vec2 local) {
    // Without a forwarding function, nothing can be dragged from here or dropped here.
    if (_drag_forwarding.get) return _drag_forwarding.get(*this, local);
    return std::nullopt;
}

bool Control::can_drop_data(Vec2 local, const Value& data) {
    if (_drag_forwarding.can_drop) return _drag_forwarding.can_drop(*this, local, data);
    return false;
}

void Control::drop_data(Vec2 local, const Value& data) {
    if (_drag_forwarding.drop) _drag_forwarding.drop(*this, local, data);
}

void Control::set_drag_preview(std::unique_ptr<Control> preview) {
    if (UiRoot* root = ui_root()) root->set_drag_preview(std::move(preview));
}

double Control::font_size() const {
    if (_theme.font_size) return *_theme.font_size;
    // The walk starts at this control, so a default set on it applies to itself as well as to its
    // descendants, and the nearest one wins.
    for (const Control* c = this; c; c = c->parent_control()) {
        if (c->_default_font_size) return *c->_default_font_size;
    }
    return DEFAULT_FONT_SIZE;
}

Color Control::font_color(ControlState state) const {
    // A colour set for the exact state is returned untouched, so an explicit disabled colour is
    // not dimmed. Otherwise the control's own normal colour comes before any inherited default.
    if (auto own = _theme.color_for(state)) return *own;
    Color base = Color::white();
    if (auto normal = _theme.color_for(ControlState::normal)) {
        base = *normal;
    } else {
        for (const Control* c = this; c; c = c->parent_control()) {
            if (c->_default_font_color) {
                base = *c->_default_font_color;
                break;
            }
        }
    }
    // With no colour of its own for it, a disabled control's text is dimmed:
    // drawn like the others it would look as if it could still be used.
    if (state == ControlState::disabled) base = base.with_alpha(base.a * DISABLED_FONT_ALPHA);
    return base;
}

const TextMetrics& Control::text_metrics() const {
    static const FallbackTextMetrics fallback;
    // Text can be measured before the control enters a tree, but sizes taken then may differ from
    // those measured inside it.
    return tree() ? tree()->text_metrics() : fallback;
}

UiRoot* Control::ui_root() const { return UiRoot::of(tree()); }

void Control::set_hovered(bool hovered) {
    if (_hovered == hovered) return;
    // The flag is stored before the hook and the signals, so both already read the new state.
    _hovered = hovered;
    queue_redraw();
    _hover_changed(hovered);
    (hovered ? mouse_entered : mouse_exited).emit();
}

void Control::_engine_exit_tree() {
    // The root must drop its references to a control that leaves the tree. This relies on tree()
    // still answering while the hook runs.
    if (UiRoot* root = ui_root()) root->forget(this);
}
