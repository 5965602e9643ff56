/*
 * Builds a prototype world inside a SimWorld and checks the upkeep that changes it over time:
 * breach guards and marker, wild islands, crypt state, night lights and the coast of a plot's
 * island. The tests hand the world's update and apply methods chosen times or states, then compare
 * its sprites, bodies and guards with what static rule classes such as TalvaneBreach and
 * TalvaneIsland answer. World and rules share one context, which the fixture resets around each
 * test. Two more tests pin where a player may be placed, and the sea view tests call static
 * functions without any world.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/canvas/image.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/point_light_2d.h"
#include "engine/scene/sprite_2d.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "sim_world.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"
#include "world/talvane_breach.h"
#include "world/talvane_breach_marker.h"
#include "world/talvane_crypt.h"
#include "world/talvane_crypt_lever.h"
#include "world/talvane_crypt_view.h"
#include "world/talvane_day_cycle.h"
#include "world/talvane_hub.h"
#include "world/talvane_island.h"
#include "world/talvane_island_gen.h"
#include "world/talvane_maps.h"
#include "world/talvane_sea_view.h"
#include "world/talvane_wild.h"
#include "world/talvane_world_context.h"

namespace {

// The start of a breach cycle: 0 to 120 s warns, 120 to 480 s is open.
constexpr double CYCLE_START = 944445.0 * 1800.0;

class WorldUpkeep : public ::testing::Test {
protected:
    // The context outlives a single test, so it is cleared beforehand as well: something left
    // there by another suite, such as a hub map, would otherwise shape the worlds built here.
    void SetUp() override { TalvaneWorldContext::current().reset(); }
    void TearDown() override { TalvaneWorldContext::current().reset(); }
};

// Drives update_breach by hand with absolute Unix times, in rising order, because the world
// remembers between calls which cycle it has shown and whether the guards have woken.
TEST_F(WorldUpkeep, BreachSweepOverOneCycle) {
    SimWorld sim(CYCLE_START);
    PrototypeWorld& world = *sim.build_world();
    const TalvaneBreachMarker& marker = *world.breach_view;
    // Counts by dormancy alone, so it says whether guards were woken, while breach_guards_alive()
    // also drops the killed ones.
    auto awake = [&] {
        int count = 0;
        for (const TalvaneEnemy* guard : world.breach_guards) count += guard->dormant() ? 0 : 1;
        return count;
    };

    world.update_breach(CYCLE_START + 60);
    EXPECT_TRUE(marker.is_visible());
    EXPECT_FALSE(marker.open);
    EXPECT_DOUBLE_EQ(marker.radius(1.0), 12.0);  // 9 + 3 at the top of the throb
    // The marker must stand where the rules put this cycle's breach, since players are let in by
    // their distance from that same spot.
    EXPECT_EQ(marker.position(), TalvaneBreach::spot(TalvaneBreach::cycle(CYCLE_START)));
    EXPECT_EQ(awake(), 0);

    // 130 s is 10 s into the open phase, so this is the first sweep that may wake the guards.
    world.update_breach(CYCLE_START + 130);
    EXPECT_TRUE(marker.open);
    EXPECT_DOUBLE_EQ(marker.radius(0.3), 16.0);
    ASSERT_EQ(awake(), 3);
    const auto points = TalvaneBreach::guard_points(TalvaneBreach::cycle(CYCLE_START));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(world.breach_guards[i]->position(), points[i]);
        EXPECT_EQ(world.breach_guards[i]->health(), 55);
    }
    // A guard killed in the open phase stays dead: the guards wake once.
    ASSERT_TRUE(world.breach_guards[0]->take_damage(1000, std::string("local")));
    // A wounded survivor shows that a later sweep does not heal: 55 - 10 leaves 45, where a second
    // waking would bring back 55.
    world.breach_guards[1]->take_damage(10, std::string("local"));
    world.update_breach(CYCLE_START + 200);
    EXPECT_FALSE(world.breach_guards[0]->alive());
    EXPECT_EQ(world.breach_guards[1]->health(), 45);
    EXPECT_EQ(world.breach_guards_alive(), 2);

    // Sealed: the survivors sleep, the marker hides, nobody wakes this cycle.
    world.breach.sealed = true;
    world.update_breach(CYCLE_START + 210);
    EXPECT_EQ(awake(), 0);
    EXPECT_EQ(world.breach_guards_alive(), 0);
    EXPECT_FALSE(marker.is_visible());
    // 470 s is still inside the open phase, which ends at 480 s, so it is the seal and not the
    // clock that keeps the guards asleep.
    world.update_breach(CYCLE_START + 470);
    EXPECT_EQ(awake(), 0);

    // 600 s falls in the calm phase. The shown cycle goes back to NO_CYCLE there, so nothing of
    // the old cycle is left on display.
    world.update_breach(CYCLE_START + 600);
    EXPECT_FALSE(marker.is_visible());
    EXPECT_EQ(world.breach_shown_cycle, PrototypeWorld::NO_CYCLE);

    // The next cycle is fresh: unsealed, and its open phase wakes all three
    // at full health, the killed one too.
    world.update_breach(CYCLE_START + 1800 + 130);
    EXPECT_FALSE(world.breach.sealed);
    EXPECT_EQ(world.breach.cycle, TalvaneBreach::cycle(CYCLE_START) + 1);
    EXPECT_EQ(world.breach_guards_alive(), 3);
    EXPECT_EQ(world.breach_guards[0]->health(), 55);
}

// Here the sweep is reached through simulation steps instead of a direct call. At 60 steps a
// second, 14 steps are too few and 16 (0.267 s) are enough, which pins the delay before a
// late-built world has its guards.
TEST_F(WorldUpkeep, AWorldBuiltInTheOpenPhaseWakesItsGuardsAtTheFirstUpdate) {
    SimWorld sim(CYCLE_START + 200);
    PrototypeWorld& world = *sim.build_world();
    sim.steps(14);  // 0.233 s
    EXPECT_EQ(world.breach_guards_alive(), 0);
    sim.steps(2);
    EXPECT_EQ(world.breach_guards_alive(), 3);
}

TEST_F(WorldUpkeep, ApplyWildReshapesOnlyTheIslandsWhoseSeedChanged) {
    SimWorld sim;
    PrototypeWorld& world = *sim.build_world();
    const WildState before = world.wild();
    Value state = before.to_data();

    // A list with the wrong number of seeds is refused, and comparing the whole state shows that
    // nothing else in the message was taken either.
    state["seeds"] = Value::array({1, 2, 3});
    world.apply_wild(state);
    EXPECT_EQ(world.wild(), before);

    state = before.to_data();
    state["featured"] = 7;
    world.apply_wild(state);
    // A featured index of 7 ends up as 3. The world's own copy and the one TalvaneIsland answers
    // from must agree, because island queries go through the static class.
    EXPECT_EQ(world.wild().featured, 3);
    EXPECT_EQ(TalvaneIsland::wild_featured(), 3);

    // Seeds that are not whole numbers in the generator's range are refused whole.
    for (const Value bad : {Value(1.5), Value(-1), Value(int64_t{1} << 40), Value("7")}) {
        // Each round starts again from the valid state, so the one bad seed is the only possible
        // reason for the refusal.
        state = before.to_data();
        state["seeds"][2] = bad;
        world.apply_wild(state);
        EXPECT_EQ(world.wild().seeds, before.seeds);
    }

    // Positions are copied out before the change, as the sprites themselves may be moved. Wild
    // index 1 is island slot 17, so slots 16 and 18 are its neighbours.
    const std::vector<Vec2> other_islands{world.island_sprites[16]->position(),
                                          world.island_sprites[18]->position()};
    // One hit on a tree beforehand gives the later check for zero hits something to prove:
    // reshaping must also renew the contents.
    world.wild_content[1].trees[0]->strike();
    state = before.to_data();
    // Adding to the current seed guarantees a different value, whatever seed the world started
    // with.
    const int64_t seed = before.seeds[1] + 12345;
    state["seeds"][1] = seed;
    world.apply_wild(state);
    EXPECT_EQ(world.wild().seeds[1], seed);
    EXPECT_EQ(TalvaneIsland::wild_seeds()[1], seed);

    // Shape, dock and contents moved together with the one seed.
    EXPECT_EQ(world.island_sprites[17]->position(), TalvaneIsland::rect(17).position);
    EXPECT_EQ(world.dock_sprites[17][0].sprite->position(),
              TalvaneIsland::dock(17) + PrototypeWorld::PIER_OFFSET);
    const std::vector<Rect2> solids = TalvaneIslandGen::solids(TalvaneIsland::grid(17));
    const auto shapes = world.island_bodies[17]->collision_shapes();
    // The counts must match before the loop below may index both lists with the same i.
    ASSERT_EQ(shapes.size(), solids.size());
    for (size_t i = 0; i < solids.size(); ++i) {
        // The generator gives solids relative to the island, and a shape's position is its middle,
        // so the island's corner is added to each solid's centre.
        EXPECT_EQ(shapes[i]->position(), TalvaneIsland::rect(17).position + solids[i].center());
    }
    const WildLayout layout = TalvaneWild::layout(1);
    for (size_t i = 0; i < layout.trees.size(); ++i) {
        EXPECT_EQ(world.wild_content[1].trees[i]->position(), layout.trees[i]);
    }
    EXPECT_EQ(world.wild_content[1].trees[0]->hits, 0);
    EXPECT_EQ(world.wild_content[1].chest->position(), layout.chest);
    for (size_t i = 0; i < layout.guards.size(); ++i) {
        // Spawn and position are separate values. Moving just the position would leave the guard
        // tied to a point on the old coastline.
        EXPECT_EQ(world.wild_content[1].guards[i]->spawn, layout.guards[i]);
        EXPECT_EQ(world.wild_content[1].guards[i]->position(), layout.guards[i]);
    }
    EXPECT_EQ(world.island_sprites[16]->position(), other_islands[0]);
    EXPECT_EQ(world.island_sprites[18]->position(), other_islands[1]);
}

// Passes the time in directly, so an epoch change can be tested without simulating hours.
TEST_F(WorldUpkeep, AdvanceWildRenewsOneIslandPerEpoch) {
    SimWorld sim;
    PrototypeWorld& world = *sim.build_world();
    // Epochs last 3 h, or 10800 s, and this is the first second of the next one: from epoch 5 it
    // would be 6 * 10800 = 64800.
    const double next_epoch = (TalvaneWild::epoch(sim.runner.clock().unix_time()) + 1) * 3.0 * 3600.0;
    // advance_wild returns the index of the island it renewed, or -1 when the epoch has already
    // been handled, as the call 60 s later shows.
    const int changed = world.advance_wild(next_epoch, {});
    ASSERT_GE(changed, 0);
    EXPECT_EQ(world.wild().featured, changed);
    EXPECT_EQ(TalvaneIsland::wild_seeds(), world.wild().seeds);
    const WildState after = world.wild();
    EXPECT_EQ(world.advance_wild(next_epoch + 60, {}), -1);
    EXPECT_EQ(world.wild(), after);
}

// safe_spawn keeps a usable point and otherwise falls back by region: the hub, the breach arena
// and house interiors lead to the hub's arrival point, a crypt wall to the crypt's arrival cell,
// and island sea to that island's dock.
TEST_F(WorldUpkeep, SafeSpawnTable) {
    SimWorld sim;
    const PrototypeWorld& world = *sim.build_world();
    const Vec2 arrival = TalvaneHub::RESPAWN();
    const Vec2 tree = world.resources[2]->position();
    // A crypt cell that is rock: its corner.
    const Vec2 crypt_rock = TalvaneCrypt::ORIGIN + Vec2{2, 2};
    // The assertions on the chosen points guard the table itself: a map change that made this cell
    // floor or the water dry would otherwise show up as a puzzling row failure.
    ASSERT_FALSE(TalvaneCrypt::walkable(crypt_rock));
    const Vec2 water = TalvaneHub::nearest_water({480, 620}, 200);
    ASSERT_TRUE(TalvaneHub::is_water(water));
    const Rect2 solid = TalvaneMaps::hub_solids().front();
    // Island 0: the corner of its cell is open sea, and some tile is grass.
    const Vec2 island_sea = TalvaneIsland::cell_rect(0).position + Vec2{4, 4};
    Vec2 island_grass = Vec2::no_point();
    const IslandGrid grid = TalvaneIsland::grid(0);
    // Scans the grid row by row and stops at the first grass tile, with no_point() standing for
    // not found yet. The remainder is the column and the quotient the row, so column 3, row 2
    // gives (3 * 16 + 8, 2 * 16 + 8) = (56, 40), the middle of the tile.
    for (int i = 0; i < TalvaneIslandGen::TILES * TalvaneIslandGen::TILES && island_grass == Vec2::no_point();
         ++i) {
        if (grid[size_t(i)] == TalvaneIslandGen::GRASS) {
            island_grass = TalvaneIsland::rect(0).position + Vec2{(i % TalvaneIslandGen::TILES) * 16.0 + 8,
                                                                  (i / TalvaneIslandGen::TILES) * 16.0 + 8};
        }
    }
    ASSERT_NE(island_grass, Vec2::no_point());
    struct Row {
        const char* what;
        Vec2 point;
        Vec2 want;
    };
    const std::vector<Row> rows{
        {"18 px from a tree", tree + Vec2{18, 0}, arrival},
        {"19 px from a tree", tree + Vec2{19, 0}, tree + Vec2{19, 0}},
        {"a crypt wall", crypt_rock, TalvaneCrypt::center(TalvaneCrypt::ARRIVAL())},
        {"a crypt floor", TalvaneCrypt::center(TalvaneCrypt::ARRIVAL()),
         TalvaneCrypt::center(TalvaneCrypt::ARRIVAL())},
        {"the breach arena", TalvaneBreach::ARENA.center(), arrival},
        {"hub water", water, arrival},
        {"inside a hub solid", solid.center(), arrival},
        {"4 px outside a solid is still too near", solid.position - Vec2{3.5, 0}, arrival},
        {"the hub's very edge", {4, 300}, arrival},
        {"island grass", island_grass, island_grass},
        {"island sea: the island's dock", island_sea, TalvaneIsland::dock(0)},
        {"a house interior", TalvanePlot::interior_rect(0, 1).center(), arrival},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(world.safe_spawn(row.point), row.want);
    }
}

// safe_elevation takes a point, a floor and a house slot. A room is kept when that slot has a
// house with that floor; otherwise the player goes outdoors, which is floor 0 and slot -1.
TEST_F(WorldUpkeep, SafeElevationNeedsAFloorThatExists) {
    SimWorld sim;
    PrototypeWorld& world = *sim.build_world();
    const Vec2 arrival = TalvaneHub::RESPAWN();
    // A one-floor cabin on plot 1.
    TalvanePlot plot;
    plot.slot = 1;
    plot.house = PlotHouse{"cabane", {2, 2}};
    world.housing->configure(plot);
    const Vec2 room = TalvanePlot::interior_rect(1, 1).center();
    EXPECT_EQ(world.safe_elevation(room, 1, 1), (PrototypeWorld::Placement{room, 1, 1}));
    const PrototypeWorld::Placement outdoors{arrival, 0, -1};
    EXPECT_EQ(world.safe_elevation(room, 2, 1), outdoors);
    EXPECT_EQ(world.safe_elevation(room, 1, 2), outdoors);  // no plot on slot 2
    EXPECT_EQ(world.safe_elevation(room, -1, 1), outdoors);
    EXPECT_EQ(world.safe_elevation(room, 4, 1), outdoors);
    EXPECT_EQ(world.safe_elevation(room, 0, -1), outdoors);  // a room is no ground
    const Vec2 dock = TalvaneIsland::dock(3);
    // On floor 0 the ground rules of safe_spawn apply, so a sea corner of island 3 leads to its
    // dock and not to the hub.
    EXPECT_EQ(world.safe_elevation(TalvaneIsland::cell_rect(3).position, 0, -1),
              (PrototypeWorld::Placement{dock, 0, -1}));
}

TEST_F(WorldUpkeep, ApplyCryptTakesValidStatesAndResetHealsTheLordAndClosesTheChest) {
    SimWorld sim;
    PrototypeWorld& world = *sim.build_world();
    CryptState opened = world.crypt;
    opened.lever = true;
    opened.boss_down = true;
    world.apply_crypt(opened, true);
    EXPECT_EQ(world.crypt, opened);
    // Asserted because the next line reads through the pointer.
    ASSERT_NE(world.crypt_view->chest()->texture(), nullptr);
    EXPECT_EQ(world.crypt_view->chest()->texture()->path, TalvaneCryptView::CHEST_OPEN);

    CryptState broken = opened;
    broken.blocks.clear();
    // The lever differs from the accepted state too, so taking over even part of this broken state
    // would be noticed.
    broken.lever = false;
    world.apply_crypt(broken);
    EXPECT_EQ(world.crypt, opened);

    world.crypt_boss->take_damage(50, std::string("local"));
    // The boss is both hurt and moved 30 px, so the reset has to restore health and place
    // separately.
    world.crypt_boss->set_position(world.crypt_boss->spawn + Vec2{30, 0});
    world.reset_crypt();
    EXPECT_EQ(world.crypt, TalvaneCrypt::fresh());
    EXPECT_EQ(world.crypt_boss->health(), 320);
    EXPECT_EQ(world.crypt_boss->position(), TalvaneCrypt::center(TalvaneCrypt::BOSS()));
    EXPECT_EQ(world.crypt_view->chest()->texture()->path, TalvaneCryptView::CHEST_CLOSED);
}

TEST_F(WorldUpkeep, NightLightsFollowTheDarkness) {
    SimWorld sim;
    PrototypeWorld& world = *sim.build_world();
    ASSERT_EQ(world.night_lights.size(), 2u);
    // The clock is stopped so that the simulated steps cannot move the time away from the value
    // each half of the test relies on.
    world.day_cycle->running = false;
    sim.steps(1);
    for (const PointLight2D* light : world.night_lights) {
        EXPECT_DOUBLE_EQ(light->energy(), 0.0);
        EXPECT_FALSE(light->is_visible());
    }
    world.day_cycle->time = 0.75;  // midnight
    // apply() turns the new time into the shared night_factor, and the step after it lets the
    // world pass that factor on to its lights. Without both, the lights would keep their daytime
    // energy.
    world.day_cycle->apply();
    sim.steps(1);
    for (const PointLight2D* light : world.night_lights) {
        EXPECT_DOUBLE_EQ(light->energy(), 0.9 * TalvaneDayCycle::night_factor);
        EXPECT_TRUE(light->is_visible());
    }
    EXPECT_EQ(world.night_lights[0]->position(), world.furnace->position() + Vec2(0, -6));
    EXPECT_EQ(world.night_lights[1]->position(), TalvaneHub::GLOWS()[1]);
    // night_factor is static, so midnight would carry over into tests that run later in the same
    // process.
    TalvaneDayCycle::reset_shared();
}

TEST(TalvaneSeaView, WobbleAndGlintsAtGoldenPoints) {
    const Vec2 w = TalvaneSeaView::wobble({100, 50}, 1.0);
    EXPECT_NEAR(w.x, 99.43918500275464, 1e-12);
    EXPECT_NEAR(w.y, 50.97870091992648, 1e-12);
    EXPECT_EQ(TalvaneSeaView::wobble({0, 0}, 0.0), Vec2(0, 0));
    // The second point has negative coordinates, which pins how cells left of and above the origin
    // are numbered.
    EXPECT_NEAR(TalvaneSeaView::cell_value({50, 10}), 0.9216903898159217, 1e-9);
    EXPECT_NEAR(TalvaneSeaView::cell_value({-10, -10}), 0.25991517580132495, 1e-9);

    // Cell (1, 0) (h 0.9217): corner 8 + 18 px in, hidden at t 0, then frames
    // 0, 1, 2, 3 through its 1.45 s, hidden again.
    struct Row {
        double t;
        bool shown;
        int frame;
    };
    for (const Row& row : std::vector<Row>{{0.0, false, 0},
                                           {0.5, true, 0},
                                           {1.0, true, 1},
                                           {1.3, true, 2},
                                           {1.8, true, 3},
                                           {1.9, false, 0}}) {
        SCOPED_TRACE(row.t);
        const TalvaneSeaView::Glint g = TalvaneSeaView::glint({50, 10}, row.t);
        EXPECT_EQ(g.shown, row.shown);
        // A hidden glint has no frame or corner to compare, so the zero in those rows is a filler.
        if (!row.shown) continue;
        EXPECT_EQ(g.frame, row.frame);
        // Cell (1, 0) starts at x = 48, so the corner is (48 + 26, 0 + 26).
        EXPECT_EQ(g.corner, Vec2(74, 26));
    }
}

// The sea tile encodes its own coordinates as colour, four levels per pixel in red and green, so
// the colour read back names the texel that was sampled. Texel (11, 20) reads as (44, 80).
TEST(TalvaneSeaView, PixelIsTheWobbledTileUnderTheGlint) {
    std::optional<Image> sea = Image::create(64, 64);
    std::optional<Image> glints = Image::create(64, 16);
    ASSERT_TRUE(sea && glints);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) sea->set_pixel_rgba8(x, y, {uint8_t(x * 4), uint8_t(y * 4), 100, 255});
    // The sheet holds four 16 px frames side by side. This pixel lies in frame 0, the frame shown
    // at t = 0.5.
    glints->set_pixel_rgba8(3, 5, {255, 0, 0, 255});
    // (10, 20) at t 0 wobbles to (11.46, 20.72): tile texel (11, 20).
    EXPECT_EQ(Rgba8::from_color(TalvaneSeaView::pixel(*sea, *glints, {10, 20}, 0.0)),
              (Rgba8{44, 80, 100, 255}));
    // Far away the tile repeats every 64 px.
    const Vec2 far = TalvaneSeaView::wobble({10 + 640, 20 - 1280}, 0.0);
    const Rgba8 repeated =
        Rgba8::from_color(TalvaneSeaView::pixel(*sea, *glints, {10 + 640, 20 - 1280}, 0.0));
    // The remainder works for x because far.x is positive. far.y is far below zero, where % in C++
    // gives a negative result, so the same formula would not give its texel.
    EXPECT_EQ(repeated.r, uint8_t(int(std::floor(far.x)) % 64 * 4));
    // Frame 0 of cell (1, 0) at t 0.5: its opaque red pixel covers the sea.
    EXPECT_EQ(Rgba8::from_color(TalvaneSeaView::pixel(*sea, *glints, {77.5, 31.5}, 0.5)),
              (Rgba8{255, 0, 0, 255}));
    // One pixel to the right the glint frame is empty. Blue tells the two apart: the sea has 100
    // and the red pixel 0.
    const Rgba8 beside = Rgba8::from_color(TalvaneSeaView::pixel(*sea, *glints, {78.5, 31.5}, 0.5));
    EXPECT_EQ(beside.b, 100);
}

}  // namespace

namespace {

// Flattens each shape into its position followed by its size, so one vector comparison covers the
// number, order, place and extent of the shapes.
std::vector<Vec2> coast_of(const PrototypeWorld& world, int slot) {
    std::vector<Vec2> shapes;
    for (const CollisionShape2D* shape : world.island_bodies[size_t(slot)]->collision_shapes()) {
        shapes.push_back(shape->position());
        shapes.push_back(shape->shape().size());
    }
    return shapes;
}

TEST_F(WorldUpkeep, LandAddedByAPlotReshapesItsIslandsCoast) {
    SimWorld sim;
    PrototypeWorld& world = *sim.build_world();
    // Tile (24, 12) of island 1 is sea until its owner adds land there.
    const Vec2 tile = TalvaneIsland::rect(1).position + Vec2{24 * 16 + 8, 12 * 16 + 8};
    // Proves the starting point: while the tile is sea, a player there is sent to the dock. The
    // same call after the plot is configured must return the tile itself.
    ASSERT_EQ(world.safe_spawn(tile), TalvaneIsland::dock(1));
    const std::vector<Vec2> before = coast_of(world, 1);

    TalvanePlot plot;
    plot.slot = 1;
    plot.land.set("24,12", "land");
    world.housing->configure(plot);
    const std::vector<Vec2> after = coast_of(world, 1);
    EXPECT_NE(after, before);
    std::vector<Vec2> want;
    // Rebuilds the expected coast from the grid as it stands with the added land, in the
    // position-then-size order of coast_of.
    for (const Rect2& solid : TalvaneIslandGen::solids(TalvaneIsland::grid(1))) {
        want.push_back(TalvaneIsland::rect(1).position + solid.center());
        want.push_back(solid.size);
    }
    EXPECT_EQ(after, want);
    EXPECT_EQ(world.safe_spawn(tile), tile);

    // Removing the plots must give the island its old coast back, not just stop later changes.
    world.housing->clear();
    EXPECT_EQ(coast_of(world, 1), before);
}

}  // namespace
