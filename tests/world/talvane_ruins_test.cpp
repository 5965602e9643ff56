/*
 * Checks the ruins' area, the stele's pages, the obstacles and pictures, and a rune pedestal's
 * look while idle, lit and flashing. Markers and pictures come from mounted game data and are kept
 * in state shared between tests, so the first fixture clears it before and after a test and again
 * after mounting. The pedestal tests mount nothing: they run frames on a small tree and read back
 * the drawing commands. A change to a node shows in those commands after the next frame, so
 * frame() comes between a change and its check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/canvas/recording_backend.h"
#include "engine/core/log.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "engine/vfs/game_data.h"
#include "support/hidden_game_data.h"
#include "support/temp_dir.h"
#include "world/rune_symbol.h"
#include "world/ruins_picture.h"
#include "world/talvane_rune_pedestal.h"
#include "world/talvane_ruins.h"
#include "world/talvane_world_context.h"

namespace fs = std::filesystem;

namespace {

// A point with its expected answer. The rows share one EXPECT line, so `why` is what tells them
// apart in a failure.
struct Probe {
    Vec2 point;
    bool inside;
    const char* why;
};

void expect_probes(const std::vector<Probe>& probes) {
    for (const Probe& p : probes) EXPECT_EQ(TalvaneRuins::inside(p.point), p.inside) << p.why;
}

// Each test starts from a fresh world, with a fixture mounted over the game
// data when it asks for one.
class RuinsTest : public ::testing::Test {
protected:
    // Log output is swallowed while the test runs. The context and the picture cache outlive a
    // test, so leftovers of an earlier one could otherwise decide the positions and pictures seen
    // here.
    void SetUp() override {
        logging::set_sink([](logging::Level, std::string_view) {});
        TalvaneWorldContext::current().reset();
        TalvaneRuins::clear_pictures();
    }
    // The packages go first and what was read from them is dropped after, so the next test cannot
    // meet a fixture's markers or pictures. The empty sink takes out the one set in SetUp.
    void TearDown() override {
        for (const std::string& path : _mounted) GameData::unmount(path);
        TalvaneWorldContext::current().reset();
        TalvaneRuins::clear_pictures();
        logging::set_sink({});
    }
    // mount_package() returns an error text, empty on success. A failed mount leaves before the
    // path is noted, so TearDown has nothing to undo for it. The clearing comes after the mount,
    // so that markers and pictures are read again with the package in place.
    void mount(const std::string& path) {
        ASSERT_EQ(GameData::mount_package(path), "");
        _mounted.push_back(path);
        TalvaneWorldContext::current().reset();
        TalvaneRuins::clear_pictures();
    }

private:
    std::vector<std::string> _mounted;
};

TEST_F(RuinsTest, WithoutPedestalMarkersTheAreaIsTheSteleGrownByTheMargins) {
    mount(TALVANE_FIXTURES_DIR "/ruins_bare");
    // The rectangle below holds for the fallback position alone, so the test stops here if the
    // stele stands elsewhere.
    ASSERT_EQ(TalvaneRuins::STELE(), TalvaneRuins::STELE_FALLBACK);
    // The margins are 44 px left, 36 right, 6 up and 24 down. Around a stele at (540, 530) that
    // gives x 496 to 576 and y 524 to 554, hence 80 by 30.
    EXPECT_EQ(TalvaneRuins::AREA(), (Rect2{496, 524, 80, 30}));
    // The left and top edges belong to the area, the right and bottom ones do not: x 575.5 is in
    // and 576 is out.
    expect_probes({
        {{496, 524}, true, "the top-left corner"},
        {{575.5, 553.5}, true, "just inside the far corner"},
        {{576, 530}, false, "the right edge is out"},
        {{540, 554}, false, "the bottom edge is out"},
        {{495, 530}, false, "a pixel to the left"},
    });
}

TEST_F(RuinsTest, TheAreaHoldsEveryPedestalAndTheStele) {
    mount(TALVANE_FIXTURES_DIR "/ruins");
    EXPECT_EQ(TalvaneRuins::STELE(), (Vec2{700, 420}));
    // Pedestals span x 660..750 and y 400..450.
    EXPECT_EQ(TalvaneRuins::AREA(), (Rect2{616, 394, 170, 80}));
    expect_probes({
        {{616, 394}, true, "a tree on the top-left corner is decoration"},
        {{615, 420}, false, "a tree a pixel to the left can be cut"},
        {{785, 473}, true, "inside the far corner"},
        {{700, 393}, false, "a pixel above"},
        {{786, 420}, false, "on the right edge"},
    });
}

TEST_F(RuinsTest, TheStelesPagesAreThePeriodsClueThenTheLore) {
    // The argument picks the clue on the first page: 100 and 1440 ask for the four symbols in
    // different orders.
    const std::vector<std::string> pages = TalvaneRuins::pages(100);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0], "« Éveille d'abord le soleil, puis l'étoile, puis la lune, et enfin la vague. »");
    EXPECT_EQ(pages[1], TalvaneRuins::LORE[0]);
    EXPECT_EQ(pages[2], TalvaneRuins::LORE[1]);
    EXPECT_EQ(TalvaneRuins::pages(1440)[0], "« Éveille d'abord la lune, puis l'étoile, puis la vague, et enfin le soleil. »");
}

TEST_F(RuinsTest, TheSteleIsAStaticObstacleWithItsPictureAboveItsPoint) {
    // The pictures are written under the folder the game looks in, so that mounting the package
    // puts them where they are expected. Their heights differ, 24 and 20, so that each rectangle
    // checked at the end fits one picture.
    TempDir package;
    const fs::path folder = fs::path(package.path()) / std::string(TalvaneRuins::FOLDER);
    fs::create_directories(folder);
    for (const auto& [file, height] : {std::pair{"stele.png", 24}, std::pair{"pedestal.png", 20}}) {
        std::optional<Image> picture = Image::create(16, height, Color(0.4f, 0.4f, 0.5f));
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->save_png_file((folder / file).string()), "");
    }

    SceneTree tree;
    HeadlessRunner runner{tree};
    RecordingBackend recorded;
    tree.set_backend(&recorded);
    // build() adds the bodies to the tree and returns borrowed pointers to them. It needs no
    // picture to do so: the obstacle is complete before the package is mounted.
    const std::vector<StaticBody2D*> built = TalvaneRuins::build(*tree.root());
    ASSERT_EQ(built.size(), 1u);
    StaticBody2D* stele = built[0];
    EXPECT_EQ(stele->name(), "Stele");
    EXPECT_EQ(stele->parent(), tree.root());
    EXPECT_EQ(stele->position(), TalvaneRuins::STELE());
    EXPECT_EQ(stele->collision_layer(), 1u);
    EXPECT_EQ(stele->collision_mask(), 0u);
    const std::vector<CollisionShape2D*> shapes = stele->collision_shapes();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->shape(), Shape2D::rectangle({12, 6}));
    // Raised by half its height of 6, the rectangle has its bottom edge on the stele's point.
    EXPECT_EQ(shapes[0]->position(), (Vec2{0, -3}));

    auto* pedestal = tree.root()->add_child(std::make_unique<TalvaneRunePedestal>());
    pedestal->set_position({600, 500});
    // Pictures that are not there draw nothing.
    {
        // The data is hidden for this one frame and comes back at the end of the block.
        const HiddenGameData hidden;
        runner.frame(0.0);
        EXPECT_TRUE(recorded.texture_paths().empty());
    }

    // Mounting also clears the picture cache, so the lookups that found nothing above are not
    // reused. A second tree is built afterwards to start from nodes that have not drawn yet.
    mount(package.path());
    SceneTree fresh;
    HeadlessRunner fresh_runner{fresh};
    fresh.set_backend(&recorded);
    TalvaneRuins::build(*fresh.root());
    fresh.root()->add_child(std::make_unique<TalvaneRunePedestal>());
    fresh_runner.frame(0.0);
    EXPECT_EQ(recorded.texture_paths(),
              (std::vector<std::string>{"assets/licensed/sunnyside/hub/objects/stele.png",
                                        "assets/licensed/sunnyside/hub/objects/pedestal.png"}));
    // Both pictures are named Sprite. The search by name finds the stele's, which was added first;
    // the pedestal's is reached by its path. A height of 24 centred on -7 starts at -19, and one
    // of 20 ending at 2 starts at -18.
    const auto* stele_picture = fresh.root()->find_child<RuinsPicture>("Sprite");
    ASSERT_NE(stele_picture, nullptr);
    EXPECT_EQ(stele_picture->rect(), (Rect2{-8, -19, 16, 24})) << "centred 7 px above the point";
    const auto* pedestal_picture = fresh.root()->get_node<RuinsPicture>("Socle/Sprite");
    ASSERT_NE(pedestal_picture, nullptr);
    EXPECT_EQ(pedestal_picture->rect(), (Rect2{-8, -18, 16, 20})) << "its bottom 2 px below the point";
    // Nearest sampling keeps pixel art sharp when it is enlarged. Other kinds of command, such as
    // the symbol's lines, are passed over.
    for (const DrawCommand& command : recorded.last_frame().commands) {
        if (command.kind == DrawKind::texture_rect) {
            EXPECT_TRUE(command.nearest);
        }
    }
}

// One pedestal with the moon symbol, owned by the tree; setup() returns it, so the calls can be
// chained. symbol_drawn() gives a reference to the node's current commands: read it again after a
// frame instead of keeping it.
class PedestalTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.set_backend(&recorded);
        pedestal = tree.root()->add_child(std::make_unique<TalvaneRunePedestal>())->setup("moon");
    }
    // The symbol node's last picture.
    const std::vector<DrawCommand>& symbol_drawn() const { return pedestal->symbol_node()->drawn().commands(); }

    SceneTree tree;
    HeadlessRunner runner{tree};
    RecordingBackend recorded;
    TalvaneRunePedestal* pedestal = nullptr;
};

TEST_F(PedestalTest, APedestalIsASmallObstacleWithItsSymbolAbove) {
    EXPECT_EQ(pedestal->symbol(), "moon");
    EXPECT_EQ(pedestal->collision_layer(), 1u);
    EXPECT_EQ(pedestal->collision_mask(), 0u);
    const std::vector<CollisionShape2D*> shapes = pedestal->collision_shapes();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->shape(), Shape2D::rectangle({16, 7}));
    // Half the height of 7 again puts the bottom edge on the pedestal's point.
    EXPECT_EQ(shapes[0]->position(), (Vec2{0, -3.5}));
    EXPECT_EQ(pedestal->symbol_node()->name(), "Symbole");
    EXPECT_EQ(pedestal->symbol_node()->position(), (Vec2{0, -16}));
}

TEST_F(PedestalTest, EachSymbolHasItsOwnShape) {
    struct Case {
        const char* symbol;
        std::vector<DrawKind> kinds;
    };
    // One disc and eight rays, nine commands in all.
    const std::vector<DrawKind> sun = [] {
        std::vector<DrawKind> kinds{DrawKind::circle};
        kinds.insert(kinds.end(), 8, DrawKind::polyline);
        return kinds;
    }();
    const Case cases[] = {
        {"sun", sun},
        {"moon", {DrawKind::arc, DrawKind::arc}},
        {"star", {DrawKind::polyline}},
        {"wave", {DrawKind::polyline, DrawKind::polyline}},
        {"comet", {}},
    };
    // The pedestal stays unlit here, because a halo would put one more circle in front of the
    // expected kinds. The same node is set up again and again, so a symbol must leave nothing of
    // the one before; an unknown one such as comet draws nothing.
    for (const Case& c : cases) {
        pedestal->setup(c.symbol);
        runner.frame(0.0);
        std::vector<DrawKind> kinds;
        for (const DrawCommand& command : symbol_drawn()) kinds.push_back(command.kind);
        EXPECT_EQ(kinds, c.kinds) << c.symbol;
    }
    pedestal->setup("star");
    runner.frame(0.0);
    const DrawCommand& star = symbol_drawn()[0];
    EXPECT_TRUE(star.closed);
    // Five tips and the five inner corners between them; `closed` joins the last point to the
    // first. The command holds an index into the node's shared points, so the first tip is looked
    // up through first_point.
    ASSERT_EQ(star.point_count, 10u);
    EXPECT_NEAR(pedestal->symbol_node()->drawn().points()[star.first_point].x, 0.0, 1e-12) << "from its top point";
    EXPECT_NEAR(pedestal->symbol_node()->drawn().points()[star.first_point].y, -5.0, 1e-12);
}

TEST_F(PedestalTest, LitPedestalsPulseGoldAndTheFlashOutlastsTheLitState) {
    runner.frame(0.1);
    EXPECT_EQ(pedestal->symbol_color(), TalvaneRunePedestal::IDLE);
    ASSERT_EQ(symbol_drawn().size(), 2u) << "no halo while idle";

    pedestal->set_lit(true);
    runner.frame(0.1);
    // The sine is brought from -1..1 to 0..1, so the colour swings between GOLD and PALE about
    // every 1.57 s. The time is read from the pedestal and the mix cast to float, so that the
    // expected colour is rounded as the drawn one is.
    const float mix = static_cast<float>(0.5 + 0.5 * std::sin(4.0 * pedestal->time()));
    EXPECT_EQ(pedestal->symbol_color(), TalvaneRunePedestal::GOLD.lerp(TalvaneRunePedestal::PALE, mix));
    // The moon's two arcs and the halo.
    ASSERT_EQ(symbol_drawn().size(), 3u);
    EXPECT_EQ(symbol_drawn()[0].kind, DrawKind::circle) << "the halo lies behind";
    EXPECT_DOUBLE_EQ(symbol_drawn()[0].radius, 7.5);
    EXPECT_NEAR(symbol_drawn()[0].color.a, 0.22, 1e-6);

    // Solved: every pedestal flashes and the sequence is cleared at once.
    pedestal->flash();
    // The order matters: the flash starts first and must survive the lit state being taken away.
    // It lasts 2.5 s, so 1.0 s and then 1.4 s leave 0.1 s.
    pedestal->set_lit(false);
    runner.frame(1.0);
    EXPECT_EQ(pedestal->symbol_color(), TalvaneRunePedestal::CYAN);
    // The halo is still command 0 during the flash although the pedestal is unlit, so the first
    // arc is command 1.
    EXPECT_EQ(symbol_drawn()[1].color, TalvaneRunePedestal::CYAN);
    runner.frame(1.4);
    EXPECT_EQ(pedestal->symbol_color(), TalvaneRunePedestal::CYAN) << "0.1 s of flash left";
    EXPECT_EQ(symbol_drawn().size(), 3u);
    // This frame is longer than the 0.1 s left; the glow must stop at exactly 0 and not go below,
    // and the halo goes with it.
    runner.frame(0.2);
    EXPECT_DOUBLE_EQ(pedestal->glow(), 0.0);
    EXPECT_EQ(pedestal->symbol_color(), TalvaneRunePedestal::IDLE);
    EXPECT_EQ(symbol_drawn().size(), 2u);
}

}  // namespace
