#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "engine/core/rect2.h"
#include "engine/input/input_event.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/signal.h"
#include "engine/ui/theme_overrides.h"

class TextMetrics;
class UiRoot;

// Where a control's edges sit in its parent: each edge is an anchor (a
// fraction of the parent's width or height) plus an offset in pixels.
enum class LayoutPreset : uint8_t {
    top_left,
    top_right,
    bottom_left,
    bottom_right,
    center,
    center_top,
    center_bottom,
    bottom_wide,  // the whole bottom edge
    left_half,
    full_rect,
};

// Which way a control grows when its content needs more room than its
// anchors and offsets give: `begin` grows up or left (the chat log).
enum class GrowDirection : uint8_t { begin, end, both };

// How a container's child uses the room it is given.
enum SizeFlags : uint8_t {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = 3,
    SIZE_SHRINK_CENTER = 4,
    SIZE_SHRINK_END = 8,
};

// What a control does with a pointer event over it: take it (veils and
// windows), offer it to its parent when it does not use it, or let it
// through to whatever lies beneath.
enum class MouseFilter : uint8_t { stop, pass, ignore };

// Whether a control takes keyboard focus: never, when clicked, or also by
// keys and pad navigation.
enum class FocusMode : uint8_t { none, click, all };

enum class Side : uint8_t { left = 0, top = 1, right = 2, bottom = 3 };

// A rectangle of the interface. Containers place their children; other
// controls place theirs by anchors and offsets. Layout runs top-down from the
// interface root once per frame (and on demand in tests); minimum sizes are
// asked bottom-up.
//
// Input arrives through gui_input with positions in the control's own space.
// A control is freed with queue_free, which is safe from inside one of its own
// signals: the node goes at the end of the frame.
class Control : public CanvasItem {
public:
    explicit Control(std::string name = "Control");
    ~Control() override;

    // ---- geometry
    double anchor(Side side) const { return _anchor[static_cast<int>(side)]; }
    void set_anchor(Side side, double value) { _anchor[static_cast<int>(side)] = value; }
    double offset(Side side) const { return _offset[static_cast<int>(side)]; }
    void set_offset(Side side, double value) { _offset[static_cast<int>(side)] = value; }
    void set_offsets(double left, double top, double right, double bottom);
    void set_anchors_preset(LayoutPreset preset);
    // Anchors of the preset, and offsets that give the control its minimum
    // size at that spot, `margin` pixels in from the anchored edges.
    void set_anchors_and_offsets_preset(LayoutPreset preset, double margin = 0.0);
    GrowDirection h_grow_direction() const { return _grow_h; }
    GrowDirection v_grow_direction() const { return _grow_v; }
    void set_h_grow_direction(GrowDirection d) { _grow_h = d; }
    void set_v_grow_direction(GrowDirection d) { _grow_v = d; }

    // In the parent's space (the rect the last layout gave).
    Vec2 position() const { return _position; }
    Vec2 size() const { return _size; }
    Rect2 rect() const { return {_position, _size}; }
    // Moves or resizes the control by changing its offsets.
    void set_position(Vec2 position);
    void set_size(Vec2 size);
    void set_rect(const Rect2& rect);
    // The size of what the anchors measure: the parent control, the layer's
    // root, or nothing for a control in the world.
    Vec2 parent_area() const;
    // Size multiplier about the control's top-left corner (world text: 1/3).
    Vec2 scale() const { return _scale; }
    void set_scale(Vec2 scale) { _scale = scale; }
    // The rectangle in its canvas: the layer's logical pixels, or the world.
    Rect2 global_rect() const;
    Vec2 global_position() const { return global_transform().origin; }
    // Between the canvas and the control's own space.
    Vec2 to_local(Vec2 canvas_point) const { return global_transform().affine_inverse().xform(canvas_point); }

    Transform2D local_transform() const override;

    // ---- sizing
    Vec2 custom_minimum_size() const { return _custom_minimum; }
    void set_custom_minimum_size(Vec2 size) { _custom_minimum = size; }
    // The larger of the custom minimum and what the content needs.
    Vec2 combined_minimum_size() const;
    // Shrinks the control to its minimum size (popups measure themselves so).
    void reset_size();
    uint8_t h_size_flags() const { return _size_h; }
    uint8_t v_size_flags() const { return _size_v; }
    void set_h_size_flags(uint8_t flags) { _size_h = flags; }
    void set_v_size_flags(uint8_t flags) { _size_v = flags; }
    double stretch_ratio() const { return _stretch_ratio; }
    void set_stretch_ratio(double ratio) { _stretch_ratio = ratio; }

    // ---- layout
    // Places this control by anchors in a parent of `parent_size`, then lays
    // out its subtree.
    void layout_in(Vec2 parent_size);
    // Lays out the subtree below this control's current rect.
    void layout();
    // The control's size is set (by its parent or a container).
    void set_rect_from_layout(const Rect2& rect);

    // ---- display
    void set_visible(bool visible);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    // Content outside the rect is clipped (scroll containers).
    bool clips_contents() const { return _clip_contents; }
    void set_clip_contents(bool clip);

    // ---- children
    // A direct child control with this name, or null ("Icon", "Caption").
    Control* child_control(std::string_view name) const;
    // The nearest Control above, skipping plain nodes; null at the top.
    Control* parent_control() const;

    // ---- input
    MouseFilter mouse_filter() const { return _mouse_filter; }
    void set_mouse_filter(MouseFilter filter) { _mouse_filter = filter; }
    FocusMode focus_mode() const { return _focus_mode; }
    void set_focus_mode(FocusMode mode) { _focus_mode = mode; }
    // Local point inside the control.
    virtual bool has_point(Vec2 local) const;
    // An event in the control's own space; true when the control used it.
    bool handle_gui_input(const InputEvent& event) { return _gui_input(event); }
    // Pointer over the control (its own events, not a child's).
    bool is_hovered() const { return _hovered; }
    // Drawn as disabled and deaf to presses; BaseButton and fields use it.
    virtual bool is_disabled() const { return false; }
    // Enter, Space or pad A on the focused control; true when it acted.
    virtual bool activate() { return false; }
    // A text field: while focused it takes every key and all typed text.
    virtual bool is_text_field() const { return false; }
    // Text the input method is composing, for the focused text field.
    virtual void set_composition(std::string_view /*text*/, int /*cursor*/) {}

    // ---- focus
    bool has_focus() const;
    void grab_focus();
    // At this frame's deferred phase, so the caller's layout finishes first.
    void grab_focus_deferred();
    void release_focus();
    bool can_take_focus() const;

    // ---- tooltip (plain text, "\n" breaks lines; empty shows none)
    const std::string& tooltip_text() const { return _tooltip; }
    void set_tooltip_text(std::string text) { _tooltip = std::move(text); }

    // ---- drag and drop
    // A payload once the pointer has moved past the threshold with the
    // button or finger held; nothing refuses the drag. A preview is set
    // through set_drag_preview during the call.
    virtual std::optional<Value> get_drag_data(Vec2 local);
    virtual bool can_drop_data(Vec2 local, const Value& data);
    virtual void drop_data(Vec2 local, const Value& data);
    // Cells forward to their panel: set, these replace the three calls above.
    struct DragForwarding {
        std::function<std::optional<Value>(Control&, Vec2)> get;
        std::function<bool(Control&, Vec2, const Value&)> can_drop;
        std::function<void(Control&, Vec2, const Value&)> drop;
    };
    void set_drag_forwarding(DragForwarding forwarding) { _drag_forwarding = std::move(forwarding); }
    // During get_drag_data: the control that follows the pointer.
    void set_drag_preview(std::unique_ptr<Control> preview);

    // ---- theme
    // Changing an override redraws the control.
    ThemeOverrides& theme() {
        queue_redraw();
        return _theme;
    }
    const ThemeOverrides& theme() const { return _theme; }
    const ThemeOverrides& overrides() const { return _theme; }
    void add_theme_font_size_override(double size) { theme().font_size = size; }
    void add_theme_color_override(ControlState state, Color color) {
        theme().font_color[static_cast<size_t>(state)] = color;
    }
    void add_theme_stylebox_override(ControlState state, std::shared_ptr<const StyleBox> box) {
        theme().style[static_cast<size_t>(state)] = std::move(box);
    }
    // The override for `state`, else the normal one, else null.
    const StyleBox* style_box(ControlState state) const {
        if (const StyleBox* own = _theme.style_for(state)) return own;
        return _theme.style_for(ControlState::normal);
    }
    // Defaults this control's subtree inherits (the HUD root's font).
    void set_default_font_size(double size) { _default_font_size = size; }
    void set_default_font_color(Color color) { _default_font_color = color; }
    // Own override, else the normal override, else the nearest default above,
    // else the toolkit's; dimmed for a disabled state that has none of its own.
    double font_size() const;
    Color font_color(ControlState state = ControlState::normal) const;
    static constexpr double DEFAULT_FONT_SIZE = 16.0;
    // The opacity of the inherited text colour on a disabled control.
    static constexpr float DISABLED_FONT_ALPHA = 0.5f;

    // The metrics text is measured with.
    const TextMetrics& text_metrics() const;
    // The interface root of this control's tree, or null outside one.
    UiRoot* ui_root() const;

    // ---- signals
    Signal<> resized;
    Signal<> visibility_changed;
    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> mouse_entered;
    Signal<> mouse_exited;

protected:
    // What the content needs, without the custom minimum.
    virtual Vec2 _get_minimum_size() const { return {}; }
    // Places the children; the default places them by their anchors.
    virtual void _layout_children();
    virtual bool _gui_input(const InputEvent&) { return false; }
    virtual void _focus_changed(bool /*focused*/) {}
    // The pointer that pressed this control went to a drag or a scroll: a
    // held button lets go without firing.
    virtual void _pointer_cancelled() {}
    // A finger that pressed a child moved `moved` (logical px) since: true
    // takes the finger over (scroll containers along their axis).
    virtual bool _wants_drag_scroll(Vec2 /*moved*/) const { return false; }
    virtual void _hover_changed(bool /*hovered*/) {}
    void _engine_exit_tree() override;

private:
    friend class UiRoot;
    friend class UiDispatcher;
    void set_hovered(bool hovered);

    double _anchor[4] = {0, 0, 0, 0};
    double _offset[4] = {0, 0, 0, 0};
    Vec2 _position;
    Vec2 _size;
    Vec2 _scale{1.0, 1.0};
    Vec2 _custom_minimum;
    GrowDirection _grow_h = GrowDirection::end;
    GrowDirection _grow_v = GrowDirection::end;
    uint8_t _size_h = SIZE_FILL;
    uint8_t _size_v = SIZE_FILL;
    double _stretch_ratio = 1.0;
    MouseFilter _mouse_filter = MouseFilter::stop;
    FocusMode _focus_mode = FocusMode::none;
    bool _clip_contents = false;
    bool _hovered = false;
    std::string _tooltip;
    ThemeOverrides _theme;
    std::optional<double> _default_font_size;
    std::optional<Color> _default_font_color;
    DragForwarding _drag_forwarding;
};
