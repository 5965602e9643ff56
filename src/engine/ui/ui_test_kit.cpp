/*
 * Drives a whole interface from code by turning logical positions into window-pixel events and
 * sending them through the UI root's sink, then to the input map if one is set. Every injector
 * ends in send(), which decides what the map gets to see. The last mouse and finger positions are
 * remembered in window pixels, so that moves carry a relative motion. Time passes only through
 * frame() or the fake clock itself.
 */
#include "engine/ui/ui_test_kit.h"

#include "engine/input/input_map.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"

UiTestKit::UiTestKit(Vec2 window_size) {
    _tree.set_clock(&_clock);
    _tree.set_backend(&_recording);
    _tree.set_viewport_size(window_size);
    _ui = _tree.root()->emplace_child<UiRoot>();
    _layer = _tree.root()->emplace_child<UiLayer>("Interface", 1);
    // Gives the layer its scale before the first event, since to_window() depends on it.
    layout();
}

// Runs before the members are destroyed, so the tree is torn down with no backend set.
UiTestKit::~UiTestKit() { _tree.set_backend(nullptr); }

Node* UiTestKit::layer_node() const { return _layer; }

void UiTestKit::set_window_size(Vec2 size) {
    _tree.set_viewport_size(size);
    layout();
}

void UiTestKit::layout() { _ui->layout(); }

void UiTestKit::frame(double seconds) {
    // The clock moves first, so whatever the frame times, such as the tooltip delay, sees the new
    // time.
    _clock.advance(seconds);
    _tree.process_frame(seconds);
}

bool UiTestKit::send(const InputEvent& event) {
    const bool taken = _ui->sink().input_event(event);
    const bool press = event.pressed && (event.type == InputEvent::Type::key || event.type == InputEvent::Type::pad_button);
    // Only a key or pad press that the interface took is kept from the map. Releases go through
    // even when taken, or an action pressed earlier would stay held; mouse and touch events go
    // through as well.
    if (_map && !(taken && press)) _map->feed(event);
    return taken;
}

Vec2 UiTestKit::to_window(Vec2 logical) const { return _layer->transform().xform(logical); }

Vec2 UiTestKit::centre_of(const Control& control) {
    // Leaves out the layer's own scale, which to_window() applies later.
    return control.global_transform().xform(control.size() / 2.0);
}

bool UiTestKit::press(Vec2 at, MouseButton button) {
    // Moves there first, so the control under the pointer is hovered before the button goes down.
    move(at);
    return send(InputEvent::mouse_down(button, to_window(at)));
}

bool UiTestKit::release(Vec2 at, MouseButton button) {
    move(at, true);
    return send(InputEvent::mouse_up(button, to_window(at)));
}

bool UiTestKit::move(Vec2 to, bool left_held) {
    const Vec2 w = to_window(to);
    // In a 1920 x 1080 window, going from logical (100, 100) to (110, 100) reports a motion of
    // (15, 0).
    const Vec2 rel = w - _mouse;
    _mouse = w;
    return send(InputEvent::mouse_move(w, rel, left_held ? InputEvent::button_bit(MouseButton::left) : 0u));
}

bool UiTestKit::click(Vec2 at) {
    const bool taken = press(at);
    release(at);
    // The answer is the press's; whether the release was taken is not reported.
    return taken;
}

bool UiTestKit::wheel(Vec2 at, double notches_up) {
    move(at);
    return send(InputEvent::wheel({0.0, notches_up}, to_window(at)));
}

bool UiTestKit::touch(int finger, Vec2 at, bool down) {
    // `finger` is used as an index and must not be negative; the list grows to fit it.
    if (finger >= static_cast<int>(_fingers.size())) _fingers.resize(static_cast<size_t>(finger) + 1);
    _fingers[static_cast<size_t>(finger)] = to_window(at);
    return send(down ? InputEvent::touch_down(finger, to_window(at)) : InputEvent::touch_up(finger, to_window(at)));
}

bool UiTestKit::touch_move(int finger, Vec2 to) {
    if (finger >= static_cast<int>(_fingers.size())) _fingers.resize(static_cast<size_t>(finger) + 1);
    const Vec2 w = to_window(to);
    // Measured from the finger's last touch or move, so call touch() first for a meaningful
    // motion.
    const Vec2 rel = w - _fingers[static_cast<size_t>(finger)];
    _fingers[static_cast<size_t>(finger)] = w;
    return send(InputEvent::touch_move(finger, w, rel));
}

bool UiTestKit::key_down(Key key, bool repeat) { return send(InputEvent::key_down(key, repeat)); }

bool UiTestKit::key(Key key, bool repeat) {
    const bool taken = key_down(key, repeat);
    send(InputEvent::key_up(key));
    return taken;
}

bool UiTestKit::text(std::string_view typed) { return send(InputEvent::text_input(std::string(typed))); }

bool UiTestKit::pad(PadButton button) {
    const bool taken = send(InputEvent::pad_down(button));
    send(InputEvent::pad_up(button));
    return taken;
}

bool UiTestKit::stick(PadAxis axis, double value) { return send(InputEvent::pad_motion(axis, value)); }

Control* UiTestKit::find(std::string_view name_or_path) const {
    // A name with a slash is a path from the interface layer; a plain name is searched from the
    // tree's root, so it can also find controls in the overlay.
    if (name_or_path.find('/') != std::string_view::npos) return _layer->get_node<Control>(name_or_path);
    return _tree.root()->find_child<Control>(name_or_path);
}
