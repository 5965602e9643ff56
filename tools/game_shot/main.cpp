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
#include "ui/prototype_hud.h"
#include "world/prototype_resource.h"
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
// Where the player stands to chop: below the trunk, facing it.
constexpr Vec2 BELOW_TREE{0, 14};
constexpr const char* TREE_PROMPT = "Couper du bois";
// 0.35 s between two strikes, past the gesture's wait.
constexpr int STRIKE_FRAMES = 21;

int fail(const std::string& what, int code = 1) {
    std::fprintf(stderr, "game_shot: %s\n", what.c_str());
    return code;
}

std::string output_folder(int argc, char** argv) {
    const char* shots = std::getenv("TALVANE_SHOTS_DIR");
    if (shots != nullptr && *shots != '\0') return shots;
    return argc > 1 ? argv[1] : ".";
}

PrototypeResource* nearest_tree(const PrototypeWorld& world, Vec2 from) {
    PrototypeResource* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (PrototypeResource* node : world.resources) {
        if (node->kind != PrototypeResource::Kind::TREE || !node->hub) continue;
        const double distance = node->position().distance_to(from);
        if (distance < best) {
            best = distance;
            nearest = node;
        }
    }
    return nearest;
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

// Draws the frame into `path` and reads it back: empty text when the
// picture is there and is not blank.
std::string capture(SceneShot& shot, PlayedGame& played, const std::string& path) {
    if (std::string e = shot.capture(played.tree, path); !e.empty()) return e;
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::optional<Image> written = Image::load_png(bytes);
    if (!written) return path + " was not written";
    if (const size_t colours = colour_count(*written); colours < 64) {
        return path + " is nearly blank (" + std::to_string(colours) + " colours)";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = output_folder(argc, argv);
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
        shot->capture(played.tree, folder + "/game_walk.png");
        return fail(fmt::format("the walk from ({:.0f}, {:.0f}) toward {} at ({:.0f}, {:.0f}) stopped at ({:.0f}, {:.0f})",
                                start.x, start.y, villager->display_name, villager->position().x, villager->position().y,
                                game.player->position().x, game.player->position().y));
    }
    // Let the camera settle and the targeting pick its target.
    played.frames(30);
    const auto* hud = dynamic_cast<const PrototypeHUD*>(game.hud);
    if (hud == nullptr) return fail("the game scene has not the game's HUD");
    const std::string prompt = hud->shown_prompt();
    if (prompt.find(villager->display_name) == std::string::npos) {
        return fail("beside " + villager->display_name + " the prompt reads \"" + prompt + "\"");
    }

    if (std::string e = capture(*shot, played, folder + "/game_walk.png"); !e.empty()) return fail(e);
    std::printf("game_shot: %s/game_walk.png (walked from %.0f,%.0f to %s at %.0f,%.0f)\n", folder.c_str(), start.x,
                start.y, villager->display_name.c_str(), game.player->position().x, game.player->position().y);

    // The first harvest: three strikes at the nearest village tree.
    PrototypeResource* tree = nearest_tree(*game.world, game.player->position());
    if (tree == nullptr) return fail("the village has no tree");
    if (!played.walk_to(tree->position() + BELOW_TREE, NEAR, MAX_WALK_FRAMES)) {
        shot->capture(played.tree, folder + "/game_harvest.png");
        return fail(fmt::format("the walk to the tree at ({:.0f}, {:.0f}) stopped at ({:.0f}, {:.0f})",
                                tree->position().x, tree->position().y, game.player->position().x,
                                game.player->position().y));
    }
    played.frames(2);
    if (const std::string prompt = hud->shown_prompt(); prompt.find(TREE_PROMPT) == std::string::npos) {
        return fail("beside the tree the prompt reads \"" + prompt + "\"");
    }
    for (int strike = 0; strike < 3; ++strike) {
        played.tap(Key::e);
        played.frames(STRIKE_FRAMES);
    }
    if (const std::string toast = hud->shown_toast(); toast.rfind("+3", 0) != 0) {
        return fail("after three strikes the toast reads \"" + toast + "\"");
    }
    if (std::string e = capture(*shot, played, folder + "/game_harvest.png"); !e.empty()) return fail(e);
    std::printf("game_shot: %s/game_harvest.png (%s)\n", folder.c_str(), hud->shown_toast().c_str());
    return 0;
}
