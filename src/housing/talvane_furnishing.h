#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/canvas/texture.h"
#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "engine/physics/static_body_2d.h"

class AnimatedSprite2D;
class PointLight2D;
class TalvaneCritter;

// One placed furniture piece in the world: a static body that blocks its own
// level when its kind blocks, and draws the piece with its few living
// details (a flickering brazier, the furnace's flames, a swaying tree, a
// wandering chicken or cow). The housing view makes one per furniture entry
// each time it configures a plot and frees it at the next rebuild, so a piece
// never changes once in the world, except whether a tree or ore rock is
// spent: a new rotation or lamp state arrives as a new body.
class TalvaneFurnishing : public StaticBody2D {
public:
    static constexpr std::string_view BED = "assets/licensed/sunnyside/furniture/bed.png";
    static constexpr std::string_view CHEST = "assets/licensed/sunnyside/hub/objects/spr_deco_chest_02_closed.png";
    static constexpr std::string_view RUG = "assets/licensed/sunnyside/furniture/rug.png";
    static constexpr std::string_view PLANT = "assets/licensed/sunnyside/furniture/plant_sunflower.png";
    static constexpr std::string_view BENCH = "assets/licensed/sunnyside/furniture/bench.png";
    static constexpr std::string_view TABLE = "assets/licensed/sunnyside/furniture/table.png";
    static constexpr std::string_view STOOL = "assets/licensed/sunnyside/furniture/stool.png";
    static constexpr std::string_view DRESSER = "assets/licensed/sunnyside/furniture/dresser.png";
    static constexpr std::string_view WARDROBE = "assets/licensed/sunnyside/furniture/wardrobe.png";
    static constexpr std::string_view FORGE = "assets/licensed/sunnyside/furniture/forge.png";
    static constexpr std::string_view FIREPIT = "assets/licensed/sunnyside/hub/objects/spr_deco_firepit.png";
    static constexpr std::string_view BEEHIVE = "assets/licensed/sunnyside/furniture/crate.png";
    static constexpr std::string_view TROUGH = "assets/licensed/sunnyside/hub/objects/spr_deco_trough.png";
    static constexpr std::string_view ORE_ROCK = "assets/licensed/sunnyside/furniture/ore_rock.png";
    static constexpr std::string_view ORE_ROCK_SPENT = "assets/licensed/sunnyside/furniture/ore_rock_spent.png";
    static constexpr std::string_view STUMP = "assets/licensed/sunnyside/hub/objects/stump.png";
    static constexpr std::string_view WOODPILE = "assets/licensed/sunnyside/hub/objects/wood.png";
    static constexpr std::string_view STOVE = "assets/licensed/sunnyside/hub/objects/spr_deco_cook_chinmney.png";
    static constexpr std::array<std::string_view, 2> JARS{"assets/licensed/sunnyside/hub/objects/spr_deco_jar_01.png",
                                                          "assets/licensed/sunnyside/hub/objects/spr_deco_jar_02.png"};
    static constexpr std::string_view TREE_STRIP = "assets/licensed/sunnyside/hub/objects/spr_deco_tree_01.png";
    static constexpr std::string_view FIRE_STRIP = "assets/licensed/sunnyside/hub/objects/spr_deco_fire_02.png";

    // The collision box is the footprint less this on every side together.
    static constexpr double INSET = 6.0;

    // Brazier light.
    static constexpr std::string_view LIGHT_COLOR = "ffd7a0";
    static constexpr double LIGHT_ENERGY = 0.55;
    static constexpr double LIGHT_LIFT = 12.0;
    static constexpr int LIGHT_SIZE = 96;
    static constexpr Color LIGHT_CENTER{1.0f, 0.85f, 0.5f, 0.7f};
    static constexpr Color LIGHT_EDGE{1.0f, 0.5f, 0.2f, 0.0f};
    static constexpr Color UNLIT_TINT{0.6f, 0.58f, 0.62f};
    // The flicker: one step per period, a whole swing over the steps.
    static constexpr int64_t FLICKER_PERIOD_MS = 110;
    static constexpr int FLICKER_STEPS = 8;

    // Trees sway through four frames cut from the left of their strip.
    static constexpr Vec2i TREE_FRAME{32, 34};
    static constexpr int TREE_FRAMES = 4;
    static constexpr double TREE_FPS = 5.0;
    static constexpr Vec2 TREE_CORNER{-16.0, -25.0};
    static constexpr int FIRE_FRAMES = 4;
    static constexpr double FIRE_FPS = 10.0;
    static constexpr Vec2 FURNACE_FLAMES{0.0, -24.0};
    static constexpr Vec2 TORCH_FLAMES{0.0, -8.0};

    // Animals wander this little around a home just below the body.
    static constexpr Vec2 ANIMAL_HOME{0.0, 6.0};
    static constexpr double ANIMAL_WANDER = 5.0;

    // Set by the creator before the body enters the world, read once then.
    std::string kind{"bench"};
    int turns = 0;
    int floor_index = 0;
    bool lit = true;
    // The last flicker step given to the light.
    int animation_frame = 0;

    TalvaneFurnishing();

    bool spent() const { return _spent; }
    // A tree shows its stump and hides its sway while spent; setting the value
    // it already has does nothing.
    void set_spent(bool value);

    // The brazier's light, its "Flammes" and "Arbre" animations and its
    // "Animal"; null where the kind has none.
    PointLight2D* light() const { return _light; }
    AnimatedSprite2D* flames() const { return _flames; }
    AnimatedSprite2D* tree_sprite() const { return _tree; }
    TalvaneCritter* animal() const { return _animal; }

    // --- Rules every peer shares ---------------------------------------------

    // The creature kind a piece shows ("bird" for a chicken, "cow"); empty for
    // every other kind.
    static std::string_view critter_kind(std::string_view kind);
    // Size of the collision box centred on the body: the rotated footprint
    // x 16 less INSET; nothing for a kind that does not block.
    static std::optional<Vec2> collision_size(std::string_view kind, int turns);
    // The layer of the level for a blocking kind, else 0.
    static uint32_t layer_for(std::string_view kind, int floor_index);
    // 7x + 13y of the body's position cut toward zero: every peer seeds the
    // same animal alike, wherever it stands (negative places included).
    static int64_t animal_seed(Vec2 position);
    // The flicker step at a time in milliseconds since the program started.
    static int flicker_step(int64_t ticks_msec);
    // The brazier's energy at a step, brighter by night (night factor 0 by
    // day, 1 at full night).
    static double flicker_energy(int step, double night_factor);
    // The light's texture: a radial gradient, made once.
    static TextureRef light_texture();
    // The picture of a piece's path, decoded once per path; null when missing.
    static TextureRef picture(std::string_view path);
    // Forgets the decoded pictures and animations (after the data changed).
    static void clear_caches();

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    void build();
    void draw_standing(Canvas& canvas, std::string_view path, double bottom, Color tint = Color::white()) const;
    void draw_turned(Canvas& canvas, std::string_view path, std::optional<Vec2> corner = std::nullopt) const;
    void draw_stairs(Canvas& canvas) const;

    bool _built = false;
    bool _spent = false;
    PointLight2D* _light = nullptr;
    AnimatedSprite2D* _flames = nullptr;
    AnimatedSprite2D* _tree = nullptr;
    TalvaneCritter* _animal = nullptr;
};
