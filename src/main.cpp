#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "boot/talvane_boot.h"
#include "client/prototype_game.h"
#include "client/talvane_game_scene.h"
#include "data/talvane_catalog.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sdl/sdl_audio_device.h"
#include "engine/audio/sdl/sdl_vibration.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/program_restart.h"
#include "engine/core/user_options.h"
#include "engine/input/input_map.h"
#include "engine/input/sdl/sdl_input_source.h"
#include "engine/physics/physics_space.h"
#include "engine/render/client_loop.h"
#include "engine/render/font_rasterizer.h"
#include "engine/render/gl_backend.h"
#include "engine/render/sdl_platform.h"
#include "engine/render/window.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_root.h"
#include "engine/vfs/game_data.h"
#include "multiplayer/talvane_dedicated_server.h"
#include "world/talvane_maps.h"

namespace {

// Makes the first scene the tree opens.
using SceneFactory = std::function<std::unique_ptr<Node>()>;

// The installed game data, mounted before anything reads it.
std::string mount_game_data(const char* argv0) {
    std::string error = GameData::init(argv0);
    if (error.empty()) error = GameData::mount_base();
    return error;
}

// Everything the world is built from must be readable before any role
// starts: a run with a missing map would have no walls, and a missing record
// would leave an item without its name. This runs only after the boot step
// that may mount an update package over the installed data: the game keeps
// its maps and records for the whole run, so read earlier they would be the
// old ones (picture caches are cleared by the mount itself).
std::string load_game_data() {
    std::string error = TalvaneMaps::load();
    if (error.empty()) {
        TalvaneCatalog::ITEMS();
        error = TalvaneCatalog::load_error();
    }
    return error;
}

std::unique_ptr<Node> game_scene() { return TalvaneGameScene::create(); }

// The sound card for the game's mixer; without one the game plays silently.
struct SoundDevice {
    std::unique_ptr<SdlAudioDevice> device;
    std::unique_ptr<Mixer> mixer;

    SoundDevice() {
        std::string error;
        device = SdlAudioDevice::open(SdlAudioDevice::DEFAULT_SAMPLE_RATE, SdlAudioDevice::DEFAULT_BUFFER_FRAMES,
                                      &error);
        if (device) {
            mixer = std::make_unique<Mixer>(*device);
        } else {
            logging::warning("Pas de son : " + error);
        }
    }
    ~SoundDevice() {
        // The device's thread must stop calling the mixer before it goes.
        mixer.reset();
        device.reset();
    }
};

// A player's program: a window with the renderer, the keyboard, pads and
// touch, the sound card and the interface root, around the first scene.
// Until the window closes (the scene saves first) or the scene quits.
int run_in_window(Platform& platform, const SceneFactory& first_scene) {
    std::string error;
    std::unique_ptr<Window> window = Window::open(WindowOptions{}, &error);
    if (!window) {
        logging::error("Fenêtre impossible à ouvrir : " + error);
        return 1;
    }
    // The window's answers about the machine, with the arguments kept.
    std::vector<std::string> arguments = std::move(platform.user_arguments);
    platform = SdlPlatform::read(*window);
    platform.user_arguments = std::move(arguments);

    std::unique_ptr<GlBackend> backend = GlBackend::create(window->gl(), &error);
    if (!backend) {
        logging::error("Rendu impossible : " + error);
        return 1;
    }
    const std::optional<std::string> game_dir = GameData::find_base_dir(&error);
    std::unique_ptr<FontRasterizer> font =
        game_dir ? FontRasterizer::from_file(*game_dir + "/assets/fonts/DejaVuSans.ttf", &error) : nullptr;
    if (!font) {
        logging::error("Police du jeu introuvable : " + error);
        return 1;
    }
    backend->set_font(font.get());

    SoundDevice sound;
    SdlVibration vibration;
    InputMap input_map;
    SdlInputSource input(input_map);

    SceneTree tree;
    tree.services().platform = &platform;
    tree.services().text_metrics = font.get();
    tree.services().input_map = &input_map;
    tree.services().mixer = sound.mixer.get();
    tree.services().vibrator = &vibration;
    PhysicsSpace space;
    space.attach(tree);
    input_map.attach(tree);
    tree.root()->emplace_child<UiRoot>();
    // The boot screen comes first. It may mount an update package, so the
    // game's records, maps and font are read only once it hands over.
    std::unique_ptr<FontRasterizer> package_font;
    TalvaneBoot::Setup boot;
    boot.make_game_scene = [&]() -> std::unique_ptr<Node> {
        if (GameData::mounts().size() > 1) {
            // The package may bring its own font; the screen's was read before the mount.
            if (std::optional<std::string> bytes = GameData::read("assets/fonts/DejaVuSans.ttf")) {
                package_font = FontRasterizer::from_bytes(std::move(*bytes), &error);
            }
            if (package_font) {
                backend->set_font(package_font.get());
                tree.services().text_metrics = package_font.get();
            }
        }
        if (std::string e = load_game_data(); !e.empty()) {
            logging::error(e);
            tree.quit(1);
            return std::make_unique<Node>("Vide");
        }
        // The world declares its sea and colour grade as it is built, right
        // after this: compile them then, so a broken shader is told once.
        tree.call_deferred([&] {
            if (std::string e = backend->register_declared_effects(); !e.empty()) logging::warning(e);
        });
        return first_scene();
    };
    tree.set_current_scene(std::make_unique<TalvaneBoot>(std::move(boot)));

    int code = 0;
    {
        ClientLoop loop(*window, *backend, input, tree);
        code = loop.run();
    }
    tree.set_current_scene(nullptr);
    input_map.detach();
    return code;
}

}  // namespace

// The program plays every role of the game; the options given after its
// name choose it: "--server" runs a dedicated server without a window,
// anything else opens the game in a window.
int main(int argc, char** argv) {
    Platform platform = Platform::of_build();
    for (int i = 1; i < argc; ++i) platform.user_arguments.emplace_back(argv[i]);
    const bool server = PrototypeGame::command_line_options(platform).has("server");

    // Named now: a program file replaced on disk later has no name any more.
    const std::string own_executable = ProgramRestart::own_executable();
    std::string error = mount_game_data(argc > 0 ? argv[0] : nullptr);
    // With a window, the boot screen reads them after its update check.
    if (error.empty() && server) error = load_game_data();
    if (!error.empty()) {
        if (server) {
            logging::error(fmt::sprintf(PrototypeGame::SERVER_START_FAILED, error));
            return 2;
        }
        logging::error(error);
        return 1;
    }
    // The server runs before anything of the window, sound or GL half starts.
    if (server) return TalvaneDedicatedServer::run(platform, game_scene());
    const int code = run_in_window(platform, game_scene);
    if (platform.restart_on_exit) {
        // Applying an update: the next run's boot screen installs it.
        GameData::shutdown();
        const int failed = ProgramRestart::exec(own_executable, platform.restart_arguments);
        logging::error(fmt::sprintf("Redémarrage impossible : %s", files::error_text(failed)));
    }
    return code;
}
