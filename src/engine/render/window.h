#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/render/gl_api.h"

union SDL_Event;
struct SDL_Window;
class SceneTree;

struct WindowOptions {
    std::string title = "Talvane";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    // Never shown: offscreen screenshots and tests.
    bool hidden = false;
    // A GLES 3.0 context (phones) instead of desktop GL 3.3 core.
    bool gles = false;
};

// The program's one SDL window with its GL context, current on the thread
// that opened it. It also turns the window's and the application's events
// into what the scene tree understands: viewport size, close request, focus
// and background notifications.
class Window {
public:
    // Nothing (and the reason in `error`) when SDL's video, the window or the
    // GL context cannot be had, or the context lacks a function we need.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error = nullptr);
    // Keeps SDL's video and the GL library loaded until the process ends, for
    // programs that close their windows before exiting and run under
    // LeakSanitizer (tests, offscreen tools): closing the last window unloads
    // Mesa's driver while its globals still point at memory it allocated, and
    // the exit-time scan would report that memory as leaked by an unknown
    // module. False when either cannot be had (opening a window then says why).
    static bool hold_gl_library();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const GlApi& gl() const { return _gl; }
    bool is_gles() const { return _gl.gles; }
    // "GL 4.5 (Core Profile) Mesa ..." and the like, for logs.
    std::string gl_description() const;

    // In screen coordinates, and in pixels (larger on high-density screens).
    Vec2i size() const;
    Vec2i drawable_size() const;
    uint32_t id() const;
    SDL_Window* sdl_window() const { return _window; }

    bool is_fullscreen() const;
    // Desktop-sized fullscreen, so switching does not change the display
    // mode. False when SDL refuses; the window stays as it was.
    bool set_fullscreen(bool fullscreen);
    bool toggle_fullscreen() { return set_fullscreen(!is_fullscreen()); }
    // False when the driver refuses the swap interval.
    bool set_vsync(bool vsync);
    bool vsync() const;
    void set_title(std::string_view title);

    // Makes this window's context the thread's current one again (after
    // another window's context was used).
    bool make_current();
    // Shows what was drawn since the last swap.
    void swap();

    // Window and application events. A resize sets the tree's viewport;
    // a quit request, focus changes and moves to or from the background
    // become notifications. True when the event was one of these.
    bool handle_event(const SDL_Event& event, SceneTree& tree);

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    GlApi _gl;
};
