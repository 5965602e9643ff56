/*
 * Drives TalvaneEnemy nodes through an EnemyWorld at 60 steps a second and checks their decisions,
 * speeds, health and timers. A test sets the targets an enemy can see, runs some steps, then reads
 * the enemy's state and what the world collected: hits in the stepper, damage numbers and sounds.
 * The usual path is idle, chase, wind-up, strike and recovery, with a walk home when the prey is
 * lost. Targets stay in force until set again, while take_damage acts at once between steps, so
 * the order of these calls decides which step reacts to them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "combat/talvane_enemy.h"
#include "engine/physics/static_body_2d.h"
#include "enemy_world.h"

namespace {

using State = TalvaneEnemy::State;
using Key = TalvaneEnemy::Key;
using Hit = TalvaneEnemy::Hit;

const Vec2 HOME{200.0, 100.0};
const Key LOCAL = std::string("local");

constexpr double STEP = 1.0 / 60.0;

TEST(EnemyBehaviour, IdleTakesTheNearestPreyInReachAndInsideTheLeash) {
    struct Case {
        const char* what;
        Vec2 enemy;  // from home
        std::vector<TalvaneEnemy::Target> targets;
        std::optional<Key> taken;
    };
    // The cases sit on both sides of two limits. The reach leaves out its end (71 px is taken, 72
    // is not), while the leash of 130 px includes it. The leash runs from home to the prey, not
    // from the enemy: standing 60 px out, the slime has prey at 131 only 71 px away and still
    // ignores it.
    const std::vector<Case> cases = {
        {"71 px away", {}, {{LOCAL, HOME + Vec2{71, 0}}}, LOCAL},
        {"72 px away", {}, {{LOCAL, HOME + Vec2{72, 0}}}, std::nullopt},
        {"71 px away, 131 px from home", {60, 0}, {{LOCAL, HOME + Vec2{131, 0}}}, std::nullopt},
        {"71 px away, 130 px from home", {59, 0}, {{LOCAL, HOME + Vec2{130, 0}}}, LOCAL},
        {"equal distances: the first listed", {}, {{Key(int64_t{4}), HOME + Vec2{-50, 0}}, {LOCAL, HOME + Vec2{0, 50}}},
         Key(int64_t{4})},
        {"a nearer one listed later", {}, {{Key(int64_t{4}), HOME + Vec2{60, 0}}, {LOCAL, HOME + Vec2{0, -40}}}, LOCAL},
        {"nobody", {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyWorld world;
        TalvaneEnemy* slime = world.add_enemy("slime", HOME, c.enemy);
        world.set_targets(c.targets);
        world.steps(1);
        EXPECT_EQ(slime->target_key(), c.taken);
        EXPECT_EQ(slime->state(), c.taken ? State::CHASE : State::IDLE);
        // Noticing costs the step: it starts walking on the next one.
        EXPECT_EQ(slime->position(), HOME + c.enemy);
    }
}

TEST(EnemyBehaviour, PreyPastTheLeashSendsItHomeHealedAndDeafUntilHit) {
    EnemyWorld world;
    TalvaneEnemy* slime = world.add_enemy("slime", HOME);
    world.set_targets({{LOCAL, HOME + Vec2{60, 0}}});
    // This step is spent on noticing, so the 30 below are walking steps: 30 * 34 / 60 = 17 px,
    // which leaves the prey 43 px off and still too far to strike.
    world.steps(1);
    EXPECT_FALSE(slime->take_damage(10, LOCAL));
    world.steps(30);
    ASSERT_EQ(slime->state(), State::CHASE);
    EXPECT_NEAR(slime->position().x, HOME.x + 30 * 34.0 / 60.0, 1e-9);
    EXPECT_EQ(slime->health(), 20);

    // One pixel past the leash is enough. The step that gives up the chase also drops the target
    // and refills health from 20 to 30, without waiting for the enemy to reach home.
    world.set_targets({{LOCAL, HOME + Vec2{131, 0}}});
    world.steps(1);
    EXPECT_EQ(slime->state(), State::RETURN);
    EXPECT_EQ(slime->target_key(), std::nullopt);
    EXPECT_EQ(slime->health(), 30);

    // Right beside it on the way home, inside its aggro and its leash.
    const double before = slime->position().x;
    world.set_targets({{LOCAL, slime->position() + Vec2{5, 0}}});
    world.steps(5);
    EXPECT_EQ(slime->state(), State::RETURN);
    EXPECT_TRUE(world.stepper->hits.empty());
    EXPECT_NEAR(slime->position().x, before - 5 * 52.0 / 60.0, 1e-9);

    // A blow turns it on whoever struck, here a player it cannot see.
    EXPECT_FALSE(slime->take_damage(1, Key(int64_t{9})));
    EXPECT_EQ(slime->state(), State::CHASE);
    EXPECT_EQ(slime->target_key(), Key(int64_t{9}));
    // Player 9 is not among the targets, so the first step after the blow finds no prey, turns
    // back and restores the lost point.
    world.steps(1);
    EXPECT_EQ(slime->state(), State::RETURN);
    EXPECT_EQ(slime->health(), 30);

    world.set_targets({});
    // At most 12.7 px are left, about 15 steps at 52 px a second. The spare steps show that it
    // stays idle, and the exact comparison needs arrival to put it on home itself, not merely near
    // it.
    world.steps(40);
    EXPECT_EQ(slime->state(), State::IDLE);
    EXPECT_EQ(slime->position(), HOME);
}

TEST(EnemyBehaviour, WindupStrikesEveryoneInTheCircleWhenItEnds) {
    EnemyWorld world;
    TalvaneEnemy* slime = world.add_enemy("slime", HOME);
    const Vec2 circle = HOME + Vec2{20, 0};
    world.set_targets({{LOCAL, circle}});
    // The first step notices; the second starts the wind-up, since prey 20 px away is already
    // close enough, so the slime does not walk at all.
    world.steps(2);
    ASSERT_EQ(slime->state(), State::WINDUP);
    EXPECT_EQ(slime->telegraph(), circle);
    EXPECT_EQ(slime->position(), HOME);

    // The circle stays where it was marked; the chased player steps out of it.
    world.set_targets({{LOCAL, circle + Vec2{17.5, 0}},
                       {Key(int64_t{2}), circle + Vec2{0, 17}},
                       {Key(int64_t{3}), circle + Vec2{-17, 0}}});
    // 0.7 s is 42 steps, so after 41 the strike must not have fallen yet.
    world.steps(41);
    EXPECT_EQ(slime->state(), State::WINDUP);
    EXPECT_TRUE(world.stepper->hits.empty());
    world.steps(1);  // 0.7 s after the wind-up began
    // The strike reaches 17 px, edge included: both players at 17 lose 8 and the one at 17.5 is
    // spared. Positions are read when the wind-up ends, as the two who are hit were not there when
    // it began.
    EXPECT_EQ(world.stepper->hits, (std::vector<Hit>{{Key(int64_t{2}), 8}, {Key(int64_t{3}), 8}}));
    EXPECT_EQ(slime->state(), State::RECOVER);
    EXPECT_DOUBLE_EQ(slime->timer(), 1.0);

    world.steps(59);
    EXPECT_EQ(slime->state(), State::RECOVER);
    world.steps(1);
    EXPECT_EQ(slime->state(), State::CHASE);
    // A missed strike does not cost it the target, which is kept through the recovery.
    EXPECT_EQ(slime->target_key(), LOCAL);

    // Struck again and recovering while its prey goes indoors: idle, no target.
    world.set_targets({{LOCAL, slime->position() + Vec2{10, 0}}});
    // One step starts the next wind-up and 42 run it out. The single hit expected below also means
    // that the stepper's list no longer holds the two from the earlier strike.
    world.steps(1 + 42);
    ASSERT_EQ(slime->state(), State::RECOVER);
    EXPECT_EQ(world.stepper->hits, (std::vector<Hit>{{LOCAL, 8}}));
    world.set_targets({});
    world.steps(60);
    EXPECT_EQ(slime->state(), State::IDLE);
    EXPECT_EQ(slime->target_key(), std::nullopt);
}

TEST(EnemyBehaviour, SlowHalvesTheChaseButNeverTheWalkHome) {
    EnemyWorld world;
    TalvaneEnemy* slime = world.add_enemy("slime", HOME);
    world.set_targets({{LOCAL, HOME + Vec2{70, 0}}});
    world.steps(1);
    slime->slow_time = 0.5;
    world.steps(30);  // the slow runs out on the 30th step, which walks at full speed
    // 29 steps at 17 px a second and one at 34 make 8.78 px. The slow time must therefore be
    // counted down before the step moves, and it ends at exactly zero instead of slipping below.
    EXPECT_NEAR(slime->position().x, HOME.x + 29 * 17.0 / 60.0 + 34.0 / 60.0, 1e-9);
    EXPECT_EQ(slime->slow_time, 0.0);

    world.set_targets({{LOCAL, HOME + Vec2{131, 0}}});
    world.steps(1);
    ASSERT_EQ(slime->state(), State::RETURN);
    // Long enough to cover the next step, which still walks the full 52 / 60 = 0.87 px.
    slime->slow_time = 5.0;
    const double before = slime->position().x;
    world.steps(1);
    EXPECT_NEAR(slime->position().x, before - 52.0 / 60.0, 1e-9);
}

TEST(EnemyBehaviour, ReturningEnemyShovedPastTwiceItsLeashIsPutHome) {
    struct Case {
        double shoved_to;
        State after;
    };
    // Twice the 130 px leash is 260. From 300 the enemy is put home and idles within one step;
    // from 250 it keeps walking.
    for (const Case& c : {Case{300.0, State::IDLE}, Case{250.0, State::RETURN}}) {
        SCOPED_TRACE(c.shoved_to);
        EnemyWorld world;
        TalvaneEnemy* slime = world.add_enemy("slime", HOME);
        world.set_targets({{LOCAL, HOME + Vec2{60, 0}}});
        world.steps(1);
        world.set_targets({});
        world.steps(1);
        // The slime is still standing at home here, because noticing used up the first step.
        // Giving up the chase does not check for arrival, so it counts as returning even so.
        ASSERT_EQ(slime->state(), State::RETURN);
        slime->set_position(HOME + Vec2{c.shoved_to, 0});
        world.steps(1);
        EXPECT_EQ(slime->state(), c.after);
        if (c.after == State::IDLE) {
            EXPECT_EQ(slime->position(), HOME);
        }
    }
}

TEST(EnemyBehaviour, HitsCountDownToDeathAndTheDeadTakeNoMore) {
    EnemyWorld world;
    TalvaneEnemy* slime = world.add_enemy("slime", HOME, {4, 0});
    EXPECT_FALSE(slime->take_damage(26, LOCAL));
    EXPECT_EQ(slime->health(), 4);
    EXPECT_EQ(slime->state(), State::CHASE);
    EXPECT_DOUBLE_EQ(slime->flash(), 0.18);

    // Only 4 points are left for a blow of 10: health stops at 0, and the call returns true
    // because this blow kills. The blows before and after it return false.
    EXPECT_TRUE(slime->take_damage(10, LOCAL));
    EXPECT_EQ(slime->health(), 0);
    EXPECT_EQ(slime->state(), State::DEAD);
    EXPECT_FALSE(slime->alive());
    EXPECT_EQ(slime->target_key(), std::nullopt);
    EXPECT_DOUBLE_EQ(slime->timer(), 20.0);
    // The number shows what was really lost, not the blow.
    EXPECT_EQ(world.numbers, (std::vector<int64_t>{26, 4}));
    const Vec2 at = HOME + Vec2{4, 0};
    // The killing blow plays "defeat" in place of a second "hit", and both sound where the enemy
    // stands, 4 px from its home.
    EXPECT_EQ(world.sounds, (std::vector<SoundPlayed>{{"hit", at}, {"defeat", at}}));

    EXPECT_FALSE(slime->take_damage(10, LOCAL));
    EXPECT_EQ(world.numbers.size(), 2u);
    EXPECT_EQ(world.sounds.size(), 2u);
}

TEST(EnemyBehaviour, DormantAndReplicaEnemiesNeitherActNorTakeDamage) {
    struct Case {
        const char* what;
        bool dormant;
        bool replica;
        int64_t amount;
    };
    // Each case has a single reason to refuse the blow, so a failure points at the check that let
    // it through.
    const Case cases[] = {
        {"dormant", true, false, 10},
        {"replica", false, true, 10},
        {"no damage", false, false, 0},
        {"negative damage", false, false, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyWorld world;
        TalvaneEnemy* slime = world.add_enemy("slime", HOME);
        slime->set_dormant(c.dormant);
        slime->network_replica = c.replica;
        EXPECT_FALSE(slime->take_damage(c.amount, LOCAL));
        EXPECT_EQ(slime->health(), 30);
        EXPECT_EQ(slime->state(), State::IDLE);
        EXPECT_TRUE(world.numbers.empty());
        EXPECT_TRUE(world.sounds.empty());
        // The zero and negative cases leave an active enemy, which would go after prey 10 px away,
        // so they are not stepped.
        if (c.dormant || c.replica) {
            world.set_targets({{LOCAL, HOME + Vec2{10, 0}}});
            world.steps(30);
            EXPECT_EQ(slime->state(), State::IDLE);
            EXPECT_EQ(slime->position(), HOME);
        }
    }
}

TEST(EnemyBehaviour, DeadEnemiesComeBackHomeAfterTheirRespawnDelay) {
    struct Case {
        const char* kind;
        int steps;  // 60 a second; 0 for never on its own
    };
    // At 60 steps a second the delays are 20, 40 and 60 s.
    const Case cases[] = {{"slime", 1200}, {"guardian", 2400}, {"golem", 3600}, {"crypt_lord", 0}, {"abyssal", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EnemyWorld world;
        TalvaneEnemy* enemy = world.add_enemy(c.kind, HOME, {15, -8});
        ASSERT_TRUE(enemy->take_damage(enemy->max_health(), LOCAL));
        // A kind that does not come back is watched for 3600 steps, as long as the slowest of the
        // others needs.
        const int wait = c.steps > 0 ? c.steps : 3600;
        // Stopping one step short pins the respawn to an exact step.
        world.steps(wait - 1);
        EXPECT_EQ(enemy->state(), State::DEAD);
        world.steps(1);
        if (c.steps == 0) {
            EXPECT_EQ(enemy->state(), State::DEAD);
            EXPECT_EQ(enemy->health(), 0);
            continue;
        }
        EXPECT_EQ(enemy->state(), State::IDLE);
        EXPECT_EQ(enemy->position(), HOME);
        EXPECT_EQ(enemy->health(), enemy->max_health());
        EXPECT_TRUE(enemy->alive());
    }
}

TEST(EnemyBehaviour, OnlyTheWorldsSolidLayerStopsAChase) {
    for (uint32_t layer : {1u, 2u}) {
        SCOPED_TRACE(layer);
        EnemyWorld world;
        auto* wall = world.tree.root()->emplace_child<StaticBody2D>("Mur");
        wall->set_collision_layer(layer);
        wall->set_position(HOME + Vec2{30, 0});
        // 4 px wide around x = 30 from home, so the near face is at 28, and tall enough to block
        // the straight path to the prey.
        wall->add_collision_shape(Shape2D::rectangle({4, 200}));
        TalvaneEnemy* slime = world.add_enemy("slime", HOME);
        world.set_targets({{LOCAL, HOME + Vec2{70, 0}}});
        world.steps(120);
        if (layer == 1) {
            // The body circle (radius 6) rests against the wall's near face.
            EXPECT_NEAR(slime->position().x, HOME.x + 28 - 6, 0.1);
            // Held at 22 px from home, it is 48 px from its prey: too far to wind up, so it goes
            // on chasing without advancing.
            EXPECT_EQ(slime->state(), State::CHASE);
        } else {
            EXPECT_EQ(slime->state(), State::WINDUP);
        }
    }
}

TEST(EnemyBehaviour, KindsConfigureTheirOwnFiguresAndUnknownOnesAreSlimes) {
    // Never added to a tree, so the slime defaults come from construction and not from entering a
    // world.
    TalvaneEnemy enemy;
    EXPECT_EQ(enemy.kind(), "slime");
    EXPECT_EQ(enemy.max_health(), 30);
    enemy.configure("golem");
    EXPECT_EQ(enemy.kind(), "golem");
    EXPECT_EQ(enemy.health(), 150);
    EXPECT_EQ(enemy.spec().label, "Squelette des ruines");
    EXPECT_EQ(enemy.spec().loot(), (ItemCounts{{"rune_stone", 1}}));
    // An unknown kind does not keep the golem's figures: it falls back to the slime's and sets
    // health to 30 again.
    enemy.configure("dragon");
    EXPECT_EQ(enemy.kind(), "slime");
    EXPECT_EQ(enemy.health(), 30);
    EXPECT_EQ(TalvaneEnemy::sheet_path("abyssal", "walk"), "assets/licensed/sunnyside/enemies/goblin_walk.png");
    EXPECT_EQ(TalvaneEnemy::sheet_path("crypt_lord", "death"), "assets/licensed/sunnyside/enemies/skeleton_death.png");
    EXPECT_TRUE(enemy.is_in_group("enemies"));
}

TEST(EnemyBehaviour, HomeIsWhereItEntersTheWorldUnlessAlreadySet) {
    EnemyWorld world;
    auto placed = std::make_unique<TalvaneEnemy>();
    placed->set_position({40, 30});
    // The stepper takes ownership, so the test keeps the returned pointer. No home was set, and
    // entering the tree takes it from the position.
    TalvaneEnemy* enemy = world.stepper->add_child(std::move(placed));
    EXPECT_EQ(enemy->spawn, (Vec2{40, 30}));
    TalvaneEnemy* homed = world.add_enemy("slime", HOME, {5, 5});
    // Standing 5 px off on both axes must not replace the home it was given.
    EXPECT_EQ(homed->spawn, HOME);
}

}  // namespace
