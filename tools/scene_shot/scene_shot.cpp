/*
 * Opens a hidden window, then the renderer on its GL context, then the font the renderer needs,
 * and stops at the first step that fails. Capture lends that renderer to a tree for one frame,
 * reads the pixels back and saves them.
 */
#include "scene_shot.h"

#include <cstdlib>

#include "engine/vfs/game_data.h"

std::unique_ptr<SceneShot> SceneShot::open(int width, int height, std::string* error) {
    // The last 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The tools close their window before exiting; Mesa's driver must stay
    // loaded for the sanitizer's leak scan at exit.
    Window::hold_gl_library();
    std::unique_ptr<SceneShot> shot(new SceneShot());
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    shot->_window = Window::open(options, error);
    if (!shot->_window) return nullptr;
    shot->_backend = GlBackend::create(shot->_window->gl(), error);
    if (!shot->_backend) return nullptr;
    std::optional<std::string> game_dir = GameData::find_base_dir(error);
    if (!game_dir) return nullptr;
    shot->_font = FontRasterizer::from_file(*game_dir + "/assets/fonts/DejaVuSans.ttf", error);
    if (!shot->_font) return nullptr;
    shot->_backend->set_font(shot->_font.get());
    return shot;
}

std::string SceneShot::capture(SceneTree& tree, const std::string& path) {
    _backend->set_window_size(_window->drawable_size());
    tree.set_backend(_backend.get());
    tree.set_viewport_size(_window->size().to_vec2());
    tree.process_frame(1.0 / 60.0);
    std::optional<Image> shot = _backend->read_pixels();
    // Taken back before either return, so the tree keeps no pointer to a renderer it does not own.
    tree.set_backend(nullptr);
    if (!shot) return "the frame could not be read back";
    return shot->save_png_file(path);
}
