// Draws a small evening scene with every kind of thing the renderer knows
// (tiles, y-sorted actors, shapes, world and screen text, an effect, a lamp
// under a dusk tint) into a hidden window and writes it as a PNG.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/canvas/effect_list.h"
#include "engine/canvas/image.h"
#include "engine/canvas/texture_cache.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/canvas_modulate.h"
#include "engine/scene/point_light_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"
#include "scene_shot.h"

namespace {

// The panel, button and label of the HUD are placed by hand for this size, so they must be moved
// if it changes.
constexpr int WIDTH = 960;
constexpr int HEIGHT = 540;

Color rgb(int r, int g, int b) { return Color::from_rgba8(r, g, b); }

// A 16 x 16 grass tile with a few darker and lighter blades.
Image grass_tile() {
    Image tile = *Image::create(16, 16, rgb(92, 156, 74));
    // Each blade is x, y and a flag for the lighter green. It also fills the pixel below, so y
    // must stay under 15.
    const int blades[][3] = {{2, 3, 0}, {9, 1, 1}, {13, 6, 0}, {5, 9, 1}, {11, 12, 0}, {1, 13, 1}, {7, 5, 0}};
    for (const auto& b : blades) {
        Color c = b[2] ? rgb(120, 186, 90) : rgb(70, 128, 60);
        tile.set_pixel(b[0], b[1], c);
        tile.set_pixel(b[0], b[1] + 1, c);
    }
    return tile;
}

// A 12 x 20 villager: hair, face, shirt, trousers, in the given shirt colour.
Image villager(Color shirt) {
    Image img = *Image::create(12, 20);
    // The bands stack to the full 20 rows: hair 0 to 2, face 3 to 7, shirt 8 to 14, legs 15 to 19.
    // The feet therefore touch the bottom edge.
    img.fill_rect({3, 0, 6, 3}, rgb(90, 56, 30));
    img.fill_rect({3, 3, 6, 5}, rgb(240, 196, 160));
    img.set_pixel(4, 5, rgb(40, 30, 30));
    img.set_pixel(7, 5, rgb(40, 30, 30));
    img.fill_rect({2, 8, 8, 7}, shirt);
    img.fill_rect({3, 15, 2, 5}, rgb(60, 60, 90));
    img.fill_rect({7, 15, 2, 5}, rgb(60, 60, 90));
    return img;
}

// A 24 x 32 tree: round crown on a trunk.
Image tree_picture() {
    Image img = *Image::create(24, 32);
    // Painted before the crown, whose lowest rows, 20 and 21, cover the top of the trunk and leave
    // no gap between them.
    img.fill_rect({10, 20, 4, 12}, rgb(110, 74, 44));
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            double d = std::hypot(x - 11.5, y - 11.0);
            // Lighter leaves fall on every fifth diagonal, and only within 7 px of the centre,
            // which keeps the rim dark.
            if (d < 11.0) img.set_pixel(x, y, d < 7.0 && (x + y) % 5 == 0 ? rgb(70, 140, 70) : rgb(46, 110, 56));
        }
    }
    return img;
}

Image radial_gradient(int size, Color color) {
    Image img = *Image::create(size, size);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The 0.5 measures from pixel centres. For size 96 the radius is 48, so a point 24 px
            // out gives t = 0.5 and an alpha of 0.25. In the corners 1 - d / r is about -0.4;
            // without the max, squaring would make them visible again.
            double t = std::max(0.0, 1.0 - std::hypot(x + 0.5 - r, y + 0.5 - r) / r);
            img.set_pixel(x, y, color.with_alpha(static_cast<float>(t * t)));
        }
    }
    return img;
}

// The product of the two sines lies between -1 and 1, and 0.5 + 0.5 * wave brings it to the 0 to 1
// that mix needs. Of the drawn colour only the alpha is used.
constexpr const char* POND_EFFECT = R"(
vec4 effect() {
    float wave = sin(v_local.x * 0.35 + u_time * 1.7) * sin(v_local.y * 0.5 + u_time);
    vec3 deep = vec3(0.16, 0.42, 0.66), light = vec3(0.36, 0.66, 0.86);
    return vec4(mix(deep, light, 0.5 + 0.5 * wave), 1.0) * vec4(1.0, 1.0, 1.0, v_color.a);
}
)";

// Returns the exit code, so main can report and leave in one statement.
int fail(const std::string& what) {
    std::fprintf(stderr, "render_demo: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string output = argc > 1 ? argv[1] : "render_demo.png";
    std::string error;
    // Declared before the textures and the tree, so it is destroyed after them; the tree's
    // services point at its font.
    std::unique_ptr<SceneShot> shot = SceneShot::open(WIDTH, HEIGHT, &error);
    if (!shot) return fail(error);
    GlBackend* backend = &shot->backend();
    // Declared first, since the next call registers what has been declared. The pond asks for it
    // by this same name.
    EffectList::declare({"etang", POND_EFFECT, {}});
    if (std::string e = backend->register_declared_effects(); !e.empty()) return fail(e);
    // A fixed time freezes the pond's waves at the same phase on every run.
    backend->set_time(1.3);
    backend->set_clear_color(rgb(20, 24, 32));

    TextureCache textures;
    TextureRef grass = textures.from_image(grass_tile());
    TextureRef tree_tex = textures.from_image(tree_picture());
    TextureRef glow = textures.from_image(radial_gradient(96, Color::white()));

    SceneTree tree;
    // Set before the villagers are built, because their name tags take a reference to the metrics
    // from the tree.
    tree.services().text_metrics = &shot->font();
    Node* world = tree.root()->add_child(std::make_unique<Node2D>("Monde"));

    // Ground: 24 x 14 tiles of grass and a path of sand.
    world->add_child(std::make_unique<Drawing>("Sol", [grass](Canvas& c) {
        // 24 x 14 tiles of 16 px make 384 x 224, the same bounds the camera is limited to.
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 24; ++x) c.draw_texture(grass, {x * 16.0, y * 16.0});
        }
        const Vec2 path[] = {{0, 120}, {80, 112}, {160, 124}, {240, 104}, {384, 112}};
        c.draw_polyline(path, rgb(214, 188, 130), 9.0);
    }));
    auto* pond = world->add_child(std::make_unique<Drawing>("Etang", [](Canvas& c) {
        const Vec2 shore[] = {{40, 24}, {100, 16}, {132, 40}, {118, 72}, {70, 80}, {44, 64}, {56, 46}};
        c.draw_polygon(shore, Color::white(), rgb(60, 96, 60), 1.5);
    }));
    pond->set_effect("etang");

    // Trees and villagers sort by their feet.
    auto* actors = world->add_child(std::make_unique<Node2D>("Acteurs"));
    // A larger y is drawn later: the villager at (214, 96) comes in front of the tree at (228,
    // 92), and the one at (236, 84) goes behind it.
    actors->set_y_sort_enabled(true);
    const Vec2 trees[] = {{200, 60}, {228, 92}, {300, 70}, {180, 150}};
    for (Vec2 at : trees) {
        auto* t = actors->add_child(std::make_unique<Sprite2D>("Arbre"));
        t->set_texture(tree_tex);
        // Lifts the picture so that the node's position, the y being sorted, lies near the foot of
        // the trunk.
        t->set_offset({0, -14});
        t->set_position(at);
    }
    const Color shirts[] = {rgb(200, 60, 60), rgb(60, 100, 200), rgb(230, 190, 60)};
    const Vec2 places[] = {{214, 96}, {236, 84}, {160, 118}};
    const char* names[] = {"Maëlle", "Éloi", "Anaïs"};
    for (int i = 0; i < 3; ++i) {
        auto* v = actors->add_child(std::make_unique<Sprite2D>(names[i]));
        v->set_texture(textures.from_image(villager(shirts[i])));
        v->set_offset({0, -10});
        v->set_position(places[i]);
        // Name tags: laid out three times larger and drawn at a third.
        std::string name = names[i];
        const TextMetrics& metrics = tree.text_metrics();
        v->add_child(std::make_unique<Drawing>("Nom", [name, &metrics](Canvas& c) {
            const double width = metrics.line_width(name, 27) / 3.0;
            c.draw_set_transform({-width / 2.0, -23}, 0.0, {1.0 / 3.0, 1.0 / 3.0});
            c.draw_string_outlined({0, 0}, name, 27, Color::white(), rgb(29, 55, 47), 3);
        }));
    }

    // Shapes: a well with its ring, a fence, a dashed marker.
    world->add_child(std::make_unique<Drawing>("Formes", [](Canvas& c) {
        c.draw_circle({290, 140}, 10, rgb(120, 120, 130));
        c.draw_circle({290, 140}, 7, rgb(30, 50, 80));
        c.draw_ring({290, 140}, 14, rgb(255, 236, 150), 1.0);
        c.draw_arc({290, 140}, 18, -2.5, -0.6, 0, rgb(255, 255, 255), 0.5);
        c.draw_rect_outline({250, 10, 60, 30}, rgb(140, 96, 60), 2.0);
        // Posts stand at x = 252, 263 and so on to 307, inside the outline that runs from 250 to
        // 310.
        for (int i = 0; i < 6; ++i) c.draw_line({252.0 + i * 11, 12}, {252.0 + i * 11, 38}, rgb(170, 120, 76), 1.0);
        c.draw_rect({140, 160, 20, 8}, rgb(160, 90, 50));
    }));

    auto* lamp = world->add_child(std::make_unique<Drawing>("Lampadaire", [](Canvas& c) {
        // Drawn around the foot of the post, which is the node's origin, so set_position below
        // says where the lamp stands.
        c.draw_rect({-1, -16, 2, 16}, rgb(50, 50, 60));
        c.draw_circle({0, -17}, 2.5, rgb(255, 230, 160));
    }));
    lamp->set_position({250, 118});
    auto* light = world->add_child(std::make_unique<PointLight2D>("Lumiere"));
    light->set_texture(glow);
    light->set_color(rgb(255, 210, 140));
    light->set_energy(1.1);
    // The lamp stands at y = 118 with its bulb 17 higher, hence 101. The light is not a child of
    // the lamp, so the two must be moved together.
    light->set_position({250, 101});

    auto* dusk = world->add_child(std::make_unique<CanvasModulate>("Crepuscule"));
    // Every channel is below 1, which darkens the scene, and blue is lowered least, which gives
    // the cold evening tone.
    dusk->set_color({0.58f, 0.54f, 0.74f});

    auto* camera = world->add_child(std::make_unique<Camera2D>("Camera"));
    // At zoom 3 the 960 x 540 window shows 320 x 180 units. Centred on (220, 100) that is x from
    // 60 to 380 and y from 10 to 190, so the limits do not shift the view.
    camera->set_zoom(3.0);
    camera->set_position({220, 100});
    camera->set_limits(0, 0, 384, 224);

    // Screen: a panel with a title, the clock and a round button.
    auto* hud = tree.root()->add_child(std::make_unique<CanvasLayer>("HUD"));
    hud->add_child(std::make_unique<Drawing>("Panneau", [](Canvas& c) {
        c.draw_rect({16, 16, 430, 78}, Color{0.12f, 0.1f, 0.08f, 0.82f});
        c.draw_rect_outline({16, 16, 430, 78}, rgb(236, 196, 110), 2.0);
        c.draw_string({30, 48}, "Talvane — démo du rendu ✓", 22, rgb(236, 237, 217));
        c.draw_string({30, 78}, "« Œuvre » à 20:30 · Nuit… ◀ ▶ →", 17, rgb(200, 190, 160));
        c.draw_circle({900, 480}, 34, rgb(60, 110, 180));
        c.draw_ring({900, 480}, 34, rgb(236, 196, 110), 4.0);
        // The text's baseline is 14 px above the bottom of the 540 px window.
        c.draw_string_outlined({872, 540 - 14}, "Sac", 16, rgb(236, 237, 217), rgb(29, 55, 47), 2);
    }));

    // The drawing functions above run only now, so whatever they captured has to live until this
    // call.
    if (std::string e = shot->capture(tree, output); !e.empty()) return fail(e);
    std::printf("render_demo: %s (%d x %d, %d draw calls)\n", output.c_str(), WIDTH, HEIGHT,
                backend->last_frame_stats().draw_calls);
    return 0;
}
