/*
 * Checks the six-element row that carries an enemy over the network: index, position, health,
 * state, timer and telegraph. network_state writes the row from a simulated enemy, and
 * apply_network_state reads it into one marked as a replica, which then shows what it was told
 * without deciding anything. Numbers out of range are brought within limits, but a row of the
 * wrong length or with a wrong type inside is refused whole. The replica flag is set before a row
 * is applied.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "combat/talvane_enemy.h"
#include "enemy_world.h"

namespace {

using State = TalvaneEnemy::State;

const Vec2 HOME{200.0, 100.0};

// Takes Values instead of plain numbers, so that a test can put a wrong type in one element and
// leave the others valid.
Value row(Value net_id, Value position, Value health, Value state, Value timer, Value telegraph) {
    return Value::array({net_id, position, health, state, timer, telegraph});
}

Value point(double x, double y) { return Value::array({x, y}); }

TEST(EnemyNetwork, RowDescribesTheEnemyNow) {
    EnemyWorld world;
    TalvaneEnemy* slime = world.add_enemy("slime", HOME);
    slime->net_id = 3;
    world.set_targets({{std::string("local"), HOME + Vec2{12, 5}}});
    world.steps(2);
    ASSERT_EQ(slime->state(), State::WINDUP);
    // The prey is 13 px away, so the second step has just begun the wind-up. The blow takes health
    // to 25 but does not interrupt it: the row still says state 2 with the full 0.7 s.
    slime->take_damage(5, std::string("local"));
    EXPECT_EQ(slime->network_state(), row(3, point(200, 100), 25, 2, 0.7, point(212, 105)));
}

TEST(EnemyNetwork, ReplicaTakesTheLimitedRowAndJumpsWhenDeadOrFar) {
    EnemyWorld world;
    TalvaneEnemy* slime = world.add_enemy("slime", HOME);
    slime->net_id = 3;
    slime->network_replica = true;

    // Health is cut to the maximum of 30 and state 9 to the last one, dead. No sound comes from
    // this row, as the sounds checked further down show: they follow a fall in health, not the
    // state.
    slime->apply_network_state(row(3, point(100, 50), 999, 9, 0.0, point(0, 0)));
    EXPECT_EQ(slime->health(), 30);
    EXPECT_EQ(slime->state(), State::DEAD);
    EXPECT_EQ(slime->position(), (Vec2{100, 50}));
    EXPECT_EQ(slime->replica_position(), (Vec2{100, 50}));

    // Five elements: nothing changes.
    const Value before = slime->network_state();
    slime->apply_network_state(Value::array({3, point(0, 0), 1, 0, 0.0}));
    EXPECT_EQ(slime->network_state(), before);

    // A drop in health shows like a blow; a negative timer and state are lifted to 0.
    slime->apply_network_state(row(3, point(100, 50), 21.9, -4, -1.5, point(7, 8)));
    // The fraction is dropped, so 21.9 counts as 21 and the number shown is 30 - 21 = 9.
    EXPECT_EQ(slime->health(), 21);
    EXPECT_EQ(slime->state(), State::IDLE);
    EXPECT_EQ(slime->timer(), 0.0);
    EXPECT_EQ(slime->telegraph(), (Vec2{7, 8}));
    EXPECT_DOUBLE_EQ(slime->flash(), 0.18);
    EXPECT_EQ(world.numbers, (std::vector<int64_t>{9}));
    EXPECT_EQ(world.sounds, (std::vector<SoundPlayed>{{"hit", {100, 50}}}));
    slime->apply_network_state(row(3, point(100, 50), 0, 5, 20.0, point(0, 0)));
    EXPECT_EQ(world.sounds.back().name, "defeat");
    // Rising health (a respawn) is quiet.
    slime->apply_network_state(row(3, point(100, 50), 30, 0, 0.0, point(0, 0)));
    // The 21 comes from the fall to 0; the climb back to 30 adds nothing.
    EXPECT_EQ(world.numbers, (std::vector<int64_t>{9, 21}));
}

TEST(EnemyNetwork, ReplicaGlidesTowardNearPositionsAndJumpsToFarOnes) {
    struct Case {
        double gap;
        double after_apply;  // distance left before any step
    };
    // A gap of 40 px is left for the steps to close, while 61 is beyond the limit and is closed at
    // once.
    for (const Case& c : {Case{40.0, 40.0}, Case{61.0, 0.0}}) {
        SCOPED_TRACE(c.gap);
        EnemyWorld world;
        TalvaneEnemy* slime = world.add_enemy("slime", HOME);
        slime->network_replica = true;
        const Vec2 reported = HOME + Vec2{c.gap, 0};
        slime->apply_network_state(row(0, point(reported.x, reported.y), 30, 1, 0.0, point(0, 0)));
        EXPECT_NEAR(slime->position().distance_to(reported), c.after_apply, 1e-9);
        world.steps(1);
        // A step multiplies the gap by exp(-18 / 60), about 0.74, so 40 px becomes 29.6. Shrinking
        // by a factor brings the replica closer without overshooting.
        EXPECT_NEAR(slime->position().distance_to(reported), c.after_apply * std::exp(-18.0 / 60.0), 1e-9);
        // A replica is shown, never simulated: the stepper moved nothing else.
        EXPECT_EQ(slime->state(), State::CHASE);
    }
}

TEST(EnemyNetwork, HostileRowsChangeNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The valid parts of a row differ from the slime's present state, starting with this point far
    // from home. A row applied piece by piece before its flaw was found would therefore show. A
    // fractional index is refused, although a fractional health is merely cut.
    const Value good_point = point(100, 50);
    const std::vector<std::pair<const char*, Value>> rows = {
        {"not a list", Value::object({{"0", 3}})},
        {"seven elements", Value::array({3, good_point, 30, 0, 0.0, good_point, 1})},
        {"index a fraction", row(1.5, good_point, 10, 1, 0.0, good_point)},
        {"index a text", row("3", good_point, 10, 1, 0.0, good_point)},
        {"index a boolean", row(true, good_point, 10, 1, 0.0, good_point)},
        {"index negative", row(-1, good_point, 10, 1, 0.0, good_point)},
        {"position of one number", row(3, Value::array({100}), 10, 1, 0.0, good_point)},
        {"position of texts", row(3, Value::array({"100", "50"}), 10, 1, 0.0, good_point)},
        {"position infinite", row(3, point(inf, 50), 10, 1, 0.0, good_point)},
        {"health a text", row(3, good_point, "10", 1, 0.0, good_point)},
        {"health a boolean", row(3, good_point, false, 1, 0.0, good_point)},
        {"health not a number", row(3, good_point, nan, 1, 0.0, good_point)},
        {"state null", row(3, good_point, 10, nullptr, 0.0, good_point)},
        {"state a list", row(3, good_point, 10, Value::array({1}), 0.0, good_point)},
        {"timer infinite", row(3, good_point, 10, 1, inf, good_point)},
        {"timer a text", row(3, good_point, 10, 1, "0", good_point)},
        {"telegraph an object", row(3, good_point, 10, 1, 0.0, Value::object())},
        {"telegraph not a number", row(3, good_point, 10, 1, 0.0, point(nan, 0))},
    };
    for (const auto& [what, data] : rows) {
        SCOPED_TRACE(what);
        EnemyWorld world;
        TalvaneEnemy* slime = world.add_enemy("slime", HOME);
        slime->network_replica = true;
        const Value before = slime->network_state();
        slime->apply_network_state(data);
        EXPECT_EQ(slime->network_state(), before);
        // Checked apart from the row, because the position a replica glides toward can change
        // before its body moves.
        EXPECT_EQ(slime->replica_position(), HOME);
        EXPECT_TRUE(world.sounds.empty());
    }
}

}  // namespace
