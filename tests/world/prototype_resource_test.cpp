/*
 * Checks how a PrototypeResource takes strikes, opens as a chest, regrows, exchanges state tuples,
 * collides and draws. Tests of plain state use Counted, a bare node that gets no updates. Those
 * that need time, physics or drawing go through ResourceWorld, where add puts a node in the tree,
 * run steps it frame by frame and recorded holds what was drawn. ResourcePictures adds small PNG
 * files mounted over the game data. Signal counts matter throughout: an accepted strike, an
 * opening or a regrowth on the authority raises one signal, while refusals, resets and applied
 * tuples raise none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/canvas/null_backend.h"
#include "engine/canvas/recording_backend.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_space.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"
#include "engine/vfs/game_data.h"
#include "support/hidden_game_data.h"
#include "support/temp_dir.h"
#include "world/prototype_resource.h"

namespace fs = std::filesystem;

namespace {

using Kind = PrototypeResource::Kind;

// The kinds are listed by hand, so a kind added to the enum reaches the loops over this array only
// once it is added here too.
constexpr Kind ALL_KINDS[] = {Kind::TREE,  Kind::WORKBENCH, Kind::SIGN,    Kind::ORE,
                              Kind::FURNACE, Kind::CHEST,   Kind::KITCHEN, Kind::APOTHECARY};

// A resource node outside any tree, counting its signals.
struct Counted {
    explicit Counted(Kind kind) {
        node.kind = kind;
        node.net_id = 7;
        // The slot captures this, so a Counted has to stay where it was built; a moved or copied
        // one would leave the slot counting into the old object.
        node.state_changed.connect([this] { ++signals; });
    }
    PrototypeResource node;
    int signals = 0;
};

// Resource nodes in a tree run on fake time at 60 frames a second.
class ResourceWorld : public ::testing::Test {
protected:
    // Space and backend are in place before a test adds its first node, so nodes enter a tree that
    // can already collide and record.
    void SetUp() override {
        space.attach(tree);
        tree.set_backend(&recorded);
    }

    PrototypeResource* add(Kind kind, Vec2 at = {100, 80}, bool hub = true) {
        auto node = std::make_unique<PrototypeResource>();
        // kind and hub are set before add_child, so the node enters the tree already knowing what
        // it is. The tree takes ownership, and the raw pointer handed back is good only until the
        // node is freed. The counter is connected last, and all nodes of one test share the same
        // signals count.
        node->kind = kind;
        node->hub = hub;
        node->set_position(at);
        PrototypeResource* raw = tree.root()->add_child(std::move(node));
        raw->state_changed.connect([this] { ++signals; });
        return raw;
    }
    // A call with 1.0 / 60.0 seconds is one frame, the smallest step that both updates and draws.
    void run(double seconds) { runner.run_for(seconds, 60.0); }

    SceneTree tree;
    PhysicsSpace space;
    HeadlessRunner runner{tree};
    RecordingBackend recorded;
    int signals = 0;
};

TEST(PrototypeResource, KindsAnswerTheirQuestionsAndPrompts) {
    // Kinds that cannot be harvested still answer "wood" for harvest_item, so that answer has to
    // be read together with is_harvestable. Chest and sign have no station, which shows as an
    // empty id.
    const struct {
        Kind kind;
        bool harvestable;
        const char* item;
        const char* station;
        const char* prompt;
    } cases[] = {
        {Kind::TREE, true, "wood", "", "Couper du bois  ·  0 / 3"},
        {Kind::ORE, true, "iron_ore", "", "Miner du fer  ·  0 / 3"},
        {Kind::WORKBENCH, false, "wood", "sawmill", "Ouvrir la scierie"},
        {Kind::FURNACE, false, "wood", "furnace", "Ouvrir la fonderie"},
        {Kind::KITCHEN, false, "wood", "kitchen", "Cuisiner"},
        {Kind::APOTHECARY, false, "wood", "apothecary", "Préparer un baume"},
        {Kind::CHEST, false, "wood", "", "Ouvrir le coffre"},
        {Kind::SIGN, false, "wood", "", "Lire le panneau"},
    };
    for (const auto& c : cases) {
        Counted r(c.kind);
        const int n = static_cast<int>(c.kind);
        EXPECT_EQ(r.node.is_harvestable(), c.harvestable) << n;
        EXPECT_EQ(r.node.harvest_item(), c.item) << n;
        EXPECT_EQ(r.node.station_id(), c.station) << n;
        EXPECT_EQ(r.node.prompt(), c.prompt) << n;
        EXPECT_TRUE(r.node.available()) << n;
        // The tuple is net_id, hits and remaining regrowth. Counted supplies the 7, and a fresh
        // node has no hits and nothing to wait for.
        EXPECT_EQ(r.node.network_state(), Value::array({7, 0, 0.0})) << n;
        // The comparison above can also hold for an integer 0, so this line pins the regrowth down
        // as a real number.
        EXPECT_TRUE(r.node.network_state()[2].is_number_float()) << n;
    }
}

TEST(PrototypeResource, ThirdStrikeFellsATreeOrDepletesAVein) {
    const struct {
        Kind kind;
        double regrow;
        const char* prompt;
    } cases[] = {{Kind::TREE, 24.0, "Couper du bois  ·  2 / 3"}, {Kind::ORE, 36.0, "Miner du fer  ·  2 / 3"}};
    for (const auto& c : cases) {
        Counted r(c.kind);
        // strike returns true for the felling blow alone. The first two return false although they
        // count and signal, so the result does not tell whether a blow was accepted.
        EXPECT_FALSE(r.node.strike());
        EXPECT_FALSE(r.node.strike());
        EXPECT_EQ(r.signals, 2);
        EXPECT_EQ(r.node.hits, 2);
        EXPECT_TRUE(r.node.available());
        EXPECT_EQ(r.node.prompt(), c.prompt);
        // A blow sets the shake timer to 0.23 s. Nothing updates this node, so the full value is
        // still there.
        EXPECT_DOUBLE_EQ(r.node.shake_remaining, 0.23);

        EXPECT_TRUE(r.node.strike());
        EXPECT_EQ(r.signals, 3);
        EXPECT_EQ(r.node.hits, 3);
        EXPECT_DOUBLE_EQ(r.node.regrow_remaining, c.regrow);
        EXPECT_FALSE(r.node.available());
        EXPECT_EQ(r.node.network_state(), Value::array({7, 3, c.regrow}));

        // A fourth blow falls during regrowth and is refused, which keeps hits at 3, the largest
        // count a tuple may carry.
        EXPECT_FALSE(r.node.strike());
        EXPECT_EQ(r.signals, 3);
        EXPECT_EQ(r.node.hits, 3);
    }
}

TEST(PrototypeResource, RefusalsChangeNothingAndSignalNothing) {
    for (Kind kind : ALL_KINDS) {
        Counted r(kind);
        // Trees and veins are skipped here because a strike on them is valid and would raise a
        // signal, breaking the zero count below.
        if (!r.node.is_harvestable()) {
            EXPECT_FALSE(r.node.strike()) << static_cast<int>(kind);
            EXPECT_EQ(r.node.hits, 0);
        }
        if (kind != Kind::CHEST) {
            EXPECT_FALSE(r.node.open_chest()) << static_cast<int>(kind);
            EXPECT_EQ(r.node.regrow_remaining, 0.0);
        }
        EXPECT_EQ(r.signals, 0) << static_cast<int>(kind);
    }
    // A replica waits for the server whatever it is asked.
    for (Kind kind : {Kind::TREE, Kind::CHEST}) {
        Counted r(kind);
        r.node.network_replica = true;
        // Each call is one that the kind would otherwise accept (strike for the tree, open_chest
        // for the chest), so the refusal comes from network_replica.
        EXPECT_FALSE(r.node.strike());
        EXPECT_FALSE(r.node.open_chest());
        EXPECT_EQ(r.node.hits, 0);
        EXPECT_TRUE(r.node.available());
        EXPECT_EQ(r.signals, 0);
    }
}

TEST(PrototypeResource, AnEmptiedChestStaysEmptyUntilResetOrAnOpenTuple) {
    Counted r(Kind::CHEST);
    EXPECT_TRUE(r.node.open_chest());
    EXPECT_EQ(r.signals, 1);
    // An emptied chest is stored as a regrowth of one billion seconds, about 31.7 years, which no
    // session waits out. The same number is the upper limit for regrowth in a tuple.
    EXPECT_DOUBLE_EQ(r.node.regrow_remaining, 1'000'000'000.0);
    EXPECT_FALSE(r.node.available());
    EXPECT_EQ(r.node.prompt(), "Coffre vide");
    EXPECT_FALSE(r.node.open_chest());
    EXPECT_EQ(r.signals, 1);

    r.node.reset_state();
    EXPECT_TRUE(r.node.available());
    EXPECT_EQ(r.node.prompt(), "Ouvrir le coffre");
    // reset_state works silently: the count is still the 1 from the opening.
    EXPECT_EQ(r.signals, 1);

    ASSERT_TRUE(r.node.open_chest());
    // A regrowth of 0.0 makes the chest available again, also without a signal. The 2 below comes
    // from the two openings.
    EXPECT_TRUE(r.node.apply_network_state(Value::array({7, 0, 0.0})));
    EXPECT_TRUE(r.node.available());
    EXPECT_EQ(r.signals, 2);
}

TEST(PrototypeResource, TuplesAreTakenOnlyWhenEveryPartIsInRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // hits and regrow are what the node must hold after the call. For a refused tuple they are the
    // starting 1 and 2.0, so nothing is taken in part: {7, 4, 0.0} has a valid regrowth, yet 2.0
    // stays. The limits are inclusive, with 1'000'000'000.0 taken and one second more refused. A
    // real number serves as hits if it is whole, so 2.0 passes and 1.5 does not.
    const struct {
        const char* what;
        Value tuple;
        bool taken;
        int64_t hits;
        double regrow;
    } cases[] = {
        {"felled", Value::array({7, 3, 24.0}), true, 3, 24.0},
        {"whole-valued reals", Value::array({7, 2.0, 5}), true, 2, 5.0},
        {"locked chest", Value::array({7, 0, 1'000'000'000.0}), true, 0, 1'000'000'000.0},
        {"id is not read", Value::array({"x", 1, 0.0}), true, 1, 0.0},
        {"hits 4", Value::array({7, 4, 0.0}), false, 1, 2.0},
        {"hits -1", Value::array({7, -1, 0.0}), false, 1, 2.0},
        {"fractional hits", Value::array({7, 1.5, 0.0}), false, 1, 2.0},
        {"text hits", Value::array({7, "2", 0.0}), false, 1, 2.0},
        {"boolean hits", Value::array({7, true, 0.0}), false, 1, 2.0},
        {"negative regrowth", Value::array({7, 1, -0.5}), false, 1, 2.0},
        {"regrowth past the lock", Value::array({7, 1, 1'000'000'001.0}), false, 1, 2.0},
        {"NaN regrowth", Value::array({7, 1, nan}), false, 1, 2.0},
        {"infinite regrowth", Value::array({7, 1, inf}), false, 1, 2.0},
        {"text regrowth", Value::array({7, 1, "3"}), false, 1, 2.0},
        {"two elements", Value::array({7, 1}), false, 1, 2.0},
        {"four elements", Value::array({7, 1, 0.0, 0}), false, 1, 2.0},
        {"an object", Value{{"hits", 0}}, false, 1, 2.0},
        {"null", Value(), false, 1, 2.0},
    };
    for (const auto& c : cases) {
        Counted r(Kind::TREE);
        // The start is neither fresh nor felled, so a partial write or a reset to zero would both
        // show up.
        r.node.hits = 1;
        r.node.regrow_remaining = 2.0;
        EXPECT_EQ(r.node.apply_network_state(c.tuple), c.taken) << c.what;
        EXPECT_EQ(r.node.hits, c.hits) << c.what;
        EXPECT_EQ(r.node.regrow_remaining, c.regrow) << c.what;
        // A change of hits shakes the node; equal hits do not.
        EXPECT_EQ(r.node.shake_remaining > 0.0, c.hits != 1) << c.what;
        EXPECT_EQ(r.signals, 0) << c.what;
    }
}

TEST_F(ResourceWorld, FelledNodesStandAgainAfterTheirRegrowthOnTheAuthority) {
    const struct {
        Kind kind;
        double regrow;
    } cases[] = {{Kind::TREE, 24.0}, {Kind::ORE, 36.0}};
    for (const auto& c : cases) {
        PrototypeResource* node = add(c.kind);
        for (int i = 0; i < 3; ++i) node->strike();
        // The three blows raised three signals; clearing them leaves the one from regrowth to be
        // counted alone.
        signals = 0;
        // The wait is split to catch a node that rises early. For a tree, 23.9 s is 1434 frames
        // and the final 0.1 s is 6 more, 1440 in total.
        run(c.regrow - 0.1);
        EXPECT_FALSE(node->available());
        EXPECT_EQ(node->hits, 3);
        run(0.1);
        EXPECT_TRUE(node->available());
        EXPECT_EQ(node->hits, 0);
        EXPECT_EQ(node->regrow_remaining, 0.0);
        EXPECT_EQ(signals, 1);
        // A further second shows that regrowth is signalled once and not again on later updates.
        run(1.0);
        EXPECT_EQ(signals, 1);
        // Removal is queued, so a few frames are run to let it happen before the next kind is
        // added on the same spot.
        node->queue_free();
        run(0.1);
    }
}

TEST_F(ResourceWorld, NewGameRegrowthEndsOnTheNextUpdateWhileReplicasWait) {
    PrototypeResource* tree_node = add(Kind::TREE);
    for (int i = 0; i < 3; ++i) tree_node->strike();
    // 0.001 s is shorter than a frame of about 0.0167 s, so a single update has to finish the
    // regrowth and clear the hits.
    tree_node->regrow_remaining = 0.001;
    signals = 0;
    runner.frame(1.0 / 60.0);
    EXPECT_EQ(tree_node->hits, 0);
    EXPECT_TRUE(tree_node->available());
    EXPECT_EQ(signals, 1);

    PrototypeResource* replica = add(Kind::TREE, {140, 80});
    replica->network_replica = true;
    ASSERT_TRUE(replica->apply_network_state(Value::array({1, 3, 24.0})));
    // 60 s is well past the 24 s in the tuple, yet the replica's timer does not move: counting
    // down is the authority's work. The signal count stays at 1, since neither the tuple nor the
    // wait raises one.
    run(60.0);
    EXPECT_EQ(replica->regrow_remaining, 24.0);
    EXPECT_EQ(replica->hits, 3);
    EXPECT_EQ(signals, 1);
}

TEST_F(ResourceWorld, ABoxOnLayerOneSitsFourPixelsAboveTheOrigin) {
    for (Kind kind : ALL_KINDS) {
        // The nodes pile up on one spot. The checks read the node's own shape, so the overlap does
        // not matter.
        PrototypeResource* node = add(kind);
        EXPECT_EQ(node->collision_layer(), 1u);
        EXPECT_EQ(node->collision_mask(), 1u);
        const std::vector<CollisionShape2D*> shapes = node->collision_shapes();
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0]->shape(), Shape2D::rectangle(PrototypeResource::row(kind).box));
        EXPECT_EQ(shapes[0]->position(), (Vec2{0, -4}));
        EXPECT_TRUE(node->is_in_group("interactables"));
    }
    // The loop compares shapes with this same table and would pass for other sizes too; these two
    // lines fix real numbers.
    EXPECT_EQ(PrototypeResource::row(Kind::WORKBENCH).box, (Vec2{30, 10}));
    EXPECT_EQ(PrototypeResource::row(Kind::APOTHECARY).box, (Vec2{24, 8}));
}

TEST_F(ResourceWorld, SelectedRingAndOreSparklesShowOnlyWhileAvailable) {
    PrototypeResource* ore = add(Kind::ORE);
    ore->selected = true;
    run(1.0 / 60.0);
    std::vector<DrawCommand> drawn = recorded.commands_of("Resource");
    // One ring and four sparkles make five commands, with the ring drawn first.
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[0].kind, DrawKind::arc);
    EXPECT_EQ(drawn[0].point, (Vec2{0, -2}));
    EXPECT_DOUBLE_EQ(drawn[0].radius, 14.0);
    EXPECT_DOUBLE_EQ(drawn[0].width, 1.2);
    EXPECT_EQ(drawn[0].segments, 32);
    EXPECT_EQ(drawn[0].color.to_hex(), Color::hex("ffe0a1").to_hex());
    const Vec2 corners[] = {{-7, -10}, {-5, -12}, {4, -7}, {6, -9}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn[1 + i].rect, (Rect2{corners[i], {2, 2}}));
        EXPECT_EQ(drawn[1 + i].color.to_hex(), Color::hex("c5dce9").to_hex());
    }

    ore->selected = false;
    run(1.0 / 60.0);
    // Four commands, not nine: the recording holds the latest frame only, so counts do not add up
    // between runs.
    EXPECT_EQ(recorded.commands_of("Resource").size(), 4u);

    ore->selected = true;
    // selected stays true here, so it is depletion alone that hides the ring along with the
    // sparkles.
    for (int i = 0; i < 3; ++i) ore->strike();
    run(1.0 / 60.0);
    EXPECT_TRUE(recorded.commands_of("Resource").empty());
}

// Pictures written into a package mounted over the game data.
class ResourcePictures : public ResourceWorld {
protected:
    void SetUp() override {
        ResourceWorld::SetUp();
        write("assets/licensed/sunnyside/furniture/ore_rock.png", 16, 14);
        write("assets/licensed/sunnyside/furniture/ore_rock_spent.png", 16, 9);
        write("assets/licensed/sunnyside/hub/objects/stump.png", 12, 8);
        // A strip of four frames, each 28 px wide and 43 px high.
        write("assets/licensed/sunnyside/hub/objects/spr_deco_tree_02.png", 28 * 4, 43);
        // mount_package returns an error text, and an empty one means success.
        ASSERT_EQ(GameData::mount_package(_dir.path()), "");
        // The caches are static and outlast a test, so they are cleared once the package is
        // mounted; a picture remembered from earlier could otherwise be used in place of these.
        PrototypeResource::clear_caches();
    }
    void TearDown() override {
        // Unmounting comes first, while _dir still exists. Clearing the caches afterwards keeps
        // these pictures out of later tests.
        GameData::unmount(_dir.path());
        PrototypeResource::clear_caches();
    }
    void write(const std::string& path, int width, int height) {
        const fs::path file = fs::path(_dir.path()) / path;
        fs::create_directories(file.parent_path());
        std::optional<Image> picture = Image::create(width, height, Color(0.4f, 0.6f, 0.3f));
        // A failed ASSERT returns from write alone, but it counts as a fatal failure in SetUp, so
        // the test body is not run.
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->save_png_file(file.string()), "");
    }

    TempDir _dir;
};

TEST_F(ResourcePictures, AVeinShowsItsSpentRockWhileRegrowingAndShakesWhenStruck) {
    PrototypeResource* ore = add(Kind::ORE);
    run(1.0 / 60.0);
    ASSERT_NE(ore->main_sprite(), nullptr);
    std::vector<DrawCommand> drawn = recorded.commands_of("Main");
    ASSERT_EQ(drawn.size(), 1u);
    // Centred, its bottom edge 2 px below the origin.
    EXPECT_EQ(drawn[0].rect, (Rect2{-8, -12, 16, 14}));
    EXPECT_TRUE(drawn[0].nearest);
    EXPECT_EQ(recorded.texture_paths(),
              (std::vector<std::string>{"assets/licensed/sunnyside/furniture/ore_rock.png"}));

    ore->strike();
    run(1.0 / 60.0);
    // The timer is reduced before the offset is computed, so one frame after the blow 0.2133 s
    // remain and x is 2 · sin(65 · 0.2133), about 1.93 px.
    const double left = 0.23 - 1.0 / 60.0;
    EXPECT_NEAR(ore->main_sprite()->position().x, 2.0 * std::sin(65.0 * left), 1e-9);
    ore->strike();
    ore->strike();
    // Half a second outlasts the 0.23 s shake but not the 36 s regrowth, so the sprite is back at
    // x 0 and still shows the spent rock. That picture is 9 px high, so its top moves to 2 - 9 =
    // -7 while the bottom edge stays put.
    run(0.5);
    EXPECT_EQ(ore->main_sprite()->position().x, 0.0);
    drawn = recorded.commands_of("Main");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].rect, (Rect2{-8, -7, 16, 9}));
    EXPECT_EQ(recorded.texture_paths(),
              (std::vector<std::string>{"assets/licensed/sunnyside/furniture/ore_rock_spent.png"}));
}

TEST_F(ResourcePictures, ATreeSwaysUntilFelledThenShowsItsStump) {
    // The fraction in 103.7 shows that the starting frame is taken from the whole part of x.
    PrototypeResource* tree_node = add(Kind::TREE, {103.7, 80});
    tree_node->hub_tree = "spr_deco_tree_02";
    run(1.0 / 60.0);
    AnimatedSprite2D* crown = tree_node->tree_sprite();
    ASSERT_NE(crown, nullptr);
    EXPECT_EQ(crown->sprite_frames()->frame_count("default"), 4);
    EXPECT_DOUBLE_EQ(crown->sprite_frames()->fps("default"), 5.0);
    // At 5 frames a second a picture lasts 0.2 s, so after one update of 1/60 s the starting frame
    // is still showing.
    EXPECT_EQ(crown->frame(), 3);  // 103 modulo 4
    EXPECT_TRUE(crown->is_visible());
    EXPECT_FALSE(tree_node->main_sprite()->is_visible());
    // Its bottom edge 3 px below the origin; drawn before the stump.
    const std::vector<DrawCommand> drawn = recorded.commands_of("Tree");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].rect, (Rect2{-14, -40, 28, 43}));
    EXPECT_LT(crown->index_in_parent(), tree_node->main_sprite()->index_in_parent());

    for (int i = 0; i < 3; ++i) tree_node->strike();
    run(1.0 / 60.0);
    EXPECT_FALSE(crown->is_visible());
    // The stump appears in the main sprite that was hidden while the tree stood; the two sprites
    // swap visibility.
    EXPECT_TRUE(tree_node->main_sprite()->is_visible());
    EXPECT_EQ(recorded.texture_paths(), (std::vector<std::string>{"assets/licensed/sunnyside/hub/objects/stump.png"}));
}

TEST_F(ResourcePictures, MissingPicturesDrawNothingAndServersNeverLoadThem) {
    const HiddenGameData hidden;
    PrototypeResource* chest = add(Kind::CHEST);
    run(1.0 / 60.0);
    // The sprite is made even when its picture cannot be found; it simply has no texture to draw.
    ASSERT_NE(chest->main_sprite(), nullptr);
    EXPECT_TRUE(recorded.texture_paths().empty());

    NullBackend server;
    tree.set_backend(&server);
    PrototypeResource* ore = add(Kind::ORE, {150, 80});
    run(0.5);
    // With the null backend the sprite itself is never made, even after half a second of updates.
    EXPECT_EQ(ore->main_sprite(), nullptr);
    // The tree keeps a pointer to its backend and outlives the local server, so it is switched
    // back before the test ends. The last node has hub set to false and gets no main sprite,
    // although this backend does draw.
    tree.set_backend(&recorded);
    PrototypeResource* plain = add(Kind::ORE, {150, 80}, false);
    run(1.0 / 60.0);
    EXPECT_EQ(plain->main_sprite(), nullptr);
}

}  // namespace
