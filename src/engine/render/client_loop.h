#pragma once

#include "engine/input/sdl/sdl_text_input_port.h"

class GlBackend;
class InputEventSink;
class SceneTree;
class SdlInputSource;
class Window;

// The program's main loop on a display: SDL's events to the window and the
// input source, one frame of the tree (which draws through the backend),
// then the swap, until the tree asks to quit.
//
// Once the tree has an interface root, the input source offers it every
// event first, and its text fields start and stop the platform's text input
// (the on-screen keyboard on phones) through the source. Both are looked up
// again before each batch of events, so a root freed or replaced during a
// frame is never fed.
class ClientLoop {
public:
    // Longest frame the tree is told about: after a stall (a dragged window,
    // a debugger) the world catches up this much at most.
    static constexpr double MAX_FRAME_SECONDS = 0.25;

    // Plugs the backend into the tree and sizes the viewport to the window.
    ClientLoop(Window& window, GlBackend& backend, SdlInputSource& input, SceneTree& tree);
    ~ClientLoop();
    ClientLoop(const ClientLoop&) = delete;
    ClientLoop& operator=(const ClientLoop&) = delete;

    // Handles every waiting event.
    void poll_events();
    // Events, then a frame of `delta` seconds, then the swap.
    void frame(double delta);
    // Frames timed by the wall clock until the tree quits; its exit code.
    int run();

private:
    void plug_interface();

    Window& _window;
    GlBackend& _backend;
    SdlInputSource& _input;
    SceneTree& _tree;
    SdlTextInputPort _text_input;
    // The interface sink the source was given, while there is one.
    InputEventSink* _plugged = nullptr;
};
