// game_shot [FOLDER]
//
// Opens the game scene as the program does, in a hidden 1280 x 720 window,
// walks the player from the arrival point to the nearest villager who keeps
// to one place with the
// arrow keys and writes what the screen shows then as "game_walk.png" into
// $TALVANE_SHOTS_DIR, else FOLDER, else the current folder. It fails when
// the walk does not arrive, the prompt does not name the villager or the
// picture is blank.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>

#include <fmt/format.h>

#include "actors/player/prototype_player.h"
#include "client/prototype_game.h"
#include "engine/canvas/image.h"
#include "engine/vfs/game_data.h"
#include "played_game.h"
#include "scene_shot.h"
#include "ui/minimal_hud.h"
#include "world/prototype_world.h"
#include "world/talvane_npc.h"

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
// This exit code tells CTest that the machine has no window to draw in.
constexpr int NO_DISPLAY = 77;
// Where the player stops: beside the villager, close enough to talk.
constexpr Vec2 IN_FRONT{18, 2};
constexpr double NEAR = 6.0;
constexpr int MAX_WALK_FRAMES = 60 * 20;

int fail(const std::string& what, int code = 1) {
    std::fprintf(stderr, "game_shot: %s\n", what.c_str());
    return code;
}

std::string output_folder(int argc, char** argv) {
    const char* shots = std::getenv("TALVANE_SHOTS_DIR");
    if (shots != nullptr && *shots != '\0') return shots;
    return argc > 1 ? argv[1] : ".";
}

TalvaneNpc* nearest_villager(const PrototypeWorld& world, Vec2 from) {
    TalvaneNpc* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (TalvaneNpc* npc : world.npcs) {
        // A walker would not wait for the player.
        if (npc->walking) continue;
        const double distance = npc->position().distance_to(from);
        if (distance < best) {
            best = distance;
            nearest = npc;
        }
    }
    return nearest;
}

// A blank or failed frame has next to no colours; the village has hundreds.
size_t colour_count(const Image& image) {
    std::set<uint32_t> seen;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const Rgba8 c = image.get_pixel_rgba8(x, y);
            seen.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
        }
    }
    return seen.size();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = output_folder(argc, argv) + "/game_walk.png";
    std::string error;
    std::unique_ptr<SceneShot> shot = SceneShot::open(WIDTH, HEIGHT, &error);
    if (!shot) {
        const char* ci = std::getenv("CI");
        return fail(error, ci && std::string(ci) == "true" ? 1 : NO_DISPLAY);
    }
    if (std::string e = GameData::mount_base(); !e.empty()) return fail(e);

    PlayedGame played(&shot->font());
    played.tree.set_viewport_size({WIDTH, HEIGHT});
    PrototypeGame& game = *played.game;
    const Vec2 start = game.player->position();
    TalvaneNpc* villager = nearest_villager(*game.world, start);
    if (villager == nullptr) return fail("the village has no villager");
    if (!played.walk_to(villager->position() + IN_FRONT, NEAR, MAX_WALK_FRAMES)) {
        // The picture of where the walk got stuck tells why.
        shot->capture(played.tree, path);
        return fail(fmt::format("the walk from ({:.0f}, {:.0f}) toward {} at ({:.0f}, {:.0f}) stopped at ({:.0f}, {:.0f})",
                                start.x, start.y, villager->display_name, villager->position().x, villager->position().y,
                                game.player->position().x, game.player->position().y));
    }
    // Let the camera settle and the targeting pick its target.
    played.frames(30);
    const auto* hud = dynamic_cast<const MinimalHud*>(game.hud);
    const std::string prompt = hud != nullptr ? hud->shown_prompt() : std::string();
    if (prompt.find(villager->display_name) == std::string::npos) {
        return fail("beside " + villager->display_name + " the prompt reads \"" + prompt + "\"");
    }

    if (std::string e = shot->capture(played.tree, path); !e.empty()) return fail(e);
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::optional<Image> written = Image::load_png(bytes);
    if (!written) return fail("the picture was not written");
    if (const size_t colours = colour_count(*written); colours < 64) {
        return fail("the picture is nearly blank (" + std::to_string(colours) + " colours)");
    }
    std::printf("game_shot: %s (walked from %.0f,%.0f to %s at %.0f,%.0f)\n", path.c_str(), start.x, start.y,
                villager->display_name.c_str(), game.player->position().x, game.player->position().y);
    return 0;
}
