// village_people [output.png] [unix_time] [centre_x centre_y] [zoom]
//
// Draws the hub village as the world puts it together: its ground, relief and
// trees, the three delivery givers at their stands, the residents at their
// "Habitants" places and the walkers where the clock puts them at the given
// Unix time (1,700,000,000 by default), under the game's camera (zoom 3 on
// the market by default). The merchant and the sage show their delivery
// marks and the standing villager nearest the camera's centre speaks, as one
// the player talks to would, so every piece of a villager can be looked at.
// Name tags show only near the camera's centre, as in the game.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/json.h"
#include "engine/core/platform.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/y_sort.h"
#include "engine/ui/ui_root.h"
#include "engine/vfs/game_data.h"
#include "scene_shot.h"
#include "world/talvane_hub.h"
#include "world/talvane_maps.h"
#include "world/talvane_npc.h"
#include "world/talvane_village.h"

namespace {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 540;
// This exit code tells CTest that the machine has no window to draw in.
constexpr int NO_DISPLAY = 77;

int fail(const std::string& what, int code = 1) {
    std::fprintf(stderr, "village_people: %s\n", what.c_str());
    return code;
}

TalvaneNpc* villager(Node& actors, const std::string& kind, const std::string& name, Vec2 at,
                     std::vector<std::string> lines) {
    auto npc = std::make_unique<TalvaneNpc>(name);
    npc->setup(kind, name, std::move(lines));
    npc->set_position(at);
    return actors.add_child(std::move(npc));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string output = argc > 1 ? argv[1] : "village_people.png";
    const double time = argc > 2 ? std::strtod(argv[2], nullptr) : 1'700'000'000.0;
    Vec2 centre = argc > 4 ? Vec2{std::strtod(argv[3], nullptr), std::strtod(argv[4], nullptr)} : Vec2::no_point();
    const double zoom = argc > 5 ? std::strtod(argv[5], nullptr) : 3.0;

    std::string error;
    std::unique_ptr<SceneShot> shot = SceneShot::open(WIDTH, HEIGHT, &error);
    if (!shot) {
        // On CI a machine without offscreen GL is a broken machine, not a skip.
        const char* ci = std::getenv("CI");
        return fail(error, ci && std::string(ci) == "true" ? 1 : NO_DISPLAY);
    }
    if (std::string e = GameData::mount_base(); !e.empty()) return fail(e);
    if (std::string e = TalvaneMaps::load(); !e.empty()) return fail(e);
    shot->backend().set_clear_color(Color::hex(TalvaneHub::SEA));

    FakeClock clock(time);
    Platform platform = Platform::desktop_for_tests();
    SceneTree tree;
    tree.set_clock(&clock);
    tree.services().platform = &platform;
    tree.services().text_metrics = &shot->font();
    tree.root()->emplace_child<UiRoot>();
    Node* world = tree.root()->emplace_child<Node2D>("Monde");
    auto* actors = world->emplace_child<YSort>("Acteurs");
    if (!TalvaneHub::build(*world, *actors)) return fail("the hub map cannot be built");
    for (const MapMarker& marker : TalvaneMaps::group("Arbres")) {
        const Value* sprite = json_field(marker.metadata, "sprite");
        const std::string name = sprite && sprite->is_string() ? sprite->get<std::string>() : TalvaneMaps::DEFAULT_TREE;
        TalvaneHub::tree_decor(*actors, {name, marker.position});
    }

    // The givers, each with one line of its own.
    TalvaneNpc* vendor = villager(*actors, "vendor", "Liora", TalvaneHub::LIORA(),
                                  {"Bienvenue au marché ! Je rachète presque tout."});
    TalvaneNpc* fisher = villager(*actors, "fisherman", "Bertin", TalvaneHub::BERTIN(),
                                  {"Le poisson mord mieux sous la pluie."});
    TalvaneNpc* sage = villager(*actors, "wizard", "Alder", TalvaneHub::ALDER(),
                                {"Les runes de la stèle gardent un secret."});
    std::vector<TalvaneNpc*> standing{vendor, fisher, sage};
    for (const TalvaneVillage::Resident& r : TalvaneVillage::RESIDENTS()) {
        standing.push_back(villager(*actors, r.kind, r.display_name, r.place, r.lines));
    }
    for (const TalvaneVillage::Walker& w : TalvaneVillage::WALKERS()) {
        villager(*actors, w.kind, w.display_name, {}, w.lines)
            ->walk_along(TalvaneVillage::route(w.route), w.speed, w.offset);
    }
    vendor->set_commission(true);
    sage->set_commission(true);

    if (centre.is_no_point()) centre = TalvaneHub::LIORA() + Vec2{0, 20};
    TalvaneNpc* speaker = *std::min_element(standing.begin(), standing.end(), [centre](TalvaneNpc* a, TalvaneNpc* b) {
        return a->position().distance_to(centre) < b->position().distance_to(centre);
    });
    auto* camera = world->emplace_child<Camera2D>("Camera");
    camera->set_zoom(zoom);
    camera->set_position(centre);
    camera->make_current();

    // One frame to lay out and place everyone, then the picture.
    tree.set_viewport_size({static_cast<double>(WIDTH), static_cast<double>(HEIGHT)});
    tree.process_frame(1.0 / 60.0);
    speaker->say(speaker->talk());
    if (std::string e = shot->capture(tree, output); !e.empty()) return fail(e);
    std::printf("village_people: %s at %.3f\n", output.c_str(), time);
    return 0;
}
