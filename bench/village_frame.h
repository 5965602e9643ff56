#pragma once

// Scenes the drawing benchmarks share, built in memory so they need no game
// data: a village frame (ground tiles, y-sorted people and houses with name
// tags, most of them off screen, a HUD) and a crowd of sprites over a few
// pictures with labels, all on screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/canvas/texture_cache.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"

namespace bench_scene {

// Plain picture of a size, a colour per index with a darker band, so each
// picture is a texture of its own.
inline std::vector<TextureRef> pictures(TextureCache& cache, int count, int width, int height) {
    std::vector<TextureRef> made;
    for (int i = 0; i < count; ++i) {
        const float hue = static_cast<float>(i) / static_cast<float>(count);
        std::optional<Image> image = Image::create(width, height, Color(hue, 1.0f - hue, 0.5f, 1.0f));
        image->fill_rect({0, height / 2, width, height / 6}, Color(0.1f, 0.1f, 0.1f, 1.0f));
        made.push_back(cache.from_image(std::move(*image)));
    }
    return made;
}

// A name over a head, drawn outlined as the game's name tags are.
class NameTag : public Node2D {
public:
    NameTag(std::string name, std::string text) : Node2D(std::move(name)), _text(std::move(text)) {}

protected:
    void _draw(Canvas& canvas) override {
        canvas.draw_string_outlined({-20.0, 0.0}, _text, 12.0, Color::white(), Color::black(), 1.0);
    }

private:
    std::string _text;
};

// The ground under the village: tiles of one atlas, one draw item per row as
// a tile layer would.
class GroundRow : public Node2D {
public:
    GroundRow(TextureRef atlas, int tiles) : Node2D("Sol"), _atlas(std::move(atlas)), _tiles(tiles) {}

protected:
    void _draw(Canvas& canvas) override {
        for (int x = 0; x < _tiles; ++x) {
            const Rect2 source{static_cast<double>((x % 4) * 16), 0.0, 16.0, 16.0};
            canvas.draw_texture_rect_region(_atlas, {x * 16.0, 0.0, 16.0, 16.0}, source);
        }
    }

private:
    TextureRef _atlas;
    int _tiles;
};

// Deterministic spread without a random engine.
inline double spread(uint32_t i, uint32_t salt, double range) {
    uint32_t h = (i + 1) * 2654435761u ^ (salt * 40503u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h % 100000u) / 100000.0 * range;
}

struct Village {
    std::vector<TextureRef> textures;
};

// A village of 3,000 x 2,000 px seen through a 1280 x 720 camera: 188 x 125
// ground tiles in rows, 400 people and 120 houses y-sorted with a name tag on
// every person, a HUD of bars, icons and texts.
inline Village build_village(SceneTree& tree, TextureCache& cache) {
    Village v;
    std::vector<TextureRef> people = pictures(cache, 8, 24, 40);
    std::vector<TextureRef> houses = pictures(cache, 4, 96, 96);
    TextureRef ground = pictures(cache, 1, 64, 16)[0];
    auto scene = std::make_unique<Node2D>("Village");
    auto* floor = scene->emplace_child<Node2D>("Terrain");
    for (int row = 0; row < 125; ++row) {
        auto* r = floor->add_child(std::make_unique<GroundRow>(ground, 188));
        r->set_position({0.0, row * 16.0});
    }
    auto* world = scene->emplace_child<Node2D>("Monde");
    world->set_y_sort_enabled(true);
    for (uint32_t i = 0; i < 120; ++i) {
        auto* house = world->emplace_child<Sprite2D>("Maison");
        house->set_texture(houses[i % houses.size()]);
        house->set_position({spread(i, 1, 3000.0), spread(i, 2, 2000.0)});
    }
    for (uint32_t i = 0; i < 400; ++i) {
        auto* person = world->emplace_child<Sprite2D>("Villageois");
        person->set_texture(people[i % people.size()]);
        person->set_position({spread(i, 3, 3000.0), spread(i, 4, 2000.0)});
        auto* tag = person->add_child(std::make_unique<NameTag>("Nom", "Villageois " + std::to_string(i)));
        tag->set_position({0.0, -28.0});
    }
    auto* camera = scene->emplace_child<Camera2D>("Camera");
    camera->set_position({1500.0, 1000.0});
    auto* hud = scene->emplace_child<CanvasLayer>("Interface");
    for (int i = 0; i < 10; ++i) {
        auto* icon = hud->emplace_child<Sprite2D>("Icone");
        icon->set_texture(people[static_cast<size_t>(i) % people.size()]);
        icon->set_position({40.0 + i * 36.0, 680.0});
        auto* label = icon->add_child(std::make_unique<NameTag>("Quantite", std::to_string(i * 7)));
        label->set_position({10.0, 18.0});
    }
    tree.set_viewport_size({1280.0, 720.0});
    tree.set_current_scene(std::move(scene));
    camera->make_current();
    v.textures = people;
    return v;
}

// 1,000 sprites over 8 pictures and 200 labels, y-sorted together, all
// inside a 1280 x 720 view.
inline void build_crowd(SceneTree& tree, TextureCache& cache) {
    std::vector<TextureRef> looks = pictures(cache, 8, 24, 40);
    auto scene = std::make_unique<Node2D>("Foule");
    scene->set_y_sort_enabled(true);
    for (uint32_t i = 0; i < 1000; ++i) {
        auto* s = scene->emplace_child<Sprite2D>("Figurant");
        s->set_texture(looks[i % looks.size()]);
        s->set_position({20.0 + spread(i, 5, 1240.0), 20.0 + spread(i, 6, 680.0)});
    }
    for (uint32_t i = 0; i < 200; ++i) {
        auto* tag = scene->add_child(std::make_unique<NameTag>("Etiquette", "Nom " + std::to_string(i)));
        tag->set_position({30.0 + spread(i, 7, 1200.0), 20.0 + spread(i, 8, 680.0)});
    }
    tree.set_viewport_size({1280.0, 720.0});
    tree.set_current_scene(std::move(scene));
}

}  // namespace bench_scene
