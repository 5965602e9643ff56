// village_scene [output.png]
//
// Renders a corner of the village from the packaged pictures, placed the way
// the game places them: a house, a tree, an iron ore rock, a chest, a slime,
// a villager, the player walking and a few animals on grass and paving, at
// the game's 3x zoom. A picture that is not packaged yet is left out (the
// texture cache warns about it), so the scene shows what the game would.
#include <cstdlib>
#include <cstdio>
#include <string>

#include "engine/canvas/texture_cache.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"
#include "engine/vfs/game_data.h"
#include "scene_shot.h"
#include "terrain_atlas.h"

namespace {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 540;
// This exit code tells CTest that the machine has no window to draw in.
constexpr int NO_DISPLAY = 77;
const std::string HUMAN = "assets/licensed/sunnyside/human/";
const std::string ENEMIES = "assets/licensed/sunnyside/enemies/";

int fail(const std::string& what, int code = 1) {
    std::fprintf(stderr, "village_scene: %s\n", what.c_str());
    return code;
}

Rect2 tile_rect(int tile) {
    const int t = terrain_atlas::TILE;
    return {static_cast<double>(tile % terrain_atlas::COLUMNS * t), static_cast<double>(tile / terrain_atlas::COLUMNS * t),
            static_cast<double>(t), static_cast<double>(t)};
}

// The ground shadow the game puts under its actors.
void shadow(Canvas& c, double radius) {
    c.draw_set_transform({0, -1}, 0.0, {1.0, 0.3});
    c.draw_circle({0, 0}, radius, Color{0.1f, 0.2f, 0.16f, 0.3f});
    c.draw_set_transform({0, 0});
}

class Scene {
public:
    Scene(TextureCache& textures, Node* actors, const TextMetrics& metrics)
        : _textures(textures), _actors(actors), _metrics(metrics) {}

    // A picture standing with its bottom middle `below` px under the point.
    void stand(const std::string& path, Vec2 at, double below) {
        TextureRef tex = _textures.load(path);
        if (!tex) return;
        auto* s = _actors->add_child(std::make_unique<Sprite2D>(path));
        s->set_texture(tex);
        s->set_centered(false);
        s->set_offset({-tex->width / 2.0, below - tex->height});
        s->set_position(at);
    }

    // One frame of a strip of `w` x `h` frames, its top-left `corner` away from the point.
    Sprite2D* frame(const std::string& path, Vec2 at, int index, double w, double h, Vec2 corner) {
        TextureRef tex = _textures.load(path);
        if (!tex) return nullptr;
        auto* s = _actors->add_child(std::make_unique<Sprite2D>(path));
        s->set_texture(tex);
        s->set_region({index * w, 0, w, h});
        s->set_centered(false);
        s->set_offset(corner);
        s->set_position(at);
        return s;
    }

    // A person: the body and the look's hair, the same frame, centred 7 px
    // above the feet, with the shadow and name tag the game adds.
    void person(const std::string& anim, const std::string& hair, int index, Vec2 feet, bool facing_left,
                const std::string& name) {
        auto* holder = _actors->add_child(std::make_unique<Node2D>(name));
        holder->set_position(feet);
        holder->add_child(std::make_unique<Drawing>("Ombre", [](Canvas& c) { shadow(c, 7.0); }));
        for (const std::string& layer : {std::string("body"), hair}) {
            TextureRef tex = _textures.load(HUMAN + anim + "_" + layer + ".png");
            if (!tex) continue;
            auto* s = holder->add_child(std::make_unique<Sprite2D>(layer));
            s->set_texture(tex);
            s->set_region({index * 96.0, 0, 96, 64});
            s->set_offset({0, -7});
            s->set_flip_h(facing_left);
        }
        holder->add_child(std::make_unique<Drawing>("Nom", [name, &metrics = _metrics](Canvas& c) {
            const double width = metrics.line_width(name, 27) / 3.0;
            c.draw_set_transform({-width / 2.0, -31 + 8}, 0.0, {1.0 / 3.0, 1.0 / 3.0});
            c.draw_string_outlined({0, 0}, name, 27, Color::hex("ecedd9"), Color::hex("1d372f"), 3);
        }));
    }

private:
    TextureCache& _textures;
    Node* _actors;
    const TextMetrics& _metrics;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string output = argc > 1 ? argv[1] : "village_scene.png";
    std::string error;
    std::unique_ptr<SceneShot> shot = SceneShot::open(WIDTH, HEIGHT, &error);
    if (!shot) {
        // On CI a machine without offscreen GL is a broken machine, not a skip.
        const char* ci = std::getenv("CI");
        return fail(error, ci && std::string(ci) == "true" ? 1 : NO_DISPLAY);
    }
    if (std::string e = GameData::mount_base(); !e.empty()) return fail(e);
    GlBackend* backend = &shot->backend();
    backend->set_clear_color(Color::hex("2f87c8"));

    TextureCache textures;
    SceneTree tree;
    tree.services().text_metrics = &shot->font();
    Node* world = tree.root()->add_child(std::make_unique<Node2D>("Monde"));

    // Grass with a few details, and a paved lane in front of the house.
    TextureRef ground = textures.load(terrain_atlas::PATH);
    world->add_child(std::make_unique<Drawing>("Sol", [ground](Canvas& c) {
        if (!ground) return;
        using namespace terrain_atlas;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 21; ++x) {
                int tile = mask_tile(GRASS, 15);
                if ((x * 7 + y * 13) % 11 == 0) tile = grass_detail((x + y) % GRASS_DETAILS);
                if (y == 7 || y == 8) tile = paving_variant((x + y) % PAVING_VARIANTS);
                c.draw_texture_rect_region(ground, {x * 16.0, y * 16.0, 16, 16}, tile_rect(tile));
            }
        }
    }));

    auto* actors = world->add_child(std::make_unique<Node2D>("Acteurs"));
    actors->set_y_sort_enabled(true);
    Scene scene(textures, actors, tree.text_metrics());
    scene.stand("assets/licensed/sunnyside/buildings/maison_rouge.png", {92, 112}, 0);
    scene.frame("assets/licensed/sunnyside/hub/objects/spr_deco_tree_01.png", {190, 70}, 0, 32, 34, {-16, -31});
    scene.frame("assets/licensed/sunnyside/hub/objects/spr_deco_tree_02.png", {228, 56}, 1, 28, 43, {-14, -40});
    scene.stand("assets/licensed/sunnyside/furniture/ore_rock.png", {262, 92}, 2);
    scene.stand("assets/licensed/sunnyside/hub/objects/spr_deco_chest_02_closed.png", {142, 100}, 2);
    scene.stand("assets/licensed/sunnyside/hub/objects/stump.png", {214, 96}, 2);

    // The slime's strips at scale 1, its frame centre 7 px above its feet.
    auto* slime = actors->add_child(std::make_unique<Node2D>("Gobelin"));
    slime->set_position({276, 150});
    slime->add_child(std::make_unique<Drawing>("Ombre", [](Canvas& c) { shadow(c, 9.8); }));
    if (TextureRef tex = textures.load(ENEMIES + "goblin_idle.png")) {
        auto* s = slime->add_child(std::make_unique<Sprite2D>("Sprite"));
        s->set_texture(tex);
        s->set_region({2 * 96.0, 0, 96, 64});
        s->set_offset({0, -7});
        s->set_flip_h(true);
    }

    scene.person("walk", "short", 3, {170, 130}, false, "Joueur");
    scene.person("idle", "long_roux", 0, {108, 140}, false, "Vendeuse");
    scene.person("watering", "bowl_blond", 2, {60, 170}, true, "Pêcheur");

    // Animals face left in their sheets; the foot row stands on the point.
    scene.frame("assets/licensed/sunnyside/animals/cow.png", {40, 64}, 1, 32, 32, {-16, -25});
    scene.frame("assets/licensed/sunnyside/animals/chicken.png", {236, 128}, 2, 32, 32, {-16, -22});
    scene.frame("assets/licensed/sunnyside/animals/sheep.png", {300, 40}, 0, 32, 32, {-16, -24});

    auto* camera = world->add_child(std::make_unique<Camera2D>("Camera"));
    camera->set_zoom(3.0);
    camera->set_position({168, 100});

    if (std::string e = shot->capture(tree, output); !e.empty()) return fail(e);
    std::printf("village_scene: %s\n", output.c_str());
    return 0;
}
