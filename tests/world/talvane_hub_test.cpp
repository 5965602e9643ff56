/*
 * Tests how the hub answers questions about water and named places, how it paints its minimap, and
 * which nodes it adds to a scene. The tests built on the fixture class run against a small fixture
 * map; pictures generated into a temporary folder are mounted only by the tests that need them.
 * World state and the hub's cache outlive a single test, so they are dropped whenever the mounted
 * data changes, or answers from one map would leak into the next test. The last test uses the
 * packaged map instead and depends on the base data being mounted again by then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "commerce/talvane_board.h"
#include "data/talvane_catalog.h"
#include "engine/canvas/image.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/sprite_2d.h"
#include "engine/scene/y_sort.h"
#include "engine/vfs/game_data.h"
#include "professions/talvane_runes.h"
#include "support/temp_dir.h"
#include "world/talvane_hub.h"
#include "world/talvane_maps.h"
#include "world/talvane_world_context.h"

namespace {

const Color GRASS = Color::from_rgba8(58, 157, 58);
const Color WATER = Color::from_rgba8(40, 90, 200);
const Color ROCK = Color::from_rgba8(192, 48, 48);
const Color VEIL = Color::from_rgba8(255, 255, 255, 128);
const Color FRAMES[] = {Color::from_rgba8(10, 10, 10), Color::from_rgba8(20, 20, 20),
                        Color::from_rgba8(30, 30, 30), Color::from_rgba8(40, 40, 40)};

// A failed ASSERT leaves only this helper, so the calling test carries on and later fails on the
// missing picture. The parent folders are made first because the game paths are nested several
// levels deep.
void write_png(const std::string& root, const std::string& game_path, const Image& image) {
    const std::filesystem::path path = std::filesystem::path(root) / game_path;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(image.save_png_file(path.string()), "") << game_path;
}

Image solid(int width, int height, Color color) {
    return *Image::create(width, height, color);
}

// The pictures the fixture hub map draws from: the terrain atlas (grass,
// water, a tile wet in its lower half, a half-transparent veil), the one
// relief picture, and the decorative tree and ore sprites.
void write_hub_pictures(const std::string& root) {
    // Four 16 px tiles side by side. The base fill already makes the first one grass, and the
    // third keeps grass in its upper 8 px because only its lower 8 px are painted over.
    Image atlas = solid(64, 16, GRASS);
    atlas.fill_rect({16, 0, 16, 16}, WATER);
    atlas.fill_rect({32, 8, 16, 8}, WATER);
    atlas.fill_rect({48, 0, 16, 16}, VEIL);
    write_png(root, TalvaneHub::TERRAIN, atlas);
    write_png(root, "assets/fixture_hub/rocher.png", solid(16, 12, ROCK));
    // Four frames of 32 x 34 px in a row. The base fill supplies frame 0, so the loop starts at 1.
    Image strip = solid(128, 34, FRAMES[0]);
    for (int frame = 1; frame < 4; ++frame) strip.fill_rect({frame * 32, 0, 32, 34}, FRAMES[frame]);
    write_png(root, "assets/licensed/sunnyside/hub/objects/spr_deco_tree_01.png", strip);
    write_png(root, "assets/licensed/sunnyside/hub/objects/spr_deco_ore_coal.png", solid(10, 10, ROCK));
}

// Compares channel by channel, alpha included, after bringing the wanted colour to the same 8-bit
// form. The tolerance absorbs rounding of one step by default.
bool same_colour(Rgba8 got, Color want, int tolerance = 1) {
    const Rgba8 w = Rgba8::from_color(want);
    return std::abs(got.r - w.r) <= tolerance && std::abs(got.g - w.g) <= tolerance &&
           std::abs(got.b - w.b) <= tolerance && std::abs(got.a - w.a) <= tolerance;
}

std::string shown(Rgba8 p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," +
           std::to_string(p.a);
}

// Only the fixture hub (tests/fixtures/hub) and, when asked, its pictures are
// mounted, so the packaged game cannot answer in their place.
class HubTest : public ::testing::Test {
protected:
    // The order matters: the catalog is loaded before shutdown takes the current data away, and
    // the caches are dropped after the fixture is mounted so that the next read comes from it. The
    // pictures are written here but stay invisible until mount_pictures.
    void SetUp() override {
        // The catalog loads once per run: never from the fixture alone.
        TalvaneCatalog::ITEMS();
        GameData::shutdown();
        ASSERT_EQ(GameData::mount_package(std::string(TALVANE_FIXTURES_DIR) + "/hub"), "");
        write_hub_pictures(_pictures.path());
        fresh_world();
    }
    // Puts the packaged data back for whatever test runs next, then drops what was read from the
    // fixture. Without the second step the following test could still see the fixture map.
    void TearDown() override {
        GameData::shutdown();
        ASSERT_EQ(GameData::mount_base(), "");
        fresh_world();
    }
    void mount_pictures() { ASSERT_EQ(GameData::mount_package(_pictures.path()), ""); }
    // Two separate stores are emptied: the maps held by the world context and what the hub keeps
    // for itself, such as its minimap. Resetting one of them would leave answers from the old data
    // in the other.
    static void fresh_world() {
        TalvaneWorldContext::current().reset();
        TalvaneHub::clear_cache();
    }

private:
    TempDir _pictures;
};

// The hub spans 960 x 640 px with the far edges excluded, so x = 959.5 is inside and x = 960 is
// outside even where the map has a wet tile. The half-wet tile covers y 336 to 352: its water
// starts at 344, which makes 340 dry and 348 wet.
TEST_F(HubTest, WaterEndsAtTheHubsEdgeWhateverTheMapHolds) {
    struct Probe {
        Vec2 point;
        bool wet;
        const char* why;
    };
    // NaN compares false with everything, so a bounds test written as "reject if below or above"
    // would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Probe probes[] = {
        {{0, 0}, true, "the corner itself is the map's answer"},
        {{959.5, 300}, true, "the last column inside the hub"},
        {{960, 300}, false, "the map is wet at x = 960, but that is past the hub"},
        {{300, 640}, false, "the map is wet at y = 640, but that is past the hub"},
        {{300, 639}, false, "the last row is dry"},
        {{-0.5, 5}, false, "left of the hub"},
        {{488, 320}, true, "the river"},
        {{728, 340}, false, "the dry upper half of a tile wet below"},
        {{728, 348}, true, "its wet lower half"},
        {{nan, 5}, false, "not a point"},
    };
    for (const Probe& probe : probes) EXPECT_EQ(TalvaneHub::is_water(probe.point), probe.wet) << probe.why;
}

// Candidates lie 8 px apart around the point, and a candidate counts only if its straight distance
// is within reach. From (784, 464) the water at (800, 480) is 16 px off on both axes, so sqrt(512)
// = 22.6 px away: reach 18 spans three steps each way and contains it, yet refuses it, while 23
// accepts it. From x = 2000 the column at 952 is 131 steps, or 1048 px, away and so within 1100.
TEST_F(HubTest, NearestWaterSearchesTheLatticeWithinReach) {
    struct Case {
        Vec2 point;
        double reach;
        Vec2 expected;
        const char* why;
    };
    const Vec2 none = Vec2::no_point();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{784, 464},
         18,
         none,
         "the lone wet tile is 22.6 px off on the diagonal: in the 7 x 7 lattice, not in reach"},
        {{784, 464}, 23, {800, 480}, "a longer reach takes it"},
        {{784, 480}, 16, {800, 480}, "a probe exactly at the reach counts"},
        {{784, 480}, 15.9, none, "just short of it"},
        {{728, 340}, 18, {728, 332}, "wet 8 px above and 8 px below: the upper row wins"},
        {{80, 80}, 0, {80, 80}, "in the water, the point itself"},
        {{2000, 300},
         1100,
         {952, 300},
         "from far off, the hub's last wet column; the map's column past the edge is not water"},
        {{5000, 5000}, 18, none, "nothing near"},
        {{784, 464}, -1, none, "a negative reach"},
        {{784, 464}, nan, none, "no reach at all"},
    };
    for (const Case& c : cases) {
        const Vec2 got = TalvaneHub::nearest_water(c.point, c.reach);
        EXPECT_TRUE(got == c.expected) << c.why << ": got (" << got.x << ", " << got.y << ")";
    }
}

// The table holds functions, not values, so a place is read when the loop runs, with the fixture
// already mounted. The expected points include at least one fallback, the furnace, whose marker
// name must then appear in the warnings.
TEST_F(HubTest, PlacesComeFromMarkersOrTheirFallbacks) {
    struct Place {
        Vec2 (*read)();
        Vec2 expected;
        const char* name;
    };
    const Place places[] = {
        {TalvaneHub::RESPAWN, {480, 560}, "Arrivee"},
        {TalvaneHub::SIGN, {520, 540}, "Panneau"},
        {TalvaneBoard::POINT, {520, 540}, "the help board stands at the sign"},
        {TalvaneHub::MARKET, {700, 560}, "Marche"},
        {TalvaneHub::SAWMILL, {412, 552}, "Scierie"},
        {TalvaneHub::FURNACE, {1022, 462}, "Fonderie"},
        {TalvaneHub::KITCHEN, {836, 534}, "Cuisine"},
        {TalvaneHub::APOTHECARY, {768, 568}, "Apothicaire"},
        {TalvaneHub::LIORA, {798, 488}, "Liora"},
        {TalvaneHub::BERTIN, {1190, 506}, "Bertin"},
        {TalvaneHub::ALDER, {662, 486}, "Alder"},
    };
    for (const Place& place : places) EXPECT_TRUE(place.read() == place.expected) << place.name;
    // These are whole-vector comparisons, so the order of the markers counts as well as their
    // positions.
    EXPECT_EQ(TalvaneHub::ORES(), (std::vector<Vec2>{{300, 400}, {320, 410}}));
    EXPECT_EQ(TalvaneHub::GLOWS(), (std::vector<Vec2>{{200, 300}, {210, 310}}));
    EXPECT_EQ(TalvaneRunes::PEDESTALS(), (std::vector<Vec2>{{600, 600}, {620, 600}, {640, 600}, {660, 600}}));
    const auto& warnings = TalvaneWorldContext::current().maps.warnings;
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.find("Fonderie") != std::string::npos;
    })) << "a fallback in use is warned about";
}

// The first call fails for want of the atlas, and mounting the pictures without clearing the cache
// must be enough for the next call to succeed. The second comparison is between shared pointers,
// so it demands the same picture object, not merely equal pixels.
TEST_F(HubTest, MinimapWaitsForTheTerrainAtlasThenKeepsItsPicture) {
    EXPECT_EQ(TalvaneHub::minimap(), nullptr) << "no atlas mounted yet";
    mount_pictures();
    const std::shared_ptr<const Image> picture = TalvaneHub::minimap();
    ASSERT_NE(picture, nullptr) << "a failure is not cached";
    EXPECT_EQ(picture->size(), (Vec2i{240, 160}));
    EXPECT_EQ(TalvaneHub::minimap(), picture) << "built once";

    // White at alpha 128 over grass: 58 + (255 - 58) x 128 / 255 = 157 for red and blue, and 157 +
    // (255 - 157) x 128 / 255 = 206 for green.
    const Color veiled = Color::from_rgba8(157, 206, 157);
    struct Probe {
        Vec2i pixel;
        Color expected;
        const char* why;
    };
    // One minimap pixel stands for 4 hub pixels, 960 x 640 becoming 240 x 160. The 16 x 12 relief
    // picture with its top-left corner at (400, 288) therefore covers 4 x 3 pixels from (100, 72):
    // x 100 to 103 and y 72 to 74. That is why (99, 73) and (101, 75) must still be grass.
    const Probe probes[] = {
        {{2, 2}, WATER, "the lake's ground tiles"},
        {{100, 100}, GRASS, "grass"},
        {{238, 80}, WATER, "the wet right edge"},
        {{20, 157}, Color::hex(TalvaneHub::SEA), "cells without ground show the sea"},
        {{161, 21}, veiled, "a half-transparent tile of a later layer blends over the ground"},
        {{101, 73}, ROCK, "a relief piece at a quarter of its size and place"},
        {{99, 73}, GRASS, "left of the piece"},
        {{101, 75}, GRASS, "below its 3 rows"},
        {{151, 72}, GRASS, "a piece whose picture is missing adds nothing"},
        {{55, 55}, GRASS, "a relief child that is no scenery piece adds nothing"},
    };
    for (const Probe& probe : probes) {
        const Rgba8 got = picture->get_pixel_rgba8(probe.pixel.x, probe.pixel.y);
        EXPECT_TRUE(same_colour(got, probe.expected, 2)) << probe.why << ": " << shown(got);
    }
}

TEST_F(HubTest, BuildPlacesGroundReliefAndWalls) {
    mount_pictures();
    Node2D world("World");
    YSort actors("Actors");
    const std::optional<HubNodes> nodes = TalvaneHub::build(world, actors);
    ASSERT_TRUE(nodes);

    ASSERT_NE(nodes->ground, nullptr);
    EXPECT_EQ(nodes->ground->parent(), &world);
    EXPECT_EQ(nodes->ground->name(), "SolHub");
    EXPECT_EQ(nodes->ground->z_index(), TalvaneHub::GROUND_Z);
    ASSERT_NE(nodes->ground->texture(), nullptr);
    const Image& ground = *nodes->ground->texture()->image;
    EXPECT_EQ(ground.size(), TalvaneHub::SIZE);
    EXPECT_TRUE(same_colour(ground.get_pixel_rgba8(5, 5), WATER));
    EXPECT_TRUE(same_colour(ground.get_pixel_rgba8(400, 400), GRASS));
    // These two points lie 8 px apart in one tile, so they show that the ground is painted at full
    // size with the tile's halves the right way up.
    EXPECT_TRUE(same_colour(ground.get_pixel_rgba8(728, 340), GRASS));
    EXPECT_TRUE(same_colour(ground.get_pixel_rgba8(728, 348), WATER));

    // Walls: the map's rectangle, then every water run, all in world place.
    ASSERT_NE(nodes->collisions, nullptr);
    EXPECT_EQ(nodes->collisions->parent(), &world);
    EXPECT_EQ(nodes->collisions->name(), "CollisionsHub");
    std::vector<Rect2> walls;
    for (const CollisionShape2D* shape : nodes->collisions->collision_shapes()) {
        // A shape's position is its centre, so half the size is taken off to get the corner that
        // Rect2 stores. The body's own position is not added, so the comparison holds only while
        // that body sits at the origin.
        walls.push_back(Rect2(shape->position() - shape->shape().size() / 2, shape->shape().size()));
    }
    // The solids come in a fixed order: the map's rectangle at 0, the relief piece's at 1, water
    // from 2 on. The piece carries its own shape, so the walls skip index 1 and walls[i] matches
    // solids[i + 1] from there on. A change to that order breaks the offsets below.
    const std::vector<Rect2>& solids = TalvaneMaps::hub_solids();
    ASSERT_EQ(walls.size(), solids.size() - 1) << "every solid but the relief piece's";
    EXPECT_EQ(walls[0], Rect2(100, 500, 32, 16));
    EXPECT_EQ(std::vector<Rect2>(walls.begin() + 1, walls.end()),
              std::vector<Rect2>(solids.begin() + 2, solids.end()));
    EXPECT_EQ(walls[1], Rect2(0, 0, 320, 8)) << "the lake's first row";

    // Relief: y-sorted under the actors, each piece standing on its bottom edge.
    ASSERT_NE(nodes->relief, nullptr);
    EXPECT_EQ(nodes->relief->parent(), &actors);
    EXPECT_TRUE(nodes->relief->is_y_sort_enabled());
    const std::vector<StaticBody2D*> pieces = nodes->relief->children_of_type<StaticBody2D>();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->position(), (Vec2{400, 300}));
    const std::vector<CollisionShape2D*> rock = pieces[0]->collision_shapes();
    ASSERT_EQ(rock.size(), 1u);
    // Piece position plus shape centre minus half the size gives the world corner. The picture's
    // top-left corner is at (400, 288), so the solid begins 2 px right of it and 4 px below.
    EXPECT_EQ(pieces[0]->position() + rock[0]->position() - rock[0]->shape().size() / 2, (Vec2{402, 292}));
    const auto* picture = pieces[0]->find_child<Sprite2D>("Image");
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->texture(), nullptr);
    // The picture reaches 12 px up from the body's position, so its bottom edge lies at y = 300,
    // the height by which the piece is sorted against the actors.
    EXPECT_EQ(picture->rect(), Rect2(0, -12, 16, 12));
}

TEST_F(HubTest, BuildAddsNothingWithoutTheHubMap) {
    // Unmounting comes before the reset, so no hub map can be read or remembered. The build must
    // find that out before it adds its first node, hence the two child counts of zero.
    GameData::shutdown();
    fresh_world();
    Node2D world("World");
    YSort actors("Actors");
    EXPECT_FALSE(TalvaneHub::build(world, actors));
    EXPECT_EQ(world.child_count(), 0u);
    EXPECT_EQ(actors.child_count(), 0u);
}

TEST_F(HubTest, DecorativeTreesSwayOutOfStep) {
    mount_pictures();
    struct Case {
        const char* sprite;
        double x;
        bool animated;
        int frame;
        Vec2 offset;
    };
    // The offsets centre a picture on the point and let it reach 3 px below: a frame of 32 x 34
    // starts at (-16, -31), the 10 x 10 ore at (-5, -7).
    const Case cases[] = {
        {"spr_deco_tree_01", 37, true, 1, {-16, -31}},   {"spr_deco_tree_01", -3, true, 1, {-16, -31}},
        {"spr_deco_tree_01", 40.9, true, 0, {-16, -31}}, {"../../etc/passwd", 38, true, 2, {-16, -31}},
        {"spr_deco_ore_coal", 37, false, 0, {-5, -7}},
    };
    YSort actors("Actors");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " at x " + std::to_string(c.x));
        const HubTree entry{c.sprite, {c.x, 100}};
        EXPECT_EQ(TalvaneHub::tree_base(entry), entry.point);
        Node2D* decor = TalvaneHub::tree_decor(actors, entry);
        ASSERT_NE(decor, nullptr);
        EXPECT_EQ(decor->parent(), &actors);
        EXPECT_EQ(decor->position(), entry.point);
        if (c.animated) {
            auto* tree = dynamic_cast<AnimatedSprite2D*>(decor);
            ASSERT_NE(tree, nullptr);
            ASSERT_EQ(tree->sprite_frames()->frame_count(tree->animation()), 4);
            EXPECT_EQ(tree->sprite_frames()->fps(tree->animation()), TalvaneHub::TREE_FPS);
            EXPECT_TRUE(tree->is_playing());
            EXPECT_EQ(tree->frame(), c.frame);
            EXPECT_EQ(tree->offset(), c.offset);
            // The offset is measured from the top-left corner, which holds only while centring is
            // off.
            EXPECT_FALSE(tree->is_centered());
        } else {
            auto* still = dynamic_cast<Sprite2D*>(decor);
            ASSERT_NE(still, nullptr);
            EXPECT_NE(still->texture(), nullptr);
            EXPECT_EQ(still->rect(), Rect2(c.offset, {10, 10}));
        }
    }
}

// The packaged hub: the port opens on water and the picture
// covers the whole hub.
TEST(ShippedHub, PortOpensOnWaterAndTheMinimapCoversTheHub) {
    ASSERT_TRUE(GameData::exists("scenes/maps/bourg.tmj")) << "the packaged hub map is missing";
    TalvaneWorldContext::current().reset();
    TalvaneHub::clear_cache();
    // The fallback is the "no point" value rather than the default, so a missing marker stops the
    // test instead of passing for a real place.
    const Vec2 port = TalvaneMaps::point("Port", Vec2::no_point());
    ASSERT_FALSE(port.is_no_point());
    EXPECT_TRUE(TalvaneHub::is_water(port + Vec2{0, 40}));
    EXPECT_FALSE(TalvaneHub::is_water(TalvaneHub::RESPAWN()));
    // The atlas may be absent from the mounted data, and the minimap cannot be built without it,
    // so this part runs only when it exists.
    if (GameData::exists(TalvaneHub::TERRAIN)) {
        const std::shared_ptr<const Image> picture = TalvaneHub::minimap();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), (Vec2i{240, 160}));
    }
    // Drops the packaged hub's picture so that a later test does not inherit it.
    TalvaneHub::clear_cache();
}

}  // namespace
