/*
 * Builds the live parts of one furniture piece: its collision box, brazier light, flames, swaying
 * tree or wandering animal. The creator sets the public fields and the position first; entering
 * the tree then runs build once, which reads them and adds the child nodes the kind needs. After
 * that only set_spent and the brazier's flicker in _process alter the piece. Pictures, animation
 * frames and the light gradient sit in one cache shared by all pieces and emptied through
 * clear_caches.
 */
#include "housing/talvane_furnishing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>

#include "engine/canvas/image.h"
#include "engine/canvas/texture_cache.h"
#include "engine/core/det.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/point_light_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_frames.h"
#include "engine/vfs/cache_registry.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_plot.h"
#include "world/talvane_critter.h"
#include "world/talvane_day_cycle.h"

namespace {

// Pixels along one footprint cell.
constexpr double CELL = 16.0;
// The one animation name used by both the tree and the fire, so add_animation can play either
// without being told which.
constexpr const char* SWAY = "default";

struct FurnishingCache {
    TextureCache pictures;
    TextureRef light;
    std::map<std::string, std::shared_ptr<const SpriteFrames>, std::less<>> strips;
};

// Built on first use, which also registers clear_caches, once per program. The instance is
// declared first so that it exists before the registry learns of it.
FurnishingCache& cache() {
    static FurnishingCache instance;
    [[maybe_unused]] static const bool registered =
        CacheRegistry::add("furnishing", &TalvaneFurnishing::clear_caches);
    return instance;
}

// The tree's sway: fixed frames from the strip's left. Null without the strip.
std::shared_ptr<const SpriteFrames> tree_frames() {
    FurnishingCache& c = cache();
    const std::string path(TalvaneFurnishing::TREE_STRIP);
    if (const auto found = c.strips.find(path); found != c.strips.end()) return found->second;
    const TextureRef texture = TalvaneFurnishing::picture(path);
    // A missing picture is not remembered, so the next piece asks for it again.
    if (!texture) return nullptr;
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation(SWAY, TalvaneFurnishing::TREE_FPS, true);
    frames->add_strip(SWAY, texture, TalvaneFurnishing::TREE_FRAME, TalvaneFurnishing::TREE_FRAMES);
    return c.strips.emplace(path, std::move(frames)).first->second;
}

// The fire: the whole strip cut into four frames of its full height.
std::shared_ptr<const SpriteFrames> fire_frames() {
    FurnishingCache& c = cache();
    const std::string path(TalvaneFurnishing::FIRE_STRIP);
    if (const auto found = c.strips.find(path); found != c.strips.end()) return found->second;
    const TextureRef texture = TalvaneFurnishing::picture(path);
    if (!texture) return nullptr;
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation(SWAY, TalvaneFurnishing::FIRE_FPS, true);
    // Whole-number division: a strip 42 pixels wide gives frames of 10 and leaves the last 2
    // columns out.
    const Vec2i frame{texture->width / TalvaneFurnishing::FIRE_FRAMES, texture->height};
    frames->add_strip(SWAY, texture, frame, TalvaneFurnishing::FIRE_FRAMES);
    return c.strips.emplace(path, std::move(frames)).first->second;
}

// The sprite is added even without frames, just not played, so build can position and hide the
// returned node without a null check.
AnimatedSprite2D* add_animation(Node& parent, const char* name, std::shared_ptr<const SpriteFrames> frames) {
    auto sprite = std::make_unique<AnimatedSprite2D>(name);
    sprite->set_texture_nearest(true);
    if (frames) {
        sprite->set_sprite_frames(std::move(frames));
        sprite->play(SWAY);
    }
    return parent.add_child(std::move(sprite));
}

}  // namespace

TalvaneFurnishing::TalvaneFurnishing() : StaticBody2D("Meuble") {
    set_texture_nearest(true);
    set_collision_mask(0);
    // Only a lit brazier has anything to do each frame; entering turns it on.
    set_process(false);
    set_physics_process(false);
}

void TalvaneFurnishing::set_spent(bool value) {
    if (value == _spent) return;
    _spent = value;
    // Before build there is no tree sprite yet; the stored value is then applied when build
    // creates it.
    if (_tree) _tree->set_visible(!value);
    queue_redraw();
}

std::string_view TalvaneFurnishing::critter_kind(std::string_view kind) {
    if (kind == "chicken") return "bird";
    if (kind == "cow") return "cow";
    return {};
}

std::optional<Vec2> TalvaneFurnishing::collision_size(std::string_view kind, int turns) {
    const FurnitureItem* item = TalvaneFurniture::ITEMS().find(kind);
    if (!item || !item->blocking) return std::nullopt;
    // Two by one cells give 32 × 16 pixels, less 6 on each axis: 26 × 10, or 3 pixels free on
    // every side.
    return TalvaneFurniture::size_of(kind, turns).to_vec2() * CELL - Vec2{INSET, INSET};
}

uint32_t TalvaneFurnishing::layer_for(std::string_view kind, int floor_index) {
    // Turns do not matter here: only whether a box exists is asked, and that depends on the kind
    // alone.
    return collision_size(kind, 0) ? TalvanePlot::collision_layer_for(floor_index) : 0u;
}

int64_t TalvaneFurnishing::animal_seed(Vec2 position) {
    const double mixed = 7.0 * position.x + 13.0 * position.y;
    // A position beyond any island (or not finite) seeds as 0 rather than
    // overflowing the cut.
    if (!std::isfinite(mixed) || std::abs(mixed) > 9.0e18) return 0;
    return static_cast<int64_t>(std::trunc(mixed));
}

int TalvaneFurnishing::flicker_step(int64_t ticks_msec) {
    // At 1000 ms, 1000 / 110 floors to 9, and 9 modulo 8 is step 1. A full swing lasts 880 ms, and
    // braziers on the same clock flicker together.
    return static_cast<int>(det::pos_mod(det::floor_div(ticks_msec, FLICKER_PERIOD_MS), FLICKER_STEPS));
}

double TalvaneFurnishing::flicker_energy(int step, double night_factor) {
    // Eight steps of pi / 4 make one full turn, so the swing closes without a jump. It peaks at
    // 0.58 on step 2 and bottoms at 0.42 on step 6, before the night boost multiplies it.
    const double swing = 0.5 + 0.08 * det::sin(step * std::numbers::pi / 4.0);
    return swing * (1.0 + TalvaneDayCycle::LAMP_BOOST * night_factor);
}

TextureRef TalvaneFurnishing::light_texture() {
    FurnishingCache& c = cache();
    if (c.light) return c.light;
    std::optional<Image> image = Image::create(LIGHT_SIZE, LIGHT_SIZE);
    if (!image) return nullptr;
    const double half = LIGHT_SIZE / 2.0;
    for (int y = 0; y < LIGHT_SIZE; ++y) {
        for (int x = 0; x < LIGHT_SIZE; ++x) {
            // The half pixel measures from pixel centres, which keeps the gradient symmetric on an
            // even size.
            const double dx = x + 0.5 - half;
            const double dy = y + 0.5 - half;
            // A corner pixel is about 67 from the centre against a half of 48, so its ratio of 1.4
            // is capped at 1. The corners thus get the fully transparent edge colour and the
            // square outline does not show.
            const double t = std::min(std::sqrt(dx * dx + dy * dy) / half, 1.0);
            image->set_pixel(x, y, LIGHT_CENTER.lerp(LIGHT_EDGE, static_cast<float>(t)));
        }
    }
    c.light = c.pictures.from_image(std::move(*image));
    return c.light;
}

TextureRef TalvaneFurnishing::picture(std::string_view path) { return cache().pictures.load(std::string(path)); }

void TalvaneFurnishing::clear_caches() {
    // All three go together: the strips and the light hold textures of their own, so clearing only
    // the pictures would keep serving old ones.
    FurnishingCache& c = cache();
    c.pictures.clear();
    c.strips.clear();
    c.light = nullptr;
}

void TalvaneFurnishing::_enter_tree() {
    // A body taken out of the tree and put back enters again; without this flag it would get a
    // second set of children.
    if (_built) return;
    _built = true;
    build();
}

void TalvaneFurnishing::build() {
    set_collision_layer(layer_for(kind, floor_index));
    // The box exists for the same kinds that get a non-zero layer above, as both ask
    // collision_size.
    if (const std::optional<Vec2> box = collision_size(kind, turns)) {
        CollisionShape2D* shape = add_collision_shape(Shape2D::rectangle(*box));
        shape->set_name("Forme");
    }

    const bool torch = kind == "torch";
    if (torch) {
        auto glow = std::make_unique<PointLight2D>("Lumiere");
        glow->set_position({0.0, -LIGHT_LIFT});
        glow->set_color(Color::hex(LIGHT_COLOR));
        glow->set_energy(LIGHT_ENERGY);
        // The texture may be null if the image could not be created; the light node is added all
        // the same.
        glow->set_texture(light_texture());
        glow->set_enabled(lit);
        glow->set_visible(lit);
        _light = add_child(std::move(glow));
    }
    if (kind == "tree") {
        _tree = add_animation(*this, "Arbre", tree_frames());
        _tree->set_centered(false);
        // With centring off, the offset is the frame's top left corner: a 32 × 34 frame at (-16,
        // -25) is centred across the body and ends 9 pixels below its origin.
        _tree->set_offset(TREE_CORNER);
        _tree->set_visible(!_spent);
    }
    if (kind == "home_furnace" || torch) {
        _flames = add_animation(*this, "Flammes", fire_frames());
        _flames->set_position(torch ? TORCH_FLAMES : FURNACE_FLAMES);
        // A furnace burns at all times; a brazier shows flames only when lit.
        _flames->set_visible(!torch || lit);
    }
    if (const std::string_view creature = critter_kind(kind); !creature.empty()) {
        auto critter = std::make_unique<TalvaneCritter>("Animal");
        // The seed comes from the position at this moment, so the creator must place the body
        // before adding it to the tree.
        critter->setup(creature, ANIMAL_HOME, ANIMAL_WANDER, animal_seed(position()));
        _animal = add_child(std::move(critter));
    }
    // Overrides the constructor's setting for a lit brazier alone.
    set_process(torch && lit);
    queue_redraw();
}

void TalvaneFurnishing::_process(double) {
    if (!_light || !tree()) return;
    const int step = flicker_step(tree()->clock().ticks_msec());
    // The energy is written only when the step changes, so a shift in the night factor reaches the
    // light with the next step.
    if (step == animation_frame) return;
    animation_frame = step;
    _light->set_energy(flicker_energy(step, TalvaneDayCycle::night_factor));
}
