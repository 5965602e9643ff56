#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/rect2.h"
#include "engine/input/input_event_sink.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"

class Control;
class Label;
class PanelContainer;
class Popup;
class SceneTree;
class TextInputPort;
class UiDispatcher;
class UiLayer;

// The interface of one scene tree: it lays out every control once a frame,
// owns the top layer (tooltips, the drag preview) above every other screen
// layer, keeps the focus, the open popups and dialogs, and feeds input to
// controls through its dispatcher, the tree's InputEventSink.
//
// Display queries answer from the tree: its viewport is the screen, and its
// platform record says whether this is a phone and where the safe area is;
// tests fake both there. The window size may differ from the screen (a
// high-density display) and may be set apart.
class UiRoot : public Node {
public:
    static constexpr int OVERLAY_LAYER = 128;
    static constexpr double TOOLTIP_DELAY = 0.5;
    static constexpr double TOOLTIP_MAX_WIDTH = 360.0;
    static constexpr double DRAG_THRESHOLD = 10.0;

    UiRoot();
    ~UiRoot() override;

    // The root of `tree`, or null when it has none.
    static UiRoot* of(const SceneTree* tree);

    InputEventSink& sink();
    UiDispatcher& dispatcher() { return *_dispatcher; }
    UiLayer* overlay() const { return _overlay; }

    // Lays out every interface layer and every world-space control.
    void layout();

    // ---- display
    Vec2 screen_size() const;
    Vec2 window_size() const;
    Vec2 root_size() const;
    // The system's safe rectangle in screen pixels; empty on desktop.
    Rect2 safe_rect() const;
    bool is_mobile() const;
    void set_window_size(std::optional<Vec2> size) { _window_size = size; }

    // ---- focus
    // The focused control, or null; a control hidden, disabled or taken out
    // of the tree since it took the focus has lost it.
    Control* focus_owner();
    Control* focus_owner() const { return const_cast<UiRoot*>(this)->focus_owner(); }
    void set_focus(Control* control);
    bool text_field_focused() const;

    // ---- popups and dialogs, newest last
    void popup_opened(Popup* popup);
    void popup_closed(Popup* popup);
    Popup* top_popup() const;
    bool popup_open() const { return top_popup() != nullptr; }

    // ---- hooks for the game
    // Raw hooks see every event before the interface and may consume it.
    int add_raw_hook(std::function<bool(const InputEvent&)> hook);
    void remove_raw_hook(int id);
    // Events that no control took.
    Signal<const InputEvent&> unhandled_input;

    void set_text_input_port(TextInputPort* port) { _text_input = port; }
    TextInputPort* text_input_port() const { return _text_input; }

    // ---- tooltips
    Control* tooltip() const;
    void set_tooltip_delay(double seconds) { _tooltip_delay = seconds; }

    // ---- drag and drop
    bool is_dragging() const { return _drag_data.has_value(); }
    const std::optional<Value>& drag_data() const { return _drag_data; }
    Control* drag_preview() const;
    void set_drag_preview(std::unique_ptr<Control> preview);

    // A control leaving the tree: hover, focus and captures let go of it.
    void forget(Control* control);

protected:
    void _engine_process(double delta) override;
    void _engine_enter_tree() override;
    void _engine_exit_tree() override;
    void _notification(Notification what) override;

private:
    friend class UiDispatcher;
    double now() const;
    void update_tooltip(Control* hovered, Vec2 pointer_logical);
    void start_drag(Value data, Vec2 pointer_screen);
    void move_drag(Vec2 pointer_screen);
    void end_drag();

    std::unique_ptr<UiDispatcher> _dispatcher;
    UiLayer* _overlay = nullptr;
    NodeRef<Control> _focus;
    std::vector<NodeRef<Popup>> _popups;
    struct RawHook {
        int id;
        std::function<bool(const InputEvent&)> hook;
    };
    std::vector<RawHook> _hooks;
    int _next_hook = 1;
    TextInputPort* _text_input = nullptr;

    std::optional<Vec2> _window_size;
    int _layout_hook = 0;

    // Tooltip: the control hovered, since when, and the panel once shown.
    NodeRef<Control> _tip_owner;
    double _tip_since = 0.0;
    Vec2 _tip_pointer;
    NodeRef<PanelContainer> _tip_panel;
    NodeRef<Label> _tip_label;
    double _tooltip_delay = TOOLTIP_DELAY;

    std::optional<Value> _drag_data;
    int _drag_pointer = 0;
    NodeRef<Control> _drag_preview;
    // Set by get_drag_data; attached once the drag has started.
    std::unique_ptr<Control> _pending_preview;
};
