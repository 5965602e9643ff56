/*
 * Builds whole worlds through SimWorld and checks which resources, enemies, people, lights and
 * coasts they hold, in what order and under what ids. An id is a place in the build order, so the
 * expected order is worked out from the number of hub trees T and ore veins O. Maps, hub data and
 * wild seeds live in shared state outside the world, so the fixture resets it around a test and
 * again after mounting another hub map. The last tests compare two builds with each other, then
 * look at builds without and with a display.
 */
#include "world/prototype_world.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/point_light_2d.h"
#include "engine/scene/sprite_2d.h"
#include "engine/vfs/game_data.h"
#include "housing/talvane_housing.h"
#include "sim_world.h"
#include "world/map_records.h"
#include "world/prototype_resource.h"
#include "world/talvane_breach.h"
#include "world/talvane_hub.h"
#include "world/talvane_island.h"
#include "world/talvane_maps.h"
#include "world/talvane_npc.h"
#include "world/talvane_ruins.h"
#include "world/talvane_village.h"
#include "world/talvane_wild.h"
#include "world/talvane_world_context.h"

namespace {

using Kind = PrototypeResource::Kind;

// Every world starts from freshly read maps and the starting wild seeds.
class PrototypeWorldTest : public ::testing::Test {
protected:
    void SetUp() override { TalvaneWorldContext::current().reset(); }
    void TearDown() override {
        // The package goes first, so that whatever is read after the reset and the cache clearing
        // comes from the packaged game again.
        if (!_package.empty()) GameData::unmount(_package);
        TalvaneWorldContext::current().reset();
        TalvaneHub::clear_cache();
        // The sink set by record_errors captures this fixture, so it has to be replaced before the
        // fixture is destroyed.
        logging::set_sink({});
    }
    // A hub map of the fixtures over the packaged game. Its missing markers
    // are warned about; only errors are kept.
    void mount_hub(const std::string& fixture) {
        record_errors();
        _package = std::string(TALVANE_FIXTURES_DIR) + "/" + fixture;
        ASSERT_EQ(GameData::mount_package(_package), "");
        // Both are dropped after the mount, because anything read earlier would still describe the
        // previous hub.
        TalvaneWorldContext::current().reset();
        TalvaneHub::clear_cache();
    }
    std::vector<std::string> errors;
    void record_errors() {
        logging::set_sink([this](logging::Level level, std::string_view line) {
            // The line arrives as a view, so its text is copied into errors to outlast the call.
            if (level == logging::Level::error) errors.emplace_back(line);
        });
    }

private:
    // Empty until mount_hub is used, which is how TearDown knows whether there is something to
    // unmount.
    std::string _package;
};

std::vector<Kind> kinds_of(const PrototypeWorld& world) {
    std::vector<Kind> kinds;
    for (const PrototypeResource* node : world.resources) kinds.push_back(node->kind);
    return kinds;
}

// What the numbering must be with T numbered hub trees and O ore veins.
std::vector<Kind> expected_kinds(size_t trees, size_t ores) {
    // The total is 2 + T + 3 + O + 4 · 10, or 45 + T + O. With T = 3 and O = 2 that is 50: trees
    // at 2 to 4, furnace at 5, veins at 8 and 9, and the first island at 10.
    std::vector<Kind> kinds{Kind::WORKBENCH, Kind::SIGN};
    kinds.insert(kinds.end(), trees, Kind::TREE);
    kinds.insert(kinds.end(), {Kind::FURNACE, Kind::KITCHEN, Kind::APOTHECARY});
    kinds.insert(kinds.end(), ores, Kind::ORE);
    for (int island = 0; island < 4; ++island) {
        // An island takes ten places in a row: six trees, three veins, then its chest.
        kinds.insert(kinds.end(), 6, Kind::TREE);
        kinds.insert(kinds.end(), 3, Kind::ORE);
        kinds.push_back(Kind::CHEST);
    }
    return kinds;
}

void expect_numbered_in_order(const PrototypeWorld& world) {
    // Resources and enemies are numbered separately, both from 0, so an id means something only
    // together with its list.
    for (size_t i = 0; i < world.resources.size(); ++i) EXPECT_EQ(world.resources[i]->net_id, int64_t(i));
    for (size_t i = 0; i < world.enemies.size(); ++i) EXPECT_EQ(world.enemies[i]->net_id, int64_t(i));
}

TEST_F(PrototypeWorldTest, ShippedHubNumbersResourcesAndEnemiesInBuildOrder) {
    SimWorld sim;
    const PrototypeWorld& world = *sim.build_world();
    size_t trees = 0;
    for (const MapMarker& marker : TalvaneMaps::group("Arbres"))
        trees += TalvaneRuins::inside(marker.position) ? 0 : 1;
    const size_t ores = TalvaneHub::ORES().size();
    ASSERT_GT(trees, 0u);
    EXPECT_EQ(world.resources.size(), 45 + trees + ores);
    EXPECT_EQ(kinds_of(world), expected_kinds(trees, ores));
    expect_numbered_in_order(world);
    EXPECT_EQ(world.resources[0]->position(), TalvaneHub::SAWMILL());
    EXPECT_EQ(world.resources[1]->position(), TalvaneHub::SIGN());
    // Workbench and sign take 0 and 1 and the trees follow, which puts the furnace at 2 + T.
    EXPECT_EQ(world.furnace, world.resources[2 + trees]);
    EXPECT_EQ(world.market_point, TalvaneHub::MARKET() + Vec2(0, 14));

    std::vector<std::string> kinds;
    for (const TalvaneEnemy* enemy : world.enemies) kinds.push_back(enemy->kind());
    const std::vector<std::string> want{"slime",    "slime",      "slime",   "guardian", "guardian",
                                        "golem",    "golem",      "slime",   "slime",    "slime",
                                        "guardian", "golem",      "slime",   "slime",    "slime",
                                        "golem",    "crypt_lord", "abyssal", "abyssal",  "abyssal"};
    EXPECT_EQ(kinds, want);
    // The crypt's boss is the seventeenth enemy, and the three breach guards close the list at 17
    // to 19. The guards exist from the start but dormant, so their ids are already settled.
    EXPECT_EQ(world.crypt_boss, world.enemies[16]);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(world.breach_guards[i], world.enemies[17 + i]);
        EXPECT_TRUE(world.breach_guards[i]->dormant());
    }
    // The people: the three commission givers, the residents, the walkers,
    // then the crypt's keeper.
    std::vector<std::string> names;
    for (const TalvaneNpc* npc : world.npcs) names.push_back(npc->display_name);
    std::vector<std::string> want_names{"Liora", "Bertin", "Maître Alder"};
    for (const TalvaneVillage::Resident& r : TalvaneVillage::RESIDENTS())
        want_names.push_back(r.display_name);
    for (const TalvaneVillage::Walker& w : TalvaneVillage::WALKERS()) want_names.push_back(w.display_name);
    want_names.push_back("Le Veilleur");
    EXPECT_EQ(names, want_names);
    EXPECT_EQ(world.keeper, world.npcs.back());
    EXPECT_EQ(world.npcs[0]->position(), TalvaneHub::LIORA());
    EXPECT_EQ(world.npcs[2]->lines.size(), 12u);
    ASSERT_NE(world.housing, nullptr);
    EXPECT_EQ(world.housing->name(), "Housing");

    for (int index = 0; index < 4; ++index) {
        const auto& content = world.wild_content[static_cast<size_t>(index)];
        // Five fixed nodes, the hub trees and the veins come before the islands. With T = 3 and O
        // = 2, island 1 starts at 5 + 3 + 2 + 10 = 20 and its chest is 29.
        EXPECT_EQ(content.trees.front()->net_id, int64_t(5 + trees + ores + 10 * index));
        EXPECT_EQ(content.chest->net_id, int64_t(5 + trees + ores + 10 * index + 9));
    }
}

TEST_F(PrototypeWorldTest, ATreeInTheRuinsIsSceneryAndShiftsNoNumber) {
    mount_hub("world_numbering");
    SimWorld sim;
    const PrototypeWorld& world = *sim.build_world();
    // Four tree markers, one inside the ruins: three numbered trees, two ores.
    EXPECT_EQ(kinds_of(world), expected_kinds(3, 2));
    EXPECT_EQ(world.resources.size(), 45u + 3 + 2);
    // These positions show which markers were numbered: the trees take 2 to 4, and the furnace
    // follows directly at 5 with no gap for the one in the ruins.
    EXPECT_EQ(world.resources[2]->position(), Vec2(100, 120));
    EXPECT_EQ(world.resources[3]->hub_tree, "spr_deco_tree_02");
    EXPECT_EQ(world.resources[4]->position(), Vec2(180, 120));
    EXPECT_EQ(world.resources[5], world.furnace);
    EXPECT_EQ(world.resources[8]->position(), Vec2(300, 400));
    EXPECT_EQ(world.resources[10]->kind, Kind::TREE);  // the first wild tree: 5 + T + O
    expect_numbered_in_order(world);
    EXPECT_EQ(world.rune_pedestals.size(), 4u);
    EXPECT_EQ(world.night_lights.size(), 2u);
    EXPECT_EQ(world.night_lights[1]->position(), Vec2(210, 310));
}

TEST_F(PrototypeWorldTest, EmptyGroupsLeaveOnlyTheFixedNodesAndMissingMarkersAreLogged) {
    // The ruins fixture has its four pedestals but no trees, ores or glows.
    mount_hub("ruins");
    SimWorld sim;
    const PrototypeWorld& world = *sim.build_world();
    // With T and O both 0 the fixed nodes close up: the furnace moves to 2 and the first wild tree
    // to 5.
    EXPECT_EQ(world.resources[2]->kind, Kind::FURNACE);
    EXPECT_EQ(world.resources[3]->kind, Kind::KITCHEN);
    EXPECT_EQ(world.resources[4]->kind, Kind::APOTHECARY);
    EXPECT_EQ(world.resources[5]->kind, Kind::TREE);
    EXPECT_EQ(world.resources.size(), 45u);
    EXPECT_EQ(world.enemies.size(), 20u);
    // Only the forge glow: the second glow has no marker, and the build says so.
    EXPECT_EQ(world.night_lights.size(), 1u);
    // The absent trees and veins raise no error of their own; the one error kept names the group
    // of the missing glow.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Lueurs"), std::string::npos);
}

TEST_F(PrototypeWorldTest, TwoBuildsAgreeOnEveryIdPositionAndShape) {
    // Holds plain values rather than pointers, because the world is gone once the lambda returns
    // and its sim is destroyed.
    struct Snapshot {
        std::vector<Value> rows;
        std::vector<std::vector<Vec2>> coasts;
        bool operator==(const Snapshot&) const = default;
    };
    auto snapshot = [] {
        // Without this reset the second build would start from whatever shared state the first one
        // left behind.
        TalvaneWorldContext::current().reset();
        SimWorld sim;
        const PrototypeWorld& world = *sim.build_world();
        Snapshot s;
        for (const PrototypeResource* node : world.resources) {
            s.rows.push_back(Value::array(
                {node->net_id, static_cast<int>(node->kind), node->position().x, node->position().y}));
        }
        for (const TalvaneEnemy* enemy : world.enemies) s.rows.push_back(enemy->network_state());
        for (const StaticBody2D* coast : world.island_bodies) {
            std::vector<Vec2> shapes;
            for (const CollisionShape2D* shape : coast->collision_shapes()) {
                // Position and size are stored in turn, so a coast with n shapes gives 2n entries
                // and a changed order shows as a difference.
                shapes.push_back(shape->position());
                shapes.push_back(shape->shape().size());
            }
            s.coasts.push_back(shapes);
        }
        return s;
    };
    // The comparison is exact, with no tolerance, so even a rounding difference between the builds
    // would fail.
    EXPECT_TRUE(snapshot() == snapshot());
}

TEST_F(PrototypeWorldTest, HeadlessBuildSkipsThePicturesButKeepsEveryCoast) {
    SimWorld sim;
    const PrototypeWorld& world = *sim.build_world();
    EXPECT_EQ(world.color_grade, nullptr);
    ASSERT_EQ(world.island_sprites.size(), 20u);
    ASSERT_EQ(world.island_bodies.size(), 20u);
    for (int slot = 0; slot < 20; ++slot) {
        SCOPED_TRACE(slot);
        // The sprite is still made and placed, only without a texture, so a slot number indexes
        // the same lists with or without a display.
        EXPECT_EQ(world.island_sprites[size_t(slot)]->texture(), nullptr);
        EXPECT_EQ(world.island_sprites[size_t(slot)]->position(), TalvaneIsland::rect(slot).position);
        EXPECT_FALSE(world.island_bodies[size_t(slot)]->collision_shapes().empty());
        EXPECT_EQ(world.island_bodies[size_t(slot)]->collision_layer(), 1u);
        // On layer 1 the coast can be run into by bodies whose mask includes that layer; a mask of
        // 0 means it looks for no contacts itself.
        EXPECT_EQ(world.island_bodies[size_t(slot)]->collision_mask(), 0u);
    }
}

}  // namespace

namespace {

TEST_F(PrototypeWorldTest, WithADisplayTheGradeAndThePicturesAreMade) {
    SimWorld sim;
    Platform platform = Platform::of_build();
    platform.display = true;
    // The platform is handed over before build_world, since the build itself decides whether to
    // make the grade and the pictures.
    sim.tree.services().platform = &platform;
    const PrototypeWorld& world = *sim.build_world();
    EXPECT_NE(world.color_grade, nullptr);
    for (int slot = 0; slot < 20; ++slot) {
        SCOPED_TRACE(slot);
        const TextureRef& ground = world.island_sprites[size_t(slot)]->texture();
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->width, 448);
        ASSERT_EQ(world.dock_sprites[size_t(slot)].size(), 2u);
        EXPECT_NE(world.dock_sprites[size_t(slot)][0].sprite->texture(), nullptr);
        // Of the two dock sprites, the second is the landed boat, placed at a fixed offset from
        // the dock of its slot.
        EXPECT_EQ(world.dock_sprites[size_t(slot)][1].sprite->position(),
                  TalvaneIsland::dock(slot) + PrototypeWorld::LANDED_BOAT_OFFSET);
    }
}

}  // namespace
