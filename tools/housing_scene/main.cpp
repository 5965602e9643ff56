// housing_scene [output folder]
//
// Draws a player's plot the way the world shows it, from the packaged
// pictures: the island's ground, the plot's label, a house with furniture in
// the yard, a garden with crops, a bridge and a cow; then the two rooms of
// that house with their furniture, at the game's 3x zoom. Writes
// "housing_island.png" and "housing_interior.png" and "housing_upstairs.png".
#include <cstdio>
#include <string>

#include "engine/canvas/texture_cache.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"
#include "engine/scene/y_sort.h"
#include "engine/vfs/game_data.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_housing.h"
#include "scene_shot.h"
#include "world/talvane_island.h"
#include "world/talvane_island_gen.h"
#include "world/talvane_world_context.h"

namespace {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 600;
constexpr double ZOOM = 3.0;
// This exit code tells CTest that the machine has no window to draw in.
constexpr int NO_DISPLAY = 77;
constexpr int SLOT = 0;

int fail(const std::string& what, int code = 1) {
    std::fprintf(stderr, "housing_scene: %s\n", what.c_str());
    return code;
}

void put(TalvanePlot& plot, int level, const char* kind, Vec2i cell, int turns = 0, bool lit = true) {
    plot.furniture[static_cast<size_t>(level)].set(TalvaneFurniture::key(kind, cell), FurniturePiece{kind, turns, lit});
}

// A plot as a player might have built it: a house with one floor above, a
// yard with a tree, a rock, a cow and a chicken, a sown garden strip and a
// bridge off the plot's west side.
TalvanePlot sample_plot() {
    TalvanePlot plot;
    plot.slot = SLOT;
    plot.owner_label = "Maëlle";
    plot.house = PlotHouse{"maison_rouge", {1, 1}};
    plot.floors = 1;
    plot.extension = 1;
    put(plot, 0, "tree", {7, 1});
    put(plot, 0, "tree", {8, 2});
    put(plot, 0, "ore_rock", {8, 5});
    put(plot, 0, "chest", {6, 6});
    put(plot, 0, "torch", {5, 8});
    put(plot, 0, "cow", {1, 7});
    put(plot, 0, "chicken", {4, 7});
    put(plot, 0, "beehive", {9, 8});
    put(plot, 1, "bed", {1, 1});
    put(plot, 1, "rug", {5, 4});
    put(plot, 1, "craft_table", {4, 1});
    put(plot, 1, "chest", {7, 1});
    put(plot, 1, "plant", {12, 1});
    put(plot, 1, "stairs", {12, 6});
    put(plot, 1, "torch", {1, 8});
    put(plot, 1, "chair", {10, 4});
    put(plot, 1, "bench", {9, 6});
    put(plot, 2, "dresser", {2, 1});
    put(plot, 2, "clock", {4, 1});
    put(plot, 2, "home_furnace", {8, 1});
    put(plot, 2, "stove", {10, 1});
    put(plot, 2, "alembic", {1, 5});
    put(plot, 2, "home_sawmill", {6, 7});
    const int64_t now = TalvaneGarden::now();
    const char* crops[] = {"carrot", "potato", "strawberry", "wheat", "cabbage", "pumpkin"};
    for (int x = 0; x < 8; ++x) {
        const GardenCrop* crop = TalvaneGarden::crop(crops[x % 6]);
        // From just sown to ripe along the row.
        plot.garden.set(TalvanePlot::key({x, 0}), GardenPlanting{crops[x % 6], now - crop->grow * x / 7});
    }
    // Off the west coast: two bridge tiles over the sea to a patch of land.
    plot.land.set("3,9", "bridge");
    plot.land.set("2,9", "bridge");
    for (int y = 8; y <= 10; ++y) plot.land.set(TalvanePlot::key({1, y}), "land");
    return plot;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    std::string error;
    std::unique_ptr<SceneShot> shot = SceneShot::open(WIDTH, HEIGHT, &error);
    if (!shot) return fail(error, NO_DISPLAY);
    if (std::string e = GameData::mount_base(); !e.empty()) return fail(e);
    shot->backend().set_clear_color(Color::hex("2f87c8"));
    TalvaneWorldContext::current().reset();

    SceneTree tree;
    tree.services().text_metrics = &shot->font();
    Node* world = tree.root()->add_child(std::make_unique<Node2D>("Monde"));
    auto* ground = world->add_child(std::make_unique<Sprite2D>("Ile"));
    auto* housing = world->add_child(std::make_unique<TalvaneHousing>());
    auto* actors = world->add_child(std::make_unique<YSort>("Acteurs"));
    housing->actors = actors->ref();
    housing->own_slot = SLOT;
    housing->configure(sample_plot());

    // The island's ground with the plot's land, as the world paints it.
    TextureCache textures;
    if (std::optional<Image> picture = TalvaneIslandGen::image(TalvaneIsland::grid(SLOT))) {
        ground->set_texture(textures.from_image(std::move(*picture)));
        ground->set_centered(false);
        ground->set_texture_nearest(true);
        ground->set_position(TalvaneIsland::rect(SLOT).position);
    }

    auto* camera = world->add_child(std::make_unique<Camera2D>("Camera"));
    camera->set_zoom(ZOOM);
    struct View {
        const char* file;
        Vec2 center;
    };
    const View views[] = {
        {"housing_island.png", TalvanePlot::center(SLOT) + Vec2(-40, 0)},
        {"housing_interior.png", TalvanePlot::interior_rect(SLOT, 1).center() - Vec2(0, 14)},
        {"housing_upstairs.png", TalvanePlot::interior_rect(SLOT, 2).center() - Vec2(0, 14)},
    };
    for (const View& view : views) {
        camera->set_position(view.center);
        camera->reset_smoothing();
        const std::string path = folder + "/" + view.file;
        if (std::string e = shot->capture(tree, path); !e.empty()) return fail(e);
        std::printf("housing_scene: %s\n", path.c_str());
    }
    return 0;
}
