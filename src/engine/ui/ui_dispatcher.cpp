/*
 * Turns input events into calls on controls and reports whether the interface took them. Pointer
 * events are hit-tested through the visible layers, then offered up the parent chain; a press
 * stores a Pointer entry that steers later motion until the release erases it. Keys, pad buttons
 * and the stick work on the root's focus owner instead, and move the focus or activate it when the
 * control has no use for the event. An open popup narrows both paths to itself, apart from the
 * overlay in hit tests.
 */
#include "engine/ui/ui_dispatcher.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "engine/ui/control.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/popup.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"

namespace {

bool is_enter(Key k) { return k == Key::enter || k == Key::kp_enter; }

// A control that draws under `layer`: the layer's own transform maps its
// logical pixels to the window.
Control* hit(Node* node, const Transform2D& to_screen, Vec2 screen) {
    auto* control = dynamic_cast<Control*>(node);
    if (!control) {
        // Other canvas items and nested layers end the search here, since a nested layer is
        // gathered on its own with its own transform. Plain nodes are passed through with the
        // transform unchanged.
        if (dynamic_cast<CanvasItem*>(node) || dynamic_cast<CanvasLayer*>(node)) return nullptr;
        for (size_t i = node->child_count(); i-- > 0;) {
            if (Control* found = hit(node->child(i), to_screen, screen)) return found;
        }
        return nullptr;
    }
    if (!control->is_visible()) return nullptr;
    const Transform2D own = to_screen * control->local_transform();
    const Vec2 local = own.affine_inverse().xform(screen);
    // Only a clipping control rules out its children by its own shape; otherwise a child that
    // sticks out of its parent can still be hit.
    if (control->clips_contents() && !control->has_point(local)) return nullptr;
    // Later children are drawn on top, so they are asked first, and before the control itself.
    for (size_t i = control->child_count(); i-- > 0;) {
        if (Control* found = hit(control->child(i), own, screen)) return found;
    }
    // An ignoring control gives way to whatever lies beneath it, though its children were already
    // tried above.
    if (control->mouse_filter() != MouseFilter::ignore && control->has_point(local)) return control;
    return nullptr;
}

void gather_layers(Node* node, std::vector<UiLayer*>& layers) {
    if (auto* layer = dynamic_cast<UiLayer*>(node)) {
        // Returning here also leaves out the layers nested in a hidden one.
        if (!layer->is_visible()) return;
        layers.push_back(layer);
    }
    for (size_t i = 0; i < node->child_count(); ++i) gather_layers(node->child(i), layers);
}

// The popup or dialog that owns `control`, or null.
Popup* popup_of(const Control* control) {
    // Starts at the parent and stops at the nearest popup, so with nested popups the inner one
    // owns the control.
    for (Node* n = control ? control->parent() : nullptr; n; n = n->parent()) {
        if (auto* p = dynamic_cast<Popup*>(n)) return p;
    }
    return nullptr;
}

}  // namespace

// Joins the control's global transform with its canvas transform and inverts the result, so scaled
// layers and moved parents are both undone.
Vec2 UiDispatcher::local_point(const Control& control, Vec2 screen) {
    return (control.canvas_transform() * control.global_transform()).affine_inverse().xform(screen);
}

Control* UiDispatcher::control_at(Vec2 screen) const {
    SceneTree* tree = _root.tree();
    if (!tree) return nullptr;
    std::vector<UiLayer*> layers;
    gather_layers(tree->root(), layers);
    // Higher layers first; among equals the later one is drawn on top.
    std::vector<UiLayer*> ordered(layers.rbegin(), layers.rend());
    // The list was reversed before this stable sort, so equal layers stay in reverse tree order:
    // A(1), B(1), C(0) becomes C, B, A and then B, A, C.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const UiLayer* a, const UiLayer* b) { return a->layer() > b->layer(); });
    Popup* modal = _root.top_popup();
    for (UiLayer* layer : ordered) {
        // While a popup is open, only it and the overlay can be hit; a point over anything else
        // finds no control.
        if (modal && layer != modal && layer != _root.overlay()) continue;
        for (size_t i = layer->child_count(); i-- > 0;) {
            if (Control* found = hit(layer->child(i), layer->transform(), screen)) return found;
        }
    }
    return nullptr;
}

bool UiDispatcher::input_event(const InputEvent& event) {
    // Layout runs first so that the hit tests below use up-to-date rectangles.
    _root.layout();
    // The loop runs over a copy, so a hook may change the root's list while it is being called. A
    // hook that returns true ends the event before controls and unhandled listeners see it.
    for (const auto& hook : std::vector(_root._hooks)) {
        if (hook.hook && hook.hook(event)) return true;
    }
    bool taken = false;
    switch (event.type) {
        case InputEvent::Type::mouse_button:
            // The touch event drives the controls by itself; handling its mouse twin too would
            // press them twice. This return also skips the unhandled listeners.
            if (event.device == TOUCH_MOUSE_DEVICE) return false;
            _mouse = event.position;
            if (event.mouse_button != MouseButton::left && event.mouse_button != MouseButton::right) {
                // Other buttons are not delivered; they only count as taken when a control lies
                // under the pointer.
                taken = control_at(event.position) != nullptr;
                break;
            }
            taken = event.pressed ? pointer_press(MOUSE_POINTER, event, event.position)
                                  : pointer_release(MOUSE_POINTER, event, event.position);
            break;
        case InputEvent::Type::mouse_motion:
            if (event.device == TOUCH_MOUSE_DEVICE) return false;
            _mouse = event.position;
            taken = pointer_motion(MOUSE_POINTER, event, event.position);
            break;
        case InputEvent::Type::mouse_wheel: taken = wheel(event); break;
        case InputEvent::Type::touch:
            taken = event.pressed ? pointer_press(event.finger, event, event.position)
                                  : pointer_release(event.finger, event, event.position);
            break;
        case InputEvent::Type::touch_drag: taken = pointer_motion(event.finger, event, event.position); break;
        case InputEvent::Type::key: taken = key(event); break;
        case InputEvent::Type::pad_button: taken = pad_button(event); break;
        // The stick never sets `taken`, so its motion goes on to the unhandled listeners even when
        // it moved the focus.
        case InputEvent::Type::pad_axis: stick(event); break;
        case InputEvent::Type::pad_removed: break;
        case InputEvent::Type::text: {
            Control* focus = _root.focus_owner();
            taken = focus && focus->is_text_field() && focus->handle_gui_input(event);
            // A focused text field keeps typed text even if its handler reports no use for it.
            taken = taken || (focus && focus->is_text_field());
            break;
        }
    }
    if (!taken) _root.unhandled_input.emit(event);
    return taken;
}

void UiDispatcher::text_composition(std::string_view text, int cursor, int /*selection*/) {
    Control* focus = _root.focus_owner();
    if (focus && focus->is_text_field()) focus->set_composition(text, cursor);
}

// Walks from the target to its ancestors, with the position converted afresh for each. A control
// that stops the mouse counts as the taker even when it did not use the event.
Control* UiDispatcher::deliver(Control* target, const InputEvent& event, Vec2 screen) {
    for (Control* c = target; c; c = c->parent_control()) {
        if (c->mouse_filter() == MouseFilter::ignore) continue;
        InputEvent local = event;
        local.position = local_point(*c, screen);
        // The handler may delete its own control. The weak reference shows this, and the walk ends
        // because the parent can no longer be read from it.
        NodeRef<Control> alive = c->ref_as<Control>();
        const bool used = c->handle_gui_input(local);
        if (!alive) return nullptr;
        if (used || c->mouse_filter() == MouseFilter::stop) return c;
    }
    return nullptr;
}

bool UiDispatcher::pointer_press(int id, const InputEvent& event, Vec2 screen) {
    Popup* top = _root.top_popup();
    Control* target = control_at(screen);
    // A target outside the top popup, the overlay included, counts as an outside press. No Pointer
    // entry is made, so the later release finds nothing to finish.
    if (top && (!target || popup_of(target) != top)) {
        // A press outside the open popup closes a menu and never reaches
        // what lies beneath a popup or a dialog.
        if (top->closes_on_outside_press()) top->cancel();
        return true;
    }
    if (!target) {
        // Pressing empty space drops the focus, which hands the keys back to the game.
        if (Control* focus = _root.focus_owner()) focus->release_focus();
        return false;
    }
    _root.update_tooltip(nullptr, {});
    // The entry is reset and filled before delivery. The deepest control is kept apart from the
    // captured one, because a drag search starts at the former while motion and release go to the
    // latter.
    Pointer& p = _pointers[id];
    p = Pointer{};
    p.press_target = target->ref_as<Control>();
    p.press_screen = screen;
    p.held = true;
    Control* taker = deliver(target, event, screen);
    if (taker) {
        p.captured = taker->ref_as<Control>();
        // The focus follows the control that took the press, which may be an ancestor of the
        // target. A taker that cannot hold the focus still takes it away from another control.
        if (taker->focus_mode() != FocusMode::none && taker->can_take_focus()) {
            taker->grab_focus();
        } else if (Control* focus = _root.focus_owner(); focus && focus != taker) {
            focus->release_focus();
        }
    }
    return taker != nullptr;
}

bool UiDispatcher::pointer_release(int id, const InputEvent& event, Vec2 screen) {
    auto it = _pointers.find(id);
    // No entry means the press hit nothing or was swallowed by a popup, so the release is only
    // reported as taken, not delivered.
    if (it == _pointers.end()) {
        return control_at(screen) != nullptr || _root.top_popup() != nullptr;
    }
    // Copied and erased before any handler runs, so the pointer is already up if a handler causes
    // more input.
    Pointer p = it->second;
    _pointers.erase(it);
    if (_root.is_dragging() && id == _root._drag_pointer) {
        Control* target = control_at(screen);
        // The payload is copied before end_drag, so the drop below does not depend on what that
        // call leaves in the root.
        const Value data = *_root._drag_data;
        _root.end_drag();
        // The first control up the chain that accepts the payload gets it; a stopping control that
        // refuses ends the search. The release is taken even if nobody accepts.
        for (Control* c = target; c; c = c->parent_control()) {
            const Vec2 local = local_point(*c, screen);
            if (c->can_drop_data(local, data)) {
                c->drop_data(local, data);
                break;
            }
            if (c->mouse_filter() == MouseFilter::stop) break;
        }
        return true;
    }
    // The captured control gets the release wherever the pointer is now, so it can end its pressed
    // state outside its own bounds.
    if (Control* c = p.captured.get()) {
        InputEvent local = event;
        local.position = local_point(*c, screen);
        c->handle_gui_input(local);
        return true;
    }
    return control_at(screen) != nullptr;
}

bool UiDispatcher::pointer_motion(int id, const InputEvent& event, Vec2 screen) {
    auto it = _pointers.find(id);
    if (it == _pointers.end() || !it->second.held) {
        // Only the mouse hovers. A finger without a recorded press leaves the hover state alone.
        if (id == MOUSE_POINTER) update_hover(screen);
        Control* target = control_at(screen);
        const bool used = target && deliver(target, event, screen) != nullptr;
        return used || _root.top_popup() != nullptr;
    }
    Pointer& p = it->second;
    if (_root.is_dragging() && id == _root._drag_pointer) {
        _root.move_drag(screen);
        return true;
    }
    // Window pixels become logical ones so the threshold feels the same at any size: in a window
    // twice LOGICAL_HEIGHT high, 10 window pixels count as 5. The tiny lower bound avoids dividing
    // by zero.
    const Vec2 moved = (screen - p.press_screen) / std::max(1e-9, _root.screen_size().y / UiLayer::LOGICAL_HEIGHT);
    const double distance = std::hypot(moved.x, moved.y);
    if (!p.drag_checked && distance >= UiRoot::DRAG_THRESHOLD) {
        // Set before asking, so controls are asked for a payload once per press, not on each
        // motion past the threshold.
        p.drag_checked = true;
        for (Control* c = p.press_target.get(); c; c = c->parent_control()) {
            // The payload is asked for at the press point, because the pointer has already moved
            // on.
            if (auto data = c->get_drag_data(local_point(*c, p.press_screen))) {
                // The captured control will not see the release once a drag starts, so it is told
                // to give up its press and the capture is cleared.
                if (Control* captured = p.captured.get()) captured->_pointer_cancelled();
                p.captured.reset();
                _root._drag_pointer = id;
                _root.start_drag(std::move(*data), screen);
                return true;
            }
            // The press target may itself stop the mouse and its parents are still asked, so a row
            // can be dragged by a button inside it. A stopping ancestor ends the search.
            if (c->mouse_filter() == MouseFilter::stop && c != p.press_target.get()) break;
        }
    }
    if (event.type == InputEvent::Type::touch_drag && !p.scrolling && distance >= UiRoot::DRAG_THRESHOLD) {
        for (Control* c = p.press_target.get(); c; c = c->parent_control()) {
            if (c->_wants_drag_scroll(moved)) {
                // A button under the finger loses its press when a scroller takes over, otherwise
                // it would wait for a release that now goes elsewhere.
                if (Control* captured = p.captured.get(); captured && captured != c) captured->_pointer_cancelled();
                p.captured = c->ref_as<Control>();
                p.scrolling = true;
                // The scroller starts from here, as if the finger had just come down.
                InputEvent start = InputEvent::touch_down(event.finger, screen);
                start.position = local_point(*c, screen);
                c->handle_gui_input(start);
                break;
            }
        }
    }
    // After a takeover this same motion also reaches the scroller, right after its touch-down and
    // at the same point, so the list does not jump.
    if (Control* c = p.captured.get()) {
        InputEvent local = event;
        local.position = local_point(*c, screen);
        c->handle_gui_input(local);
        return true;
    }
    return false;
}

bool UiDispatcher::wheel(const InputEvent& event) {
    // The wheel goes up to the first control that uses it (the list around a
    // row), whatever the filters on the way; a catching control on the way
    // still keeps it from the game.
    bool caught = _root.top_popup() != nullptr;
    for (Control* c = control_at(event.position); c; c = c->parent_control()) {
        if (c->mouse_filter() == MouseFilter::ignore) continue;
        InputEvent local = event;
        local.position = local_point(*c, event.position);
        if (c->handle_gui_input(local)) return true;
        caught = caught || c->mouse_filter() == MouseFilter::stop;
    }
    // With no control using the wheel this is still true over a stopping control or while a popup
    // is open.
    return caught;
}

void UiDispatcher::update_hover(Vec2 screen) {
    Control* now = control_at(screen);
    Control* before = _hovered.get();
    if (now != before) {
        // The old control leaves hover before the new one enters it. The weak reference reads as
        // null if the old one has been deleted.
        if (before) before->set_hovered(false);
        _hovered = now ? now->ref_as<Control>() : NodeRef<Control>();
        if (now) now->set_hovered(true);
    }
    Vec2 logical = screen;
    if (now) {
        // The tooltip is given the point in the layer's logical pixels; without a control the
        // window point is passed on unchanged.
        if (CanvasLayer* layer = now->canvas_layer()) logical = layer->transform().affine_inverse().xform(screen);
    }
    _root.update_tooltip(now, logical);
}

bool UiDispatcher::key(const InputEvent& event) {
    if (!event.pressed) return false;
    Control* focus = _root.focus_owner();
    Popup* top = _root.top_popup();
    const Key k = event.key;
    if (focus && focus->is_text_field()) {
        if (k == Key::escape) {
            if (!top) return false;  // the pause action closes the chat bar
            top->cancel();
            return true;
        }
        // Enter may delete the field, so the popup is accepted only if the field is still alive
        // and belongs to it. The key counts as taken in either case.
        NodeRef<Control> alive = focus->ref_as<Control>();
        focus->handle_gui_input(event);
        if (alive && is_enter(k) && top && popup_of(focus) == top) top->accept();
        return true;
    }
    if (top) {
        if (k == Key::escape) {
            top->cancel();
            return true;
        }
        // The focused control in the popup gets the key before navigation, so one that uses the
        // arrows itself keeps them.
        if (focus && popup_of(focus) == top && focus->handle_gui_input(event)) return true;
        switch (k) {
            // The result is always true: an arrow with no neighbour to go to must still not reach
            // the game while a popup is open.
            case Key::up: return navigate(0, -1) || true;
            case Key::down: return navigate(0, 1) || true;
            case Key::left: return navigate(-1, 0) || true;
            case Key::right: return navigate(1, 0) || true;
            case Key::space: return activate_focus() || true;
            default: break;
        }
        if (is_enter(k)) {
            // Enter prefers the focused control and accepts the popup only when nothing could be
            // activated.
            if (!activate_focus()) top->accept();
            return true;
        }
        return false;
    }
    if (!focus) return false;
    if (focus->handle_gui_input(event)) return true;
    switch (k) {
        case Key::up: navigate(0, -1); return true;
        case Key::down: navigate(0, 1); return true;
        case Key::left: navigate(-1, 0); return true;
        case Key::right: navigate(1, 0); return true;
        case Key::space: activate_focus(); return true;
        default: break;
    }
    if (is_enter(k)) {
        activate_focus();
        return true;
    }
    return false;
}

bool UiDispatcher::pad_button(const InputEvent& event) {
    if (!event.pressed) return false;
    Control* focus = _root.focus_owner();
    Popup* top = _root.top_popup();
    // Checked before the focused control, so cancelling a popup does not depend on what has the
    // focus.
    if (top && event.pad_button == PadButton::east) {
        top->cancel();
        return true;
    }
    if (!focus && !top) return false;
    if (focus && focus->handle_gui_input(event)) return true;
    switch (event.pad_button) {
        case PadButton::dpad_up: navigate(0, -1); return true;
        case PadButton::dpad_down: navigate(0, 1); return true;
        case PadButton::dpad_left: navigate(-1, 0); return true;
        case PadButton::dpad_right: navigate(1, 0); return true;
        case PadButton::south:
            if (!activate_focus() && top) top->accept();
            return true;
        // An open popup takes the remaining buttons too; without one they go on to the game.
        default: return top != nullptr;
    }
}

void UiDispatcher::stick(const InputEvent& event) {
    // The stick's motion still reaches the game; past half way it also
    // steps the focus once, and again only after coming back.
    if (event.axis != PadAxis::left_x && event.axis != PadAxis::left_y) return;
    int& state = event.axis == PadAxis::left_x ? _stick_x : _stick_y;
    const double v = event.axis_value;
    // With steps at 0.5 and rearming under 0.3, the values 0.6, 0.4, 0.7 move the focus once; only
    // after 0.2 does 0.6 move it again. A swing straight to -0.6 steps back at once, as the
    // direction differs.
    if (std::abs(v) < STICK_REARM) {
        state = 0;
        return;
    }
    const int dir = v >= STICK_STEP ? 1 : (v <= -STICK_STEP ? -1 : 0);
    if (dir == 0 || dir == state) return;
    // Stored even when there is nothing to navigate, so a stick already held over does not step a
    // popup that opens meanwhile.
    state = dir;
    if (!_root.focus_owner() && !_root.top_popup()) return;
    if (event.axis == PadAxis::left_x) {
        navigate(dir, 0);
    } else {
        navigate(0, dir);
    }
}

bool UiDispatcher::navigate(int dx, int dy) {
    Control* from = _root.focus_owner();
    Popup* top = _root.top_popup();
    // Navigation stays inside the open popup, or covers the whole tree when there is none.
    Node* scope = top ? static_cast<Node*>(top) : (_root.tree() ? _root.tree()->root() : nullptr);
    if (!scope) return false;
    Control* next = FocusNavigation::neighbour(*scope, from, dx, dy, top == nullptr);
    if (!next) return false;
    next->grab_focus();
    return true;
}

// False with no focus or when the control cannot be activated, which lets the callers fall back to
// accepting the popup.
bool UiDispatcher::activate_focus() {
    Control* focus = _root.focus_owner();
    return focus && focus->activate();
}
