/*
 * Checks what an enemy draws, command by command: the shadow, health bar and strike circle
 * recorded under the item "Enemy", and the picture recorded under "Sprite". EnemyDrawing gives the
 * world's tree a recording backend; stepping the world draws, and the recording holds the latest
 * frame, so it has to be read after the step it should show. EnemyPictures builds on that fixture,
 * swaps the mounted game data for a small package of generated strips, and clears the frame caches
 * on the way in and out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "combat/talvane_enemy.h"
#include "combat/talvane_enemy_frames.h"
#include "engine/canvas/image.h"
#include "engine/canvas/null_backend.h"
#include "engine/canvas/recording_backend.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/sprite_frames.h"
#include "engine/vfs/game_data.h"
#include "enemy_world.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using State = TalvaneEnemy::State;

const Vec2 HOME{200.0, 100.0};
const TalvaneEnemy::Key LOCAL = std::string("local");

void expect_color(Color actual, Color expected) {
    // Channels are floats made from sums and hex codes, so they are compared with a small
    // tolerance.
    EXPECT_NEAR(actual.r, expected.r, 1e-6);
    EXPECT_NEAR(actual.g, expected.g, 1e-6);
    EXPECT_NEAR(actual.b, expected.b, 1e-6);
    EXPECT_NEAR(actual.a, expected.a, 1e-6);
}

class EnemyDrawing : public ::testing::Test {
protected:
    void SetUp() override { world.tree.set_backend(&recorded); }

    std::vector<DrawCommand> drawn() const { return recorded.commands_of("Enemy"); }
    std::vector<DrawCommand> sprite_drawn() const { return recorded.commands_of("Sprite"); }

    EnemyWorld world;
    RecordingBackend recorded;
};

TEST_F(EnemyDrawing, ShadowAloneAtFullHealthWithAHealthBarOnceHurt) {
    TalvaneEnemy* slime = world.add_enemy("slime", HOME);
    world.steps(1);
    std::vector<DrawCommand> commands = drawn();
    ASSERT_EQ(commands.size(), 1u);
    const DrawCommand& shadow = commands[0];
    EXPECT_EQ(shadow.kind, DrawKind::circle);
    // An ellipse of radii 9.8 and 2.8 centred 1 px above the feet.
    EXPECT_DOUBLE_EQ(shadow.radius, 9.8);
    // The ellipse is a circle flattened by its transform: a vertical scale of 2.8 / 9.8, about
    // 0.29, turns the radius of 9.8 into 2.8.
    EXPECT_NEAR(shadow.radius * shadow.transform.y.y, 2.8, 1e-9);
    EXPECT_EQ(shadow.transform.xform(shadow.point), (HOME + Vec2{0, -1}));
    expect_color(shadow.color, {0.1f, 0.2f, 0.16f, 0.3f});
    // The sprite draws the packaged idle strip's first frame.
    EXPECT_EQ(sprite_drawn().size(), 1u);

    // Hurt, it chases whoever struck it (one that ran off would heal it).
    world.set_targets({{LOCAL, HOME + Vec2{40, 0}}});
    slime->take_damage(10, LOCAL);
    world.steps(1);
    commands = drawn();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[1].kind, DrawKind::rect);
    EXPECT_EQ(commands[1].rect, (Rect2{-11, -22, 22, 3}));
    expect_color(commands[1].color, Color::hex("1d372f"));
    EXPECT_EQ(commands[2].rect.position, (Vec2{-11, -22}));
    // The fill starts at the same left edge as its 22 px backing and shrinks with health: 20 of 30
    // points leave 14.67 px.
    EXPECT_DOUBLE_EQ(commands[2].rect.size.x, 22.0 * 20.0 / 30.0);
    expect_color(commands[2].color, Color::hex("e2604a"));
    EXPECT_EQ(commands[2].transform.origin, slime->position());
}

TEST_F(EnemyDrawing, WindupMarksTheStrikeCircleAndItsProgress) {
    TalvaneEnemy* slime = world.add_enemy("slime", HOME);
    const Vec2 circle = HOME + Vec2{-15, 6};
    world.set_targets({{LOCAL, circle}});
    // Two steps to notice and to begin, then 21 of the wind-up's 42.
    world.steps(2 + 21);  // halfway through the 0.7 s wind-up
    ASSERT_EQ(slime->state(), State::WINDUP);
    const std::vector<DrawCommand> commands = drawn();
    ASSERT_EQ(commands.size(), 4u);  // then the shadow
    const DrawCommand& disc = commands[0];
    EXPECT_EQ(disc.kind, DrawKind::circle);
    EXPECT_EQ(disc.transform.xform(disc.point), circle);
    EXPECT_DOUBLE_EQ(disc.radius, 17.0);
    // Opacity starts at 0.12 and gains 0.18 times the progress, so half way it is 0.21.
    expect_color(disc.color, {0.85f, 0.25f, 0.2f, 0.12f + 0.18f * 0.5f});
    struct Ring {
        double radius;
        double width;
        const char* color;
    };
    // The outer ring keeps the full strike radius, while the inner one grows with the progress: 17
    // * 0.5 = 8.5.
    const Ring rings[] = {{17.0, 1.2, "e2604a"}, {8.5, 1.0, "f3a37e"}};
    for (int i = 0; i < 2; ++i) {
        const DrawCommand& ring = commands[1 + i];
        EXPECT_EQ(ring.kind, DrawKind::arc);
        EXPECT_EQ(ring.transform.xform(ring.point), circle);
        EXPECT_NEAR(ring.radius, rings[i].radius, 1e-9);
        EXPECT_DOUBLE_EQ(ring.width, rings[i].width);
        EXPECT_EQ(ring.segments, 28);
        expect_color(ring.color, Color::hex(rings[i].color));
    }
}

TEST_F(EnemyDrawing, ReplicaDrawsTheReceivedWindupWithItsProgressLimited) {
    TalvaneEnemy* slime = world.add_enemy("slime", HOME);
    slime->network_replica = true;
    // State 2 is the wind-up. With 5 s left of 0.7, the progress would be 1 - 5 / 0.7, about -6.
    // It is held at 0, which leaves the disc at its faintest and the inner ring without a radius.
    slime->apply_network_state(Value::array({0, Value::array({200, 100}), 30, 2, 5.0, Value::array({210, 100})}));
    world.steps(1);
    const std::vector<DrawCommand> commands = drawn();
    ASSERT_EQ(commands.size(), 4u);
    expect_color(commands[0].color, {0.85f, 0.25f, 0.2f, 0.12f});
    EXPECT_EQ(commands[2].radius, 0.0);
}

TEST_F(EnemyDrawing, DeadAndDormantEnemiesDrawNothingOfTheirOwn) {
    TalvaneEnemy* dead = world.add_enemy("slime", HOME);
    dead->take_damage(30, LOCAL);
    world.steps(1);
    EXPECT_TRUE(drawn().empty());

    // Revived first, so that dormancy alone accounts for the missing item. After waking, a single
    // command (the shadow) is expected, as reset also restored full health and there is no bar to
    // draw.
    dead->reset();
    dead->set_dormant(true);
    world.steps(1);
    EXPECT_EQ(recorded.find_item("Enemy"), nullptr);
    dead->set_dormant(false);
    world.steps(1);
    EXPECT_EQ(drawn().size(), 1u);
}

// Strips written into a package mounted alone in place of the game data, so
// that a strip can be missing.
class EnemyPictures : public EnemyDrawing {
protected:
    void SetUp() override {
        EnemyDrawing::SetUp();
        // Mounts are reached through static calls and outlast this fixture, so they are remembered
        // here for TearDown to put back.
        _base = GameData::mounts();
        for (const std::string& mount : _base) ASSERT_EQ(GameData::unmount(mount), "");
        const fs::path folder = fs::path(_dir.path()) / std::string(TalvaneEnemy::FOLDER);
        fs::create_directories(folder);
        // The idle strip's width leaves a remainder that is no frame.
        const std::pair<const char*, int> strips[] = {
            {"goblin_idle.png", 96 * 6 + 40}, {"goblin_walk.png", 96 * 2}, {"goblin_death.png", 96 * 2}};
        // 96 * 6 + 40 = 616 px gives the idle strip six whole frames and a rest of 40 px. No
        // attack strip is written, which makes that the missing one.
        for (const auto& [file, width] : strips) {
            std::optional<Image> strip = Image::create(width, 64, Color(0.5f, 0.5f, 0.5f));
            ASSERT_TRUE(strip);
            ASSERT_EQ(strip->save_png_file((folder / file).string()), "");
        }
        ASSERT_EQ(GameData::mount_package(_dir.path()), "");
        // Has to follow the mount: frames cached from the usual game data would otherwise hide the
        // strips written here.
        TalvaneEnemyFrames::clear_caches();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, so the saved mounts
        // return in that case too. The caches are cleared last, to keep frames cut from these
        // strips out of later tests.
        GameData::unmount(_dir.path());
        for (auto it = _base.rbegin(); it != _base.rend(); ++it) GameData::mount_package(*it);
        TalvaneEnemyFrames::clear_caches();
    }

    TempDir _dir;
    std::vector<std::string> _base;
};

TEST_F(EnemyPictures, FramesAreCutFromTheStripsAndPlacedOnTheFeet) {
    TalvaneEnemy* shadow = world.add_enemy("abyssal", HOME);
    world.steps(1);
    const SpriteFrames& frames = *shadow->sprite()->sprite_frames();
    EXPECT_EQ(frames.frame_count("idle"), 6);
    EXPECT_EQ(frames.frame_count("attack"), 0);  // its strip is missing
    EXPECT_DOUBLE_EQ(frames.fps("walk"), 11.0);

    const std::vector<DrawCommand> commands = sprite_drawn();
    ASSERT_EQ(commands.size(), 1u);
    const DrawCommand& picture = commands[0];
    EXPECT_EQ(picture.kind, DrawKind::texture_rect);
    EXPECT_TRUE(picture.nearest);
    // The 96 px frame is centred on the enemy and starts 39 px above its origin, so the feet fall
    // on row 39 of 64, with 25 px of picture below them.
    EXPECT_EQ(picture.rect, (Rect2{-48, -39, 96, 64}));
    EXPECT_EQ(picture.source, (Rect2{0, 0, 96, 64}));
    EXPECT_EQ(recorded.texture_paths(), (std::vector<std::string>{"assets/licensed/sunnyside/enemies/goblin_idle.png"}));
    // Scaled 1.2 about the feet, tinted violet.
    EXPECT_EQ(picture.transform.origin, HOME);
    EXPECT_NEAR(picture.transform.x.x, 1.2, 1e-12);
    expect_color(picture.modulate, {0.62f, 0.45f, 1.0f, 1.0f});
}

TEST_F(EnemyPictures, SpriteFacesItsHeadingFlashesWhenHitAndHidesWhenDeathEnds) {
    TalvaneEnemy* slime = world.add_enemy("slime", HOME);
    world.set_targets({{LOCAL, HOME + Vec2{-50, 0}}});
    // One step to notice and two to walk left. The strips are drawn facing right, so a heading to
    // the left is shown by flipping.
    world.steps(3);
    EXPECT_EQ(slime->sprite()->animation(), "walk");
    EXPECT_TRUE(slime->sprite()->is_flipped_h());

    // Winding up toward a player on its right turns it round without moving.
    world.set_targets({{LOCAL, slime->position() + Vec2{15, 0}}});
    world.steps(1);
    ASSERT_EQ(slime->state(), State::WINDUP);
    // The animation changes by name even though this package has no strip for it.
    EXPECT_EQ(slime->sprite()->animation(), "attack");
    EXPECT_FALSE(slime->sprite()->is_flipped_h());

    slime->take_damage(5, LOCAL);
    world.steps(1);
    expect_color(slime->sprite()->modulate(), {1.6f, 1.6f, 1.6f, 1.0f});
    // The 0.18 s flash is used up in 11 steps, and 12 have now run since the blow.
    world.steps(11);
    expect_color(slime->sprite()->modulate(), Color::white());

    world.set_targets({});
    slime->take_damage(30, LOCAL);
    world.steps(1);
    EXPECT_EQ(slime->sprite()->animation(), "death");
    EXPECT_EQ(recorded.texture_paths(), (std::vector<std::string>{"assets/licensed/sunnyside/enemies/goblin_death.png"}));
    // Those two frames last 10 steps. The sprite then hides, long before the slime's 20 s respawn
    // delay is over.
    world.steps(12);  // two frames at 12 a second
    EXPECT_FALSE(slime->sprite()->is_visible());
    EXPECT_TRUE(recorded.texture_paths().empty());
}

TEST_F(EnemyPictures, TreesThatDrawNothingNeverLoadThem) {
    NullBackend server;
    // Replaces the fixture's recorder before the enemy is added, so the enemy enters a tree that
    // already draws nothing.
    world.tree.set_backend(&server);
    TalvaneEnemy* slime = world.add_enemy("slime", HOME);
    world.steps(2);
    EXPECT_EQ(slime->sprite()->sprite_frames(), nullptr);
    // Having no backend must skip the loading as well. This also stops the tree from pointing at
    // the local server once the test returns.
    world.tree.set_backend(nullptr);
    world.steps(2);
    EXPECT_EQ(slime->sprite()->sprite_frames(), nullptr);
}

}  // namespace
