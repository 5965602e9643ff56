/*
 * Opens an SDL window with a GL context, wraps the calls made on them, and passes window and
 * application events to the scene tree. open goes through SDL video, attributes, window, context
 * and GL functions in that order, as each step needs the ones before it. The destructor undoes
 * this in reverse and copes with a window that was only partly opened.
 */
#include "engine/render/window.h"

#include <SDL2/SDL.h>

#include "engine/scene/scene_tree.h"

namespace {

void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        set_error(error, std::string("SDL video could not start: ") + SDL_GetError());
        return nullptr;
    }
    // From here on, each failing return runs the destructor, which balances the SDL_InitSubSystem
    // above. That is why a failed init has to return before the object exists.
    std::unique_ptr<Window> window(new Window());

    // These attributes are global to SDL and are read when the window and context are created. The
    // reset drops values left by an earlier window, and all settings must be made before
    // SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    if (options.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->_window) {
        set_error(error, std::string("the window could not be made: ") + SDL_GetError());
        return nullptr;
    }
    // Creating the context also makes it current, which loading the functions and setting the swap
    // interval below depend on.
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context) {
        set_error(error, std::string(options.gles ? "no GLES 3.0 context: " : "no GL 3.3 core context: ") +
                             SDL_GetError());
        return nullptr;
    }
    if (std::string missing = window->_gl.load(options.gles); !missing.empty()) {
        set_error(error, missing);
        return nullptr;
    }
    // The result is ignored, so a driver that refuses the swap interval does not stop the window
    // from opening.
    window->set_vsync(options.vsync);
    return window;
}

bool Window::hold_gl_library() {
    // Runs once and keeps its answer, so a first failure is also what later calls return. No
    // matching quit is made here: SDL counts its subsystem users, and this extra one keeps video
    // running after the last window's own quit.
    static const bool held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    return held;
}

Window::~Window() {
    // The context goes before the window it was made for, and video is released last.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::gl_description() const {
    auto text = [this](GLenum what) {
        const GLubyte* s = _gl.GetString(what);
        // GL returns null here when no context is current, and a std::string must not be built
        // from null.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " | " + text(GL_RENDERER);
}

Vec2i Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

Vec2i Window::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

uint32_t Window::id() const { return SDL_GetWindowID(_window); }

bool Window::is_fullscreen() const {
    // Either fullscreen kind counts, since the test is for any of these bits.
    return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool Window::set_fullscreen(bool fullscreen) {
    return SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool Window::set_vsync(bool vsync) {
    if (!vsync) return SDL_GL_SetSwapInterval(0) == 0;
    // Adaptive sync first: a late frame then tears instead of waiting a
    // whole extra refresh.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

// Adaptive sync reports -1, so any value but 0 counts as on.
bool Window::vsync() const { return SDL_GL_GetSwapInterval() != 0; }

// A string_view need not end in a zero, so it is copied into a string for SDL.
void Window::set_title(std::string_view title) { SDL_SetWindowTitle(_window, std::string(title).c_str()); }

bool Window::make_current() { return SDL_GL_MakeCurrent(_window, _context) == 0; }

void Window::swap() { SDL_GL_SwapWindow(_window); }

bool Window::handle_event(const SDL_Event& event, SceneTree& tree) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // This only notifies the tree. The window stays open until its owner destroys it.
            tree.notify(Notification::close_request);
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            tree.notify(Notification::application_paused);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            tree.notify(Notification::application_resumed);
            return true;
        case SDL_WINDOWEVENT:
            // Events of other windows are reported as not handled, so the caller can offer them to
            // the window they belong to.
            if (event.window.windowID != id()) return false;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // The viewport follows the size in screen coordinates, not the drawable's
                    // pixels, so on a high-density screen it can be smaller than drawable_size.
                    Vec2i s = size();
                    tree.set_viewport_size(s.to_vec2());
                    return true;
                }
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    tree.notify(Notification::focus_in);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    tree.notify(Notification::focus_out);
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}
