// world_scene [FOLDER]
//
// Builds the world as the game does on a machine with a display, stands the
// player in it and writes three pictures at the game's 3x zoom into FOLDER
// (the current folder by default): the hub around the arrival point
// ("world_hub.png"), player island 0 with its pier and landed boat
// ("world_island.png") and the breach arena ("world_arena.png").
#include <cstdio>
#include <cstdlib>
#include <string>

#include "actors/player/prototype_player.h"
#include "engine/core/platform.h"
#include "engine/vfs/game_data.h"
#include "scene_shot.h"
#include "sim_world.h"
#include "world/prototype_world.h"
#include "world/talvane_breach.h"
#include "world/talvane_hub.h"
#include "world/talvane_island.h"

namespace {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 540;
// This exit code tells CTest that the machine has no window to draw in.
constexpr int NO_DISPLAY = 77;

int fail(const std::string& what, int code = 1) {
    std::fprintf(stderr, "world_scene: %s\n", what.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? std::string(argv[1]) + "/" : std::string();
    std::string error;
    std::unique_ptr<SceneShot> shot = SceneShot::open(WIDTH, HEIGHT, &error);
    if (!shot) {
        const char* ci = std::getenv("CI");
        return fail(error, ci && std::string(ci) == "true" ? 1 : NO_DISPLAY);
    }
    if (std::string e = GameData::mount_base(); !e.empty()) return fail(e);

    SimWorld sim;
    Platform platform = Platform::of_build();
    platform.display = true;
    sim.tree.services().platform = &platform;
    sim.tree.services().text_metrics = &shot->font();
    sim.tree.set_backend(&shot->backend());
    sim.tree.set_viewport_size({WIDTH, HEIGHT});
    if (!sim.build_world()) return fail("the world could not be built");
    PrototypePlayer* player = sim.add_player(TalvaneHub::RESPAWN());
    player->set_display_name("Lou");

    struct View {
        const char* file;
        Vec2 point;
    };
    const View views[] = {
        {"world_hub.png", TalvaneHub::RESPAWN()},
        {"world_island.png", TalvaneIsland::dock(0) + Vec2{0, 24}},
        {"world_arena.png", TalvaneBreach::arrival()},
    };
    for (const View& view : views) {
        player->set_position(view.point);
        sim.steps(30);
        if (std::string e = shot->capture(sim.tree, folder + view.file); !e.empty()) return fail(e);
        std::printf("world_scene: %s%s\n", folder.c_str(), view.file);
    }
    return 0;
}
