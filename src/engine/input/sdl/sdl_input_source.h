#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rect2.h"
#include "engine/input/input_event.h"

union SDL_Event;
struct _SDL_GameController;
class InputMap;
class InputEventSink;

// Turns SDL's input events into the engine's: keys by scancode (the physical
// position, whatever the layout prints), typed text apart from key presses,
// game controllers through SDL's mapping database with hot-plug, the mouse,
// and touches with small finger numbers. Each event goes to the interface's
// sink first, then to the input map (see InputEventSink for which).
//
// Pad events carry SDL's joystick instance id as their device, so a pad
// unplugged and plugged back is a new device and nothing it held stays down.
class SdlInputSource {
public:
    // Starts SDL's game controller subsystem; `error()` tells when it could
    // not (keyboard, mouse and touch still work).
    explicit SdlInputSource(InputMap& map, InputEventSink* sink = nullptr);
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    const std::string& error() const { return _error; }
    void set_sink(InputEventSink* sink) { _sink = sink; }
    // Touch positions come from SDL as 0..1 of the window; this is the
    // window size they are scaled to when the event names no known window.
    void set_window_size(Vec2 size) { _window_size = size; }

    // Handles one SDL event; true when it was input. A lost window focus
    // lets go of everything the input map holds.
    bool handle_event(const SDL_Event& event);

    // Adds controller mappings in SDL's text format (one pad a line); the
    // number added, or -1 with the reason in `error`.
    int add_mappings(std::string_view text, std::string* error = nullptr);

    // The input method's text entry, on while a text field has focus; `area`
    // (window pixels) tells it where the field is. On phones this shows the
    // on-screen keyboard, so it starts off.
    void start_text_input(const Rect2& area);
    void stop_text_input();
    bool text_input_active() const;

    // Device numbers of the pads open now.
    std::vector<int> pads() const;
    // The pad's name as SDL knows it, empty when it is not open.
    std::string pad_name(int device) const;

private:
    void deliver(const InputEvent& event);
    void open_pad(int joystick_index);
    void close_pad(int instance);
    int finger_number(int64_t finger, bool pressed);
    Vec2 touch_position(uint32_t window_id, float x, float y) const;

    InputMap& _map;
    InputEventSink* _sink = nullptr;
    std::string _error;
    bool _controllers_started = false;
    std::map<int, _SDL_GameController*> _pads;
    std::map<int64_t, int> _fingers;
    Vec2 _window_size{1280.0, 720.0};
};
