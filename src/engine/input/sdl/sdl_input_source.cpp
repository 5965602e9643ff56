/*
 * SDL events are translated into the engine's InputEvents and passed through deliver, which offers
 * them to the sink before the map. Typed and composed text goes to the sink alone. Pads are
 * tracked by SDL instance id, which is also the device number in their events, and touching
 * fingers by small reusable numbers. handle_event returns true for the input events it knows, even
 * when it drops one, and false for window events and the rest.
 */
#include "engine/input/sdl/sdl_input_source.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input_event_sink.h"
#include "engine/input/input_map.h"
#include "engine/input/key.h"
#include "engine/input/pad.h"

namespace {

// Only these two kinds can be withheld from the map once the sink has taken them.
bool is_press(const InputEvent& e) {
    return e.pressed && (e.type == InputEvent::Type::key || e.type == InputEvent::Type::pad_button);
}

// The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp. Triggers are
// also kept from going below 0.
double axis_value(int axis, Sint16 raw) {
    double v = raw / 32767.0;
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    return std::clamp(v, trigger ? 0.0 : -1.0, 1.0);
}

}  // namespace

SdlInputSource::SdlInputSource(InputMap& map, InputEventSink* sink) : _map(map), _sink(sink) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        _error = std::string("game controllers unavailable: ") + SDL_GetError();
        logging::warning(_error);
        // Starting controllers would have brought up SDL's events too. Without them events are
        // started alone, so that keyboard and mouse can still work.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) logging::error(std::string("SDL events: ") + SDL_GetError());
        return;
    }
    _controllers_started = true;
    // Pads already plugged in also arrive as "added" events; opening them
    // here as well is harmless, as each is kept once by instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) open_pad(i);
    }
}

SdlInputSource::~SdlInputSource() {
    // Pads are closed while the controller subsystem is still running, since their handles belong
    // to it.
    for (auto& [instance, pad] : _pads) SDL_GameControllerClose(pad);
    _pads.clear();
    // The flag picks the subsystem that matches the constructor's path: controllers, or events
    // alone after the fallback.
    SDL_QuitSubSystem(_controllers_started ? SDL_INIT_GAMECONTROLLER : SDL_INIT_EVENTS);
}

int SdlInputSource::add_mappings(std::string_view text, std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    // The 1 makes SDL close the stream itself, so it must not be freed here. Empty text gets no
    // stream and ends as -1.
    const int added = rw ? SDL_GameControllerAddMappingsFromRW(rw, 1) : -1;
    if (added < 0 && error) *error = std::string("controller mappings: ") + SDL_GetError();
    // A new mapping can turn a plugged joystick into a pad.
    for (int i = 0; added > 0 && i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) open_pad(i);
    }
    return added;
}

void SdlInputSource::start_text_input(const Rect2& area) {
    // Fractions are cut off towards zero. The area is set before input starts so that the input
    // method knows where to place its window.
    SDL_Rect r{static_cast<int>(area.position.x), static_cast<int>(area.position.y), static_cast<int>(area.size.x),
               static_cast<int>(area.size.y)};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void SdlInputSource::stop_text_input() { SDL_StopTextInput(); }

bool SdlInputSource::text_input_active() const { return SDL_IsTextInputActive() == SDL_TRUE; }

std::vector<int> SdlInputSource::pads() const {
    std::vector<int> devices;
    for (const auto& [instance, pad] : _pads) devices.push_back(instance);
    return devices;
}

std::string SdlInputSource::pad_name(int device) const {
    auto found = _pads.find(device);
    if (found == _pads.end()) return {};
    const char* name = SDL_GameControllerName(found->second);
    return name ? name : "";
}

// SDL's joystick index is only a place in the current device list and can shift as devices come
// and go. The instance id lasts as long as the connection, so it is the key.
void SdlInputSource::open_pad(int joystick_index) {
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(joystick_index);
    // A negative id means the index no longer names a device; a known one means the pad is already
    // open, and opening it again would take a second reference.
    if (instance < 0 || _pads.count(instance)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(joystick_index);
    if (!pad) {
        logging::warning(std::string("a game controller could not be opened: ") + SDL_GetError());
        return;
    }
    _pads[instance] = pad;
    const char* name = SDL_GameControllerName(pad);
    logging::info(std::string("game controller connected: ") + (name ? name : "?"));
}

void SdlInputSource::close_pad(int instance) {
    auto found = _pads.find(instance);
    // A removed device may be one that was never opened here.
    if (found == _pads.end()) return;
    SDL_GameControllerClose(found->second);
    _pads.erase(found);
}

// Gives -1 for a motion or lift of a finger that is not being tracked, which happens when focus
// was lost in mid-touch.
int SdlInputSource::finger_number(int64_t finger, bool pressed) {
    if (auto found = _fingers.find(finger); found != _fingers.end()) return found->second;
    if (!pressed) return -1;
    // The smallest number no finger on the screen uses, so numbers stay small
    // and a lifted finger's number is free for the next touch.
    int number = 0;
    // With fingers 0 and 1 down and 0 lifted, the next touch gets 0 again while the other keeps 1.
    while (std::any_of(_fingers.begin(), _fingers.end(), [number](const auto& f) { return f.second == number; })) {
        ++number;
    }
    _fingers[finger] = number;
    return number;
}

// SDL gives touches as fractions of the window: x = 0.5 in a window 800 wide is 400. There is no
// offset, so the same scaling serves for movements. The stored size stands in when the event names
// no window or one that is gone.
Vec2 SdlInputSource::touch_position(uint32_t window_id, float x, float y) const {
    Vec2 size = _window_size;
    if (SDL_Window* window = window_id ? SDL_GetWindowFromID(window_id) : nullptr) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        size = {static_cast<double>(w), static_cast<double>(h)};
    }
    return {x * size.x, y * size.y};
}

void SdlInputSource::deliver(const InputEvent& event) {
    const bool taken = _sink && _sink->input_event(event);
    // A taken release still goes on to the map. If its press was taken too, the map has nothing
    // down and nothing changes; if the key went down before the interface took over, this is what
    // lets it go.
    if (taken && is_press(event)) return;
    _map.feed(event);
}

bool SdlInputSource::handle_event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = e.key.keysym.scancode;
            if (code <= 0 || code >= KEY_CODE_LIMIT) return true;
            const Key key = static_cast<Key>(code);
            deliver(e.type == SDL_KEYDOWN ? InputEvent::key_down(key, e.key.repeat != 0) : InputEvent::key_up(key));
            return true;
        }
        case SDL_TEXTINPUT:
            if (_sink) _sink->input_event(InputEvent::text_input(e.text.text));
            return true;
        case SDL_TEXTEDITING:
            if (_sink) _sink->text_composition(e.edit.text, e.edit.start, e.edit.length);
            return true;

        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a joystick index; in the removal event below and in button and axis
            // events it is the instance id.
            open_pad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            close_pad(e.cdevice.which);
            // Tells the map to forget what the pad held; without it a button down at the moment of
            // unplugging would stay down.
            deliver(InputEvent::pad_disconnected(e.cdevice.which));
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (e.cbutton.button >= PAD_BUTTON_COUNT) return true;  // paddles, touchpad: unused
            const auto button = static_cast<PadButton>(e.cbutton.button);
            deliver(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::pad_down(button, e.cbutton.which)
                                                       : InputEvent::pad_up(button, e.cbutton.which));
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis >= PAD_AXIS_COUNT) return true;
            deliver(InputEvent::pad_motion(static_cast<PadAxis>(e.caxis.axis), axis_value(e.caxis.axis, e.caxis.value),
                                           e.caxis.which));
            return true;
        }

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button < 1 || e.button.button > 5) return true;
            // SDL can make up mouse events from touches. They get a device number of their own so
            // that a receiver can tell them from the real mouse.
            const int device = e.button.which == SDL_TOUCH_MOUSEID ? TOUCH_MOUSE_DEVICE : 0;
            const auto button = static_cast<MouseButton>(e.button.button);
            const Vec2 at{static_cast<double>(e.button.x), static_cast<double>(e.button.y)};
            deliver(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::mouse_down(button, at, device)
                                                  : InputEvent::mouse_up(button, at, device));
            return true;
        }
        case SDL_MOUSEMOTION: {
            const int device = e.motion.which == SDL_TOUCH_MOUSEID ? TOUCH_MOUSE_DEVICE : 0;
            deliver(InputEvent::mouse_move({static_cast<double>(e.motion.x), static_cast<double>(e.motion.y)},
                                           {static_cast<double>(e.motion.xrel), static_cast<double>(e.motion.yrel)},
                                           e.motion.state, device));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            double x = e.wheel.preciseX, y = e.wheel.preciseY;
            // SDL reports a flipped wheel with its signs reversed; negating both gives the same
            // directions as an ordinary wheel.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                x = -x;
                y = -y;
            }
            deliver(InputEvent::wheel({x, y}, {static_cast<double>(e.wheel.mouseX), static_cast<double>(e.wheel.mouseY)}));
            return true;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // SDL's own touches made up from the mouse are left to the mouse events.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            const bool down = e.type == SDL_FINGERDOWN;
            // The number is looked up before a lifted finger is erased below, as the touch-up
            // event still has to carry it.
            const int finger = finger_number(e.tfinger.fingerId, down);
            if (finger < 0) return true;
            const Vec2 at = touch_position(e.tfinger.windowID, e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERMOTION) {
                // SDL's movement is a fraction of the window too, so it goes through the same
                // scaling as the position.
                const Vec2 moved = touch_position(e.tfinger.windowID, e.tfinger.dx, e.tfinger.dy);
                deliver(InputEvent::touch_move(finger, at, moved));
            } else {
                if (!down) _fingers.erase(e.tfinger.fingerId);
                deliver(down ? InputEvent::touch_down(finger, at) : InputEvent::touch_up(finger, at));
            }
            return true;
        }

        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The key-up for a key held now may go to another window, so everything is let go
                // here. Fingers are forgotten as well, and their later motions are dropped until
                // they touch again.
                _map.release_all();
                _fingers.clear();
            }
            return false;
        default:
            return false;
    }
}
