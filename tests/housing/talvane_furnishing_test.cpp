/*
 * Places single furnishings in a housing scene and checks what their kind turns them into: a
 * collision box on the layer of their floor, a child animal, a flickering light, a tree sprite or
 * a picture the body draws itself. place() configures a body and hands it to the scene; a test
 * then queries it directly, runs frames, or lets drawn() render a pass and reads back the body's
 * commands. The brazier test also steers the process-wide night factor and the runner's clock.
 */
#include "housing/talvane_furnishing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "engine/canvas/recording_backend.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/point_light_2d.h"
#include "housing/talvane_plot.h"
#include "housing_view_fixture.h"
#include "world/talvane_critter.h"
#include "world/talvane_day_cycle.h"

namespace {

class Furnishing : public HousingView {
protected:
    // Kind, turns, floor and lit are set while the body is still owned here, so they already hold
    // when add_child() takes it over. The returned pointer does not own the body. Without another
    // position, bodies land on the same spot.
    TalvaneFurnishing* place(const std::string& kind, int turns = 0, int level = 0, bool lit = true,
                             Vec2 at = {40, 60}) {
        auto body = std::make_unique<TalvaneFurnishing>();
        body->kind = kind;
        body->turns = turns;
        body->floor_index = level;
        body->lit = lit;
        body->set_position(at);
        return actors->add_child(std::move(body));
    }
    // What the body draws, in its own space.
    std::vector<DrawCommand> drawn(TalvaneFurnishing* body) {
        // The backend must be set before the pass. Commands are then read from the body's own
        // list, so other nodes drawn in the same pass do not count, and the copy returned survives
        // later passes.
        tree.set_backend(&recorded);
        tree.draw();
        return body->drawn().commands();
    }
    RecordingBackend recorded;
};

// Odd turns swap the sides of the box. A bed covers 2 by 3 cells of 16 px, 32 by 48, and its box
// is 6 px less each way: 26 by 42, or 42 by 26 when turned.
TEST_F(Furnishing, LayerAndShapePerKind) {
    struct Row {
        std::string kind;
        int turns;
        std::optional<Vec2> box;
    };
    const Row rows[] = {
        {"cow", 0, Vec2{26, 10}},   {"cow", 1, Vec2{10, 26}},   {"cow", 2, Vec2{26, 10}},  {"cow", 3, Vec2{10, 26}},
        {"bed", 0, Vec2{26, 42}},   {"bed", 1, Vec2{42, 26}},   {"bench", 0, Vec2{26, 10}}, {"chest", 3, Vec2{10, 10}},
        {"tree", 0, Vec2{10, 10}},  {"beehive", 0, Vec2{10, 10}},
        // Walked over, or through: no shape and no layer.
        {"rug", 0, std::nullopt},   {"rug", 1, std::nullopt},   {"stairs", 0, std::nullopt},
        {"torch", 0, std::nullopt}, {"chicken", 0, std::nullopt},
    };
    for (const Row& row : rows) {
        for (int level : {0, 2}) {
            SCOPED_TRACE(row.kind + " turned " + std::to_string(row.turns) + " on level " + std::to_string(level));
            // Bodies from earlier rows stay in the scene at the same spot; the checks below look
            // at the new one alone.
            TalvaneFurnishing* body = place(row.kind, row.turns, level);
            EXPECT_EQ(body->collision_mask(), 0u);
            if (!row.box) {
                EXPECT_EQ(body->collision_layer(), 0u);
                EXPECT_TRUE(body->collision_shapes().empty());
                continue;
            }
            EXPECT_EQ(body->collision_layer(), TalvanePlot::collision_layer_for(level));
            ASSERT_EQ(body->collision_shapes().size(), 1u);
            // The box is centred on the body: an unturned cow at (40, 60) spans from (27, 55) with
            // size (26, 10).
            EXPECT_EQ(box_of(*body), Rect2(Vec2(40, 60) - *row.box / 2.0, *row.box));
        }
    }
}

TEST_F(Furnishing, AnimalsAreSeededFromTheirPlace) {
    // 7x + 13y cut toward zero: below zero too, never rounded down.
    EXPECT_EQ(TalvaneFurnishing::animal_seed({100.5, 20.25}), 966);
    // -10.5 is cut to -10, where rounding down would give -11.
    EXPECT_EQ(TalvaneFurnishing::animal_seed({-1.5, 0}), -10);
    EXPECT_EQ(TalvaneFurnishing::animal_seed({-10, -3}), -109);
    EXPECT_EQ(TalvaneFurnishing::animal_seed({-0.1, 0}), 0);
    // Converting NaN to an integer is undefined in C++, so it needs an answer of its own.
    EXPECT_EQ(TalvaneFurnishing::animal_seed({NAN, 0}), 0);

    TalvaneFurnishing* hen = place("chicken");
    TalvaneFurnishing* cow = place("cow", 1);
    ASSERT_NE(hen->animal(), nullptr);
    ASSERT_NE(cow->animal(), nullptr);
    EXPECT_EQ(hen->animal()->name(), "Animal");
    EXPECT_EQ(hen->animal()->kind, "bird");
    EXPECT_EQ(cow->animal()->kind, "cow");
    // Home is relative to the body, which itself stands at (40, 60).
    EXPECT_EQ(hen->animal()->home, Vec2(0, 6));
    EXPECT_DOUBLE_EQ(hen->animal()->radius, 5.0);
    EXPECT_EQ(place("bench")->animal(), nullptr);

    // The same animal at the same place walks the same way wherever it is built.
    TalvaneFurnishing* twin = place("chicken");
    // Both hens stand at (40, 60), for which animal_seed gives 280 + 780 = 1060, and live through
    // the same 240 frames.
    runner.run_for(4.0, 60.0);
    EXPECT_EQ(twin->animal()->position(), hen->animal()->position());
}

TEST_F(Furnishing, BrazierFlickersBrighterAtNight) {
    struct Row {
        int step;
        double night;
        double energy;
    };
    // The rows fit a base of 0.5 + 0.65 × night, swayed by 16 % over eight steps: step 2 at full
    // night gives 1.15 × 1.16 = 1.334, step 6 gives 1.15 × 0.84 = 0.966, and steps 0 and 4 leave
    // the bare base.
    const Row rows[] = {
        {0, 0.0, 0.5}, {2, 0.0, 0.58}, {6, 0.0, 0.42}, {2, 1.0, 1.334}, {6, 1.0, 0.966}, {4, 0.5, 0.825},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.step) + " at night " + std::to_string(row.night));
        EXPECT_NEAR(TalvaneFurnishing::flicker_energy(row.step, row.night), row.energy, 1e-9);
    }
    // A step lasts 110 ms and eight of them make a round, so 880 ms is step 0 again.
    EXPECT_EQ(TalvaneFurnishing::flicker_step(0), 0);
    EXPECT_EQ(TalvaneFurnishing::flicker_step(109), 0);
    EXPECT_EQ(TalvaneFurnishing::flicker_step(110), 1);
    EXPECT_EQ(TalvaneFurnishing::flicker_step(879), 7);
    EXPECT_EQ(TalvaneFurnishing::flicker_step(880), 0);

    TalvaneFurnishing* torch = place("torch");
    ASSERT_NE(torch->light(), nullptr);
    EXPECT_TRUE(torch->is_processing());
    EXPECT_TRUE(torch->light()->is_enabled());
    EXPECT_EQ(torch->light()->position(), Vec2(0, -12));
    // No frame has run yet: this is the starting energy, not a flicker value.
    EXPECT_DOUBLE_EQ(torch->light()->energy(), 0.55);
    ASSERT_NE(torch->light()->texture(), nullptr);
    EXPECT_EQ(torch->light()->texture()->width, 96);
    ASSERT_NE(torch->flames(), nullptr);
    EXPECT_TRUE(torch->flames()->is_visible());

    TalvaneDayCycle::night_factor = 1.0;
    // 225 ms falls in step 2, which lasts until 330, so the time of the frame itself cannot push
    // it into step 3.
    runner.clock().set_ticks_msec(2 * 110 + 5);
    runner.run_frames(1, 60.0);
    EXPECT_EQ(torch->animation_frame, 2);
    EXPECT_NEAR(torch->light()->energy(), 1.334, 1e-9);
    // The night factor is static and would leak into later tests. The checks above are EXPECTs, so
    // this line is reached even when they fail.
    TalvaneDayCycle::night_factor = 0.0;
}

TEST_F(Furnishing, UnlitBrazierIsAGreyedFirePit) {
    TalvaneFurnishing* torch = place("torch", 0, 1, false);
    EXPECT_FALSE(torch->is_processing());
    // Light and flames are still built for an unlit brazier, merely switched off.
    ASSERT_NE(torch->light(), nullptr);
    EXPECT_FALSE(torch->light()->is_enabled());
    EXPECT_FALSE(torch->light()->is_visible());
    ASSERT_NE(torch->flames(), nullptr);
    EXPECT_FALSE(torch->flames()->is_visible());
    const std::vector<DrawCommand> commands = drawn(torch);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].color, TalvaneFurnishing::UNLIT_TINT);
}

TEST_F(Furnishing, SpentTreeShowsItsStump) {
    TalvaneFurnishing* tree_body = place("tree");
    ASSERT_NE(tree_body->tree_sprite(), nullptr);
    EXPECT_EQ(tree_body->tree_sprite()->name(), "Arbre");
    EXPECT_TRUE(tree_body->tree_sprite()->is_visible());
    EXPECT_EQ(tree_body->tree_sprite()->offset(), Vec2(-16, -25));
    // A standing tree is shown by its sprite, so the body itself must draw nothing, or both
    // pictures would overlap.
    EXPECT_TRUE(drawn(tree_body).empty());

    tree_body->set_spent(true);
    EXPECT_FALSE(tree_body->tree_sprite()->is_visible());
    const std::vector<DrawCommand> stump = drawn(tree_body);
    ASSERT_EQ(stump.size(), 1u);
    EXPECT_EQ(tree_body->drawn().textures().at(0)->path, TalvaneFurnishing::STUMP);

    tree_body->set_spent(false);
    EXPECT_TRUE(tree_body->tree_sprite()->is_visible());
    EXPECT_TRUE(drawn(tree_body).empty());
}

TEST_F(Furnishing, PicturesStandOrTurn) {
    // A standing chest: centred across, its bottom 6 px below the body.
    const TextureRef chest = TalvaneFurnishing::picture(TalvaneFurnishing::CHEST);
    ASSERT_NE(chest, nullptr);
    std::vector<DrawCommand> commands = drawn(place("chest", 3));
    ASSERT_EQ(commands.size(), 1u);
    // Flooring keeps the left edge on a whole pixel: a width of 15 would give -7.5, hence -8.
    EXPECT_EQ(commands[0].rect.position, Vec2(std::floor(-chest->width / 2.0), 6.0 - chest->height));

    // A rug turned once is drawn under a quarter turn about the body.
    commands = drawn(place("rug", 1));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_NEAR(commands[0].transform.get_rotation(), std::numbers::pi / 2.0, 1e-9);
}

}  // namespace
