/*
 * Drives the program frame by frame: waiting SDL events go to the window and the input source,
 * then the tree runs a frame and the window swaps. The constructor hooks the backend and interface
 * into the tree, and the destructor unhooks only what is still this loop's own.
 */
#include "engine/render/client_loop.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/render/gl_backend.h"
#include "engine/input/sdl/sdl_input_source.h"
#include "engine/render/window.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_root.h"

ClientLoop::ClientLoop(Window& window, GlBackend& backend, SdlInputSource& input, SceneTree& tree)
    : _window(window), _backend(backend), _input(input), _tree(tree), _text_input(input) {
    _tree.set_backend(&_backend);
    _tree.set_viewport_size(_window.size().to_vec2());
    plug_interface();
}

ClientLoop::~ClientLoop() {
    if (_tree.backend() == &_backend) _tree.set_backend(nullptr);
    if (UiRoot* ui = UiRoot::of(&_tree); ui && ui->text_input_port() == &_text_input) {
        ui->set_text_input_port(nullptr);
    }
    if (_plugged) _input.set_sink(nullptr);
}

// Looks the interface root up afresh and points the input source and text port at it. _plugged
// records that the sink came from here, which decides whether it may be cleared later.
void ClientLoop::plug_interface() {
    UiRoot* ui = UiRoot::of(&_tree);
    if (!ui) {
        // The root that was fed is gone: nothing may reach it any more. A
        // sink the caller gave the source itself is left alone.
        if (_plugged) _input.set_sink(nullptr);
        _plugged = nullptr;
        return;
    }
    _plugged = &ui->sink();
    _input.set_sink(_plugged);
    if (ui->text_input_port() != &_text_input) ui->set_text_input_port(&_text_input);
}

void ClientLoop::poll_events() {
    plug_interface();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        _window.handle_event(event, _tree);
        _input.handle_event(event);
    }
}

void ClientLoop::frame(double delta) {
    poll_events();
    // Sizes are read after the events, so a resize handled just now already applies to this frame.
    _tree.set_viewport_size(_window.size().to_vec2());
    _input.set_window_size(_window.size().to_vec2());
    _backend.set_window_size(_window.drawable_size());
    _backend.set_time(static_cast<double>(_tree.clock().ticks_msec()) / 1000.0);
    _tree.process_frame(std::clamp(delta, 0.0, MAX_FRAME_SECONDS));
    _window.swap();
}

int ClientLoop::run() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!_tree.quit_requested()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        frame(static_cast<double>(now - last) / frequency);
        // Carrying `now` over, not a fresh reading, counts the time spent inside frame() in the
        // next delta.
        last = now;
    }
    return _tree.exit_code();
}
