/*
 * Runs one thing of the world that can be harvested, opened or worked at. Strikes and chest
 * openings start a countdown in regrow_remaining, the frame step runs it down, and both
 * availability and the pictures follow from whether it is above zero. The state works without
 * pictures: the frame step keeps trying to load them until the node may draw, and the visual
 * helpers skip sprites that do not exist yet. The kind must be set before the node enters the
 * tree, and the tree sheet before the pictures load.
 */
#include "world/prototype_resource.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include <fmt/printf.h>

#include "engine/canvas/canvas_backend.h"
#include "engine/canvas/texture_cache.h"
#include "engine/core/det.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/shape_2d.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"
#include "engine/scene/sprite_frames.h"
#include "engine/vfs/cache_registry.h"
#include "world/talvane_hub_layout.h"
#include "world/talvane_wild.h"

namespace {

using Kind = PrototypeResource::Kind;

// Summed frame times land a hair off zero (24 s is not 1440 sixtieths
// exactly in binary); a regrowth this close to its end has ended.
constexpr double TIME_EPSILON = 1e-9;

constexpr const char* TREE_PROMPT = "Couper du bois  ·  %d / 3";
constexpr const char* ORE_PROMPT = "Miner du fer  ·  %d / 3";

constexpr double TREE_FPS = 5.0;
constexpr double FLAME_FPS = 10.0;
constexpr const char* ANIMATION = "default";
// The main picture's bottom edge sits this far below the origin; a tree's 3 px.
constexpr double MAIN_DROP = 2.0;
constexpr double TREE_DROP = 3.0;
constexpr double SHAKE_AMPLITUDE = 2.0;
// A full shake of 0.23 s covers 65 x 0.23 = 14.95 radians, a little over two swings.
constexpr double SHAKE_RATE = 65.0;  // radians per second of shake left

constexpr Vec2 RING_CENTRE{0.0, -2.0};
constexpr double RING_RADIUS = 14.0;
constexpr double RING_WIDTH = 1.2;
constexpr int RING_SEGMENTS = 32;
constexpr Vec2 SPARKLES[] = {{-7, -10}, {-5, -12}, {4, -7}, {6, -9}};
constexpr Vec2 SPARKLE_SIZE{2.0, 2.0};

// Shared by all nodes, so a sheet is cut once however many trees use it.
struct ResourcePictures {
    TextureCache textures;
    // "tree:<sheet>", "kitchen" or "furnace": only names of this file, so
    // the map never grows past a handful of entries.
    std::map<std::string, std::shared_ptr<const SpriteFrames>, std::less<>> animations;
};

ResourcePictures& pictures() {
    static ResourcePictures instance;
    // The static makes the registration happen once, on the first use of the pictures.
    [[maybe_unused]] static const bool registered = CacheRegistry::add("resources", &PrototypeResource::clear_caches);
    return instance;
}

std::string object_path(std::string_view name) {
    return std::string(PrototypeResource::OBJECTS) + std::string(name) + ".png";
}

std::string furniture_path(std::string_view name) {
    return std::string(PrototypeResource::FURNITURE) + std::string(name) + ".png";
}

TextureRef texture(const std::string& path) { return pictures().textures.load(path); }

// A looping animation cut from one strip, made once per key.
std::shared_ptr<const SpriteFrames> strip_frames(const std::string& key, const std::string& path, double fps,
                                                 Vec2i frame_size, int frames) {
    ResourcePictures& p = pictures();
    // The key alone decides a hit, so one key must stand for one path, speed and cut; otherwise
    // the first caller's frames come back.
    if (auto found = p.animations.find(key); found != p.animations.end()) return found->second;
    auto made = std::make_shared<SpriteFrames>();
    made->add_animation(ANIMATION, fps, true);
    made->add_strip(ANIMATION, texture(path), frame_size, frames);
    return p.animations.emplace(key, std::move(made)).first->second;
}

// The fire strip cut into equal frames across its width: a fixed count, or
// one frame per 8 px of width (at least one) when the count is 0.
std::shared_ptr<const SpriteFrames> flame_frames(const std::string& key, int count) {
    const std::string path = object_path("spr_deco_fire_02");
    const TextureRef strip = texture(path);
    // A strip that did not load has no width to divide, so the key gets an animation of zero
    // frames.
    if (!strip) return strip_frames(key, path, FLAME_FPS, {}, 0);
    // A 64 px strip gives 8 frames; one narrower than 8 px still gives 1, which also keeps the
    // division below from dividing by zero.
    if (count <= 0) count = std::max(1, strip->width / 8);
    return strip_frames(key, path, FLAME_FPS, {strip->width / count, strip->height}, count);
}

}  // namespace

const PrototypeResource::KindRow& PrototypeResource::row(Kind kind) {
    // The kind's number is the index, so KINDS must stay in the order of the enum. A number
    // outside the table, including a negative one that wraps to a huge size_t, gets the first row.
    const auto index = static_cast<size_t>(kind);
    return index < KINDS.size() ? KINDS[index] : KINDS.front();
}

PrototypeResource::PrototypeResource() : StaticBody2D("Resource") {
    set_collision_layer(1);
    set_collision_mask(1);
    add_to_group(GROUP);
    // The kind is still the default here, so this is a tree's box; _enter_tree puts in the right
    // size and the lift stays.
    _body = add_collision_shape(Shape2D::rectangle(row(kind).box), {0.0, -BOX_LIFT});
}

void PrototypeResource::clear_caches() {
    // Only the shared caches are emptied. A node that has loaded its pictures keeps its own
    // references and does not load again.
    pictures().textures.clear();
    pictures().animations.clear();
}

bool PrototypeResource::available() const {
    switch (kind) {
        case Kind::TREE:
        case Kind::ORE:
        // The field can be set from outside, so a negative value counts as standing too.
        case Kind::CHEST: return regrow_remaining <= 0.0;
        default: return true;
    }
}

std::string PrototypeResource::harvest_item() const { return kind == Kind::ORE ? "iron_ore" : "wood"; }

std::string PrototypeResource::station_id() const { return std::string(row(kind).station); }

std::string PrototypeResource::prompt() const {
    switch (kind) {
        // fmt formats by the argument's real type, so %d also takes the 64-bit count.
        case Kind::TREE: return fmt::sprintf(TREE_PROMPT, hits);
        case Kind::ORE: return fmt::sprintf(ORE_PROMPT, hits);
        case Kind::WORKBENCH: return "Ouvrir la scierie";
        case Kind::FURNACE: return "Ouvrir la fonderie";
        case Kind::KITCHEN: return "Cuisiner";
        case Kind::APOTHECARY: return "Préparer un baume";
        case Kind::CHEST: return available() ? "Ouvrir le coffre" : "Coffre vide";
        case Kind::SIGN: return "Lire le panneau";
    }
    return {};
}

bool PrototypeResource::strike() {
    if (network_replica || !is_harvestable() || !available()) return false;
    ++hits;
    shake_remaining = SHAKE_TIME;
    // The first two hits end here, leaving the node available. The third goes on to start the
    // regrowth, and hits stays at 3 until that ends.
    if (hits < STRIKES) {
        state_changed.emit();
        return false;
    }
    regrow_remaining = kind == Kind::ORE ? ORE_REGROW : TREE_REGROW;
    refresh_visual();
    state_changed.emit();
    return true;
}

bool PrototypeResource::open_chest() {
    if (network_replica || kind != Kind::CHEST || !available()) return false;
    regrow_remaining = TalvaneWild::CHEST_LOCKED;
    refresh_visual();
    state_changed.emit();
    return true;
}

void PrototypeResource::reset_state() {
    hits = 0;
    regrow_remaining = 0.0;
    shake_remaining = 0.0;
    refresh_visual();
    // With the shake time at zero this puts the sprites back at x = 0, without waiting for the
    // next frame.
    shake_pictures();
}

Value PrototypeResource::network_state() const { return Value::array({net_id, hits, regrow_remaining}); }

bool PrototypeResource::apply_network_state(const Value& state) {
    if (!state.is_array() || state.size() != 3) return false;
    const std::optional<int64_t> new_hits = num::whole(state[1], 0, STRIKES);
    const std::optional<double> regrow = num::finite(state[2]);
    // All checks come before the first write, so a refused tuple leaves the node as it was. One
    // upper bound serves every kind.
    if (!new_hits || !regrow || *regrow < 0.0 || *regrow > TalvaneWild::CHEST_LOCKED) return false;
    // Compared before hits is overwritten. Any difference shakes the node, including the drop from
    // 3 to 0 once it has regrown.
    if (*new_hits != hits) shake_remaining = SHAKE_TIME;
    hits = *new_hits;
    regrow_remaining = *regrow;
    refresh_visual();
    return true;
}

void PrototypeResource::_enter_tree() {
    // A kind changed later keeps this box until the node enters a tree again.
    _body->set_shape(Shape2D::rectangle(row(kind).box));
}

void PrototypeResource::_process(double delta) {
    // A negative delta would lengthen the regrowth, and NaN would fail the comparison with
    // TIME_EPSILON and end it at once; both count as no time passing.
    if (!std::isfinite(delta) || delta < 0.0) delta = 0.0;
    load_pictures();
    // A replica does not count down: its regrowth changes when a tuple is applied.
    if (regrow_remaining > 0.0 && !network_replica) {
        const double left = regrow_remaining - delta;
        // The remainder is set to exactly 0.0, which makes the equality test below reliable and
        // lets the end be signalled just once.
        regrow_remaining = left > TIME_EPSILON ? left : 0.0;
        if (regrow_remaining == 0.0) {
            hits = 0;
            refresh_visual();
            state_changed.emit();
        }
    }
    // The shake is only a visual effect, so it runs down on replicas as well.
    shake_remaining = std::max(0.0, shake_remaining - delta);
    shake_pictures();
    queue_redraw();
}

void PrototypeResource::_draw(Canvas& canvas) {
    // A spent node shows neither the selection ring nor the ore's sparkles.
    if (!available()) return;
    if (selected) canvas.draw_ring(RING_CENTRE, RING_RADIUS, Color::hex("ffe0a1"), RING_WIDTH, RING_SEGMENTS);
    if (kind == Kind::ORE) {
        for (Vec2 corner : SPARKLES) canvas.draw_rect({corner, SPARKLE_SIZE}, Color::hex("c5dce9"));
    }
}

std::string PrototypeResource::tree_sheet() const {
    // A stray name from the map data never becomes a file name.
    return TalvaneHubLayout::ORIGINS().contains(hub_tree) ? hub_tree : std::string(TalvaneWild::TREE_SHEETS[0]);
}

Sprite2D* PrototypeResource::add_picture(std::string_view path, Vec2 at) {
    auto picture = std::make_unique<Sprite2D>("Extra");
    picture->set_texture_nearest(true);
    picture->set_texture(texture(std::string(path)));
    picture->set_position(at);
    // The node owns the sprite from here on; the returned pointer is only a view of it.
    return add_child(std::move(picture));
}

void PrototypeResource::add_extras() {
    switch (kind) {
        case Kind::TREE: {
            const std::string sheet = tree_sheet();
            // Dereferenced unchecked: tree_sheet returns a key of this table or the first tree
            // sheet, which must therefore be in the table too.
            const HubSprite& sprite = *TalvaneHubLayout::ORIGINS().find(sheet);
            auto tree = std::make_unique<AnimatedSprite2D>("Tree");
            tree->set_texture_nearest(true);
            tree->set_sprite_frames(
                strip_frames("tree:" + sheet, object_path(sheet), TREE_FPS, sprite.frame_size, sprite.frames));
            tree->set_centered(false);
            // Not centred, so the offset is the top-left corner: a 32 x 40 frame starts at (-16,
            // -37), centred across the origin with its bottom edge at y = 3.
            tree->set_offset({-sprite.frame_size.x / 2.0, TREE_DROP - sprite.frame_size.y});
            tree->play(ANIMATION);
            // Neighbouring trees sway out of step: the first frame follows the x.
            const double x = position().x;
            // At x = 37.8 with 4 frames, 37 leaves a remainder of 1, so the tree starts on frame
            // 1. A position that is not finite starts on frame 0.
            const double start = std::isfinite(x) ? det::pos_mod(std::trunc(x), static_cast<double>(sprite.frames)) : 0;
            tree->set_frame(static_cast<int>(start));
            _tree = add_child(std::move(tree));
            break;
        }
        case Kind::KITCHEN: {
            auto flames = std::make_unique<AnimatedSprite2D>("Flames");
            flames->set_texture_nearest(true);
            flames->set_sprite_frames(flame_frames("kitchen", 4));
            flames->set_position({0.0, -6.0});
            flames->set_scale({0.7, 0.7});
            flames->play(ANIMATION);
            add_child(std::move(flames));
            add_picture(object_path("spr_deco_plate_food"), {11.0, -3.0});
            break;
        }
        case Kind::APOTHECARY:
            add_picture(object_path("spr_deco_jar_02"), {-9.0, -6.0});
            add_picture(object_path("spr_deco_bucket"), {10.0, -5.0});
            break;
        case Kind::FURNACE: {
            auto flames = std::make_unique<AnimatedSprite2D>("Flames");
            flames->set_texture_nearest(true);
            flames->set_sprite_frames(flame_frames("furnace", 0));
            flames->set_position({0.0, -12.0});
            flames->play(ANIMATION);
            add_child(std::move(flames));
            break;
        }
        default: break;
    }
}

void PrototypeResource::load_pictures() {
    // Called on every frame step, so a node that is not ready yet simply tries again on the next
    // one.
    if (_pictures_loaded || !hub || !is_inside_tree()) return;
    // A tree that draws nothing (the dedicated server) never decodes a picture.
    const CanvasBackend* backend = tree()->backend();
    if (!backend || !backend->wants_frames()) return;
    // Set before the loading, so a picture that fails to load is not asked for again each frame.
    _pictures_loaded = true;

    switch (kind) {
        case Kind::TREE: _whole_picture = texture(object_path("stump")); break;
        case Kind::ORE:
            _whole_picture = texture(furniture_path("ore_rock"));
            _spent_picture = texture(furniture_path("ore_rock_spent"));
            break;
        case Kind::CHEST:
            _whole_picture = texture(object_path("spr_deco_chest_02_closed"));
            _spent_picture = texture(object_path("spr_deco_chest_01_open"));
            break;
        case Kind::KITCHEN: _whole_picture = texture(object_path("spr_deco_cook_chinmney")); break;
        case Kind::APOTHECARY: _whole_picture = texture(object_path("spr_deco_jar_01")); break;
        case Kind::WORKBENCH: _whole_picture = texture(object_path("wood")); break;
        case Kind::FURNACE: _whole_picture = texture(object_path("spr_deco_campfire")); break;
        case Kind::SIGN: _whole_picture = texture(furniture_path("sign")); break;
    }
    // The extras first: the main picture draws over them.
    add_extras();
    auto main = std::make_unique<Sprite2D>("Main");
    main->set_texture_nearest(true);
    _main = add_child(std::move(main));
    // Changes made before _main existed had no visible effect. These two calls catch up, so a tree
    // felled earlier first appears as a stump.
    refresh_visual();
    shake_pictures();
}

void PrototypeResource::place_main(const TextureRef& picture) {
    if (_main->texture() == picture) return;
    _main->set_texture(picture);
    // The offset moves the picture's centre: at 16 px high it is 2 - 8 = -6, so the picture spans
    // y = -14 to 2. It is worked out per picture because the whole and spent looks may differ in
    // height.
    if (picture) _main->set_offset({0.0, MAIN_DROP - picture->height / 2.0});
}

void PrototypeResource::refresh_visual() {
    if (!_main) return;
    // Taken from the countdown and not from hits, so a node with one or two strikes still looks
    // whole.
    const bool spent = regrow_remaining > 0.0;
    switch (kind) {
        case Kind::TREE:
            // The stump shows while the tree regrows.
            place_main(_whole_picture);
            _main->set_visible(spent);
            if (_tree) _tree->set_visible(!spent);
            break;
        case Kind::ORE:
        case Kind::CHEST: place_main(spent ? _spent_picture : _whole_picture); break;
        default: place_main(_whole_picture); break;
    }
    // The ring and sparkles depend on availability too, so they are redrawn along with the sprite
    // change.
    queue_redraw();
}

void PrototypeResource::shake_pictures() {
    // The time left drives the sine, so the offset runs smoothly into 0 as the shake ends. A fresh
    // shake starts at 2 x sin(14.95), about 1.4 px.
    const double x = shake_remaining > 0.0 ? SHAKE_AMPLITUDE * std::sin(SHAKE_RATE * shake_remaining) : 0.0;
    // Only the sprites move; the collision body stays in place.
    if (_main) _main->set_position({x, 0.0});
    if (_tree) _tree->set_position({x, 0.0});
}
