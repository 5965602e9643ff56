/*
 * Spawns skill effects in a headless scene tree and checks the draw commands they produce. The
 * fixture gives the tree a recording backend, cast() places an effect and runs one frame, and the
 * tests read the commands and points back through drawn(). Points and centres are relative to the
 * effect's own position. Fading follows frame time, so the expected opacities depend on the delta
 * handed to cast() and on the frames run afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/talvane_skill_fx.h"
#include "engine/canvas/recording_backend.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"

namespace {

// Away from the origin, so a shape drawn in tree coordinates rather than the effect's own would
// miss its expected points.
const Vec2 AT{200, 150};

void expect_point(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

class SkillFxTest : public ::testing::Test {
protected:
    void SetUp() override { tree.set_backend(&recorded); }

    // Spawns an effect and runs one frame of `delta` seconds.
    TalvaneSkillFx* cast(const char* skill, Vec2 toward, const char* class_id = "warrior", double delta = 0.1) {
        TalvaneSkillFx* fx = TalvaneSkillFx::spawn(*tree.root(), AT, skill, toward, class_id);
        runner.frame(delta);
        return fx;
    }
    // Commands share one point list, and a command names its slice by first index and count. The
    // result is a copy, so it stays usable whatever later frames draw.
    std::vector<Vec2> points_of(const TalvaneSkillFx& fx, const DrawCommand& command) const {
        const std::vector<Vec2>& all = fx.drawn().points();
        return {all.begin() + command.first_point, all.begin() + command.first_point + command.point_count};
    }

    // Declared before the runner because the runner's initializer uses it, and members are built
    // in declaration order.
    SceneTree tree;
    HeadlessRunner runner{tree};
    RecordingBackend recorded;
};

TEST_F(SkillFxTest, AConeIsAFanOfNinePointsAtTheSkillsReach) {
    TalvaneSkillFx* fx = cast("heavy_strike", {0, 2});
    EXPECT_EQ(fx->position(), AT);
    EXPECT_EQ(fx->z_index(), TalvaneSkillFx::Z);
    const std::vector<DrawCommand>& commands = fx->drawn().commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, DrawKind::polygon);
    const std::vector<Vec2> fan = points_of(*fx, commands[0]);
    // Ten points for a nine-point arc: index 0 is the caster and 1 to 9 are the arc, which puts
    // the facing at index 5.
    ASSERT_EQ(fan.size(), 10u);
    expect_point(fan[0], {0, 0}, "the fan starts at the caster");
    expect_point(fan[5], {0, 34}, "its middle lies along the facing");
    // Turning (0, 34) by one radian gives (-34 sin 1, 34 cos 1).
    expect_point(fan[9], {-34 * std::sin(1.0), 34 * std::cos(1.0)}, "its last point is turned one radian");
    // Fill opacity 0.55 times the time left over 0.4 s.
    EXPECT_NEAR(commands[0].color.a, 0.55 * 0.75, 1e-6);
    // with_alpha(1) takes the fade out, so the base colour can be compared exactly.
    EXPECT_EQ(commands[0].color.with_alpha(1), Color::hex("ffcf6a"));
}

TEST_F(SkillFxTest, CirclesAndLinesFollowTheTableRow) {
    struct Case {
        const char* skill;
        Vec2 toward;
        std::vector<DrawKind> kinds;
        Vec2 centre;
        double size;  // the circle's radius, or the line's width
    };
    // For charge, centre holds the far end of the line. Snare's circle sits 40 px ahead of the
    // caster, so facing left puts it at x = -40.
    const Case cases[] = {
        {"whirlwind", {1, 0}, {DrawKind::circle, DrawKind::arc}, {0, 0}, 42.0},
        {"snare", {-1, 0}, {DrawKind::circle, DrawKind::arc}, {-40, 0}, 48.0},
        {"charge", {0, -1}, {DrawKind::polyline}, {0, -72}, 9.0},
    };
    for (const Case& c : cases) {
        TalvaneSkillFx* fx = cast(c.skill, c.toward, "mage");
        const std::vector<DrawCommand>& commands = fx->drawn().commands();
        ASSERT_EQ(commands.size(), c.kinds.size()) << c.skill;
        for (std::size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(commands[i].kind, c.kinds[i]) << c.skill;
        if (c.kinds[0] == DrawKind::circle) {
            EXPECT_DOUBLE_EQ(commands[0].radius, c.size) << c.skill;
            expect_point(commands[0].point, c.centre, c.skill);
            EXPECT_DOUBLE_EQ(commands[1].radius, c.size) << c.skill;
            EXPECT_EQ(commands[1].segments, 32) << c.skill;
            EXPECT_DOUBLE_EQ(commands[1].width, 1.5) << c.skill;
            // 0.1 s of 0.4 s leaves 0.75, without the 0.55 fill opacity multiplied in.
            EXPECT_NEAR(commands[1].color.a, 0.75, 1e-6) << "the edge fades alone";
        } else {
            const std::vector<Vec2> line = points_of(*fx, commands[0]);
            ASSERT_EQ(line.size(), 2u);
            expect_point(line[1], c.centre, c.skill);
            EXPECT_DOUBLE_EQ(commands[0].width, c.size) << c.skill;
        }
        fx->queue_free();
    }
}

TEST_F(SkillFxTest, SkillsWithoutReachShowARingThatGrowsAsItFadesAndThenGoes) {
    TalvaneSkillFx* fx = cast("roll", {0, 0}, "archer", 0.0);
    expect_point(fx->facing(), {0, 1}, "no direction: straight down");
    ASSERT_EQ(fx->drawn().commands().size(), 1u);
    // A copy, so it has to be fetched again after a later frame to see the new radius and opacity.
    DrawCommand ring = fx->drawn().commands()[0];
    EXPECT_EQ(ring.kind, DrawKind::arc);
    expect_point(ring.point, {0, -8}, "above the caster");
    EXPECT_DOUBLE_EQ(ring.radius, 14.0);
    EXPECT_EQ(ring.color, Color::hex("b8f07a"));

    runner.frame(0.2);
    ring = fx->drawn().commands()[0];
    // Half of the 0.4 s has passed: the radius has grown from 14 by 5 and the opacity has dropped
    // to one half.
    EXPECT_NEAR(ring.radius, 19.0, 1e-9);
    EXPECT_NEAR(ring.color.a, 0.5, 1e-6);

    runner.frame(0.19);
    ASSERT_EQ(tree.root()->child_count(), 1u) << "still there just before 0.4 s";
    // 0.2 + 0.19 + 0.02 = 0.41 s, past the end of the effect. The tree has let go of the node by
    // then, so fx must not be read any more.
    runner.frame(0.02);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST_F(SkillFxTest, ShortDirectionsAimDownAndUnknownNamesFallBack) {
    // The length is about 0.071, under the 0.1 limit. The class has no colour of its own, which
    // gives white.
    TalvaneSkillFx* fx = cast("heal", {0.05, 0.05}, "druid");
    expect_point(fx->facing(), {0, 1}, "shorter than 0.1");
    EXPECT_EQ(fx->drawn().commands()[0].color.with_alpha(1), Color::white());
    expect_point(cast("heal", {0.1, 0})->facing(), {1, 0}, "0.1 long is kept");
    expect_point(cast("heal", {3, 4})->facing(), {0.6, 0.8}, "made a unit vector");

    // An unknown skill still yields an effect that can be inspected, but it draws nothing.
    EXPECT_TRUE(cast("fireball", {1, 0})->drawn().commands().empty());
    EXPECT_EQ(TalvaneSkillFx::color_of("healer"), Color::hex("fff3a6"));
}

}  // namespace
