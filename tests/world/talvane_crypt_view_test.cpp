/*
 * Builds the crypt's view inside a headless scene and checks its nodes, its collision bodies and
 * the draw commands kept by a recording backend. Tests hand a CryptState to the view through apply
 * and then run one frame, which ends the physics step and draws the new picture. The view keeps
 * showing the last state it was given until the next apply. A second fixture mounts generated
 * pictures over the game data to check the textured drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "crypt_test_map.h"
#include "engine/canvas/image.h"
#include "engine/canvas/recording_backend.h"
#include "engine/physics/character_body_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_space.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"
#include "engine/scene/y_sort.h"
#include "engine/vfs/game_data.h"
#include "support/temp_dir.h"
#include "world/talvane_crypt_lever.h"
#include "world/talvane_crypt_view.h"

namespace fs = std::filesystem;

namespace {

using View = TalvaneCryptView;

// Cells are 16 px squares counted from the crypt's origin, so {1, 1} starts 16 px right of it and
// 16 px below.
Rect2 cell_rect(Vec2i cell) {
    return Rect2(TalvaneCrypt::ORIGIN + cell.to_vec2() * 16, Vec2(16, 16));
}

// Compares the channels with each other and not with a fixed shade, so the grey of a plate can
// change without breaking the tests.
bool greyish(Color c) {
    return std::abs(c.r - c.g) < 0.05f && std::abs(c.g - c.b) < 0.05f;
}

// Holds a whole small scene. The node pointers do not own anything: the nodes hang in the tree,
// and `view` stays null until build() is called, so a test can install another map first.
class CryptView : public CryptMapTest {
protected:
    void SetUp() override {
        CryptMapTest::SetUp();
        space.attach(tree);
        tree.set_backend(&recorded);
        world = tree.root()->emplace_child<Node2D>("Monde");
        actors = world->emplace_child<YSort>("Acteurs");
    }
    void TearDown() override {
        // The recorder is declared after the tree and so is destroyed before it. Detaching it here
        // keeps the tree from holding a pointer to a dead backend.
        tree.set_backend(nullptr);
        CryptMapTest::TearDown();
    }

    // The frame after building gives the recorder a first picture, so tests can look at drawings
    // straight away.
    void build() {
        view = View::build(*world, *actors);
        frame();
    }
    void frame() { runner.frame(1.0 / 60.0); }
    // Passes T0 as the present time whatever the runner's clock says, so a state counts as
    // revealed here when its deadline is later than T0.
    void apply(const CryptState& state, bool claimed = false) {
        view->apply(state, T0, claimed);
        frame();
    }

    std::vector<DrawCommand> drawn(std::string_view item) const { return recorded.commands_of(item); }
    std::vector<DrawCommand> drawn_of_kind(std::string_view item, DrawKind kind) const {
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : drawn(item)) {
            if (c.kind == kind) out.push_back(c);
        }
        return out;
    }
    // The fill of the plate on `cell`, from the view's last picture.
    Color plate_color(Vec2i cell) const {
        for (const DrawCommand& c : drawn("Crypte")) {
            // A plate is recognised by its shape: the cell's square shrunk by 1 px on each side,
            // 14 x 14. Changing that inset in the view means changing it here.
            if (c.kind == DrawKind::rect && c.rect == cell_rect(cell).grow(-1)) return c.color;
        }
        ADD_FAILURE() << "no plate drawn on " << cell.x << ", " << cell.y;
        return {};
    }
    // The bar lines drawn inside `box`, as pairs of end points.
    std::vector<std::pair<Vec2, Vec2>> bars_in(const Rect2& box) const {
        std::vector<std::pair<Vec2, Vec2>> out;
        // Commands hold an index into the point list of the frame, so both must come from the same
        // last frame.
        const std::vector<Vec2>& points = recorded.last_frame().points;
        for (const DrawCommand& c : drawn_of_kind("Crypte", DrawKind::polyline)) {
            const Vec2 from = c.transform.xform(points[c.first_point]);
            const Vec2 to = c.transform.xform(points[c.first_point + 1]);
            // The half pixel of margin lets in bars lying exactly on the edges of the box, such as
            // the first and the last one.
            if (box.grow(0.5).has_point(from) && box.grow(0.5).has_point(to)) out.emplace_back(from, to);
        }
        return out;
    }
    static StaticBody2D* body(Node* parent, std::string_view name) {
        return parent->find_child<StaticBody2D>(name, false);
    }
    // The shape's position is its centre relative to the body, hence the subtraction of half its
    // size. The body's position is relative to its parent.
    static Rect2 box_of(StaticBody2D* body) {
        const CollisionShape2D* shape = body->collision_shapes().at(0);
        return Rect2(body->position() + shape->position() - shape->shape().size() / 2, shape->shape().size());
    }

    SceneTree tree;
    PhysicsSpace space;
    HeadlessRunner runner{tree, FakeClock(T0)};
    RecordingBackend recorded;
    Node2D* world = nullptr;
    YSort* actors = nullptr;
    View* view = nullptr;
};

TEST_F(CryptView, BuildsEveryBodyAndPlacesEveryPart) {
    build();
    EXPECT_EQ(view->parent(), world);
    EXPECT_EQ(view->name(), "Crypte");

    StaticBody2D* rock = body(world, "RocheCrypte");
    ASSERT_NE(rock, nullptr);
    const std::vector<Rect2> rects = TalvaneCrypt::rock_rects();
    ASSERT_EQ(rock->collision_shapes().size(), rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const CollisionShape2D* shape = rock->collision_shapes()[i];
        // The body's own position is left out here: the rock's shapes are placed directly at the
        // rectangles' coordinates.
        EXPECT_EQ(Rect2(shape->position() - shape->shape().size() / 2, shape->shape().size()), rects[i]);
    }

    const std::vector<StaticBody2D*> blocks = view->blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->name(), "Bloc_0");
    EXPECT_EQ(blocks[1]->name(), "Bloc_1");
    EXPECT_EQ(blocks[1]->parent(), actors);
    // The box is smaller than the cell, 14 x 10, and its centre lies 2 px below the cell's centre,
    // which is where the block's body stands.
    EXPECT_EQ(box_of(blocks[1]), Rect2(TalvaneCrypt::center({7, 3}) + Vec2(-7, -3), Vec2(14, 10)));

    ASSERT_NE(view->gate(), nullptr);
    EXPECT_EQ(view->gate(), body(world, "Grille"));
    EXPECT_EQ(box_of(view->gate()), cell_rect({11, 4}));
    ASSERT_NE(view->door(), nullptr);
    EXPECT_EQ(view->door(), body(world, "PorteGardien"));
    // The two door cells {17, 9} and {17, 10} share one body with a single box 32 px high.
    EXPECT_EQ(box_of(view->door()), Rect2(cell_rect({17, 9}).position, Vec2(16, 32)));
    // Being on layer 1 makes these bodies stop walkers whose mask includes it. Their own mask is
    // 0, as they look for no collisions themselves.
    for (StaticBody2D* solid : {rock, blocks[0], blocks[1], view->gate(), view->door()}) {
        EXPECT_EQ(solid->collision_layer(), 1u) << solid->name();
        EXPECT_EQ(solid->collision_mask(), 0u) << solid->name();
    }

    ASSERT_NE(view->lever(), nullptr);
    EXPECT_EQ(view->lever()->parent(), actors);
    EXPECT_EQ(view->lever()->name(), "Levier");
    EXPECT_EQ(view->lever()->position(), TalvaneCrypt::center({14, 8}));
    EXPECT_EQ(view->chest()->position(), TalvaneCrypt::center({20, 14}) - Vec2(0, 4));
    Node2D* hatch = world->find_child<Node2D>("EntreeCrypte", false);
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->position(), TalvaneCrypt::ENTRANCE());
    // Drawn as ground, with the hub's, beneath the housing view at -1.
    EXPECT_EQ(view->z_index(), -2);
    EXPECT_EQ(hatch->z_index(), -2);
    EXPECT_FALSE(drawn("EntreeCrypte").empty());
    EXPECT_EQ(view->lit(), (View::Lit{{false, false}, false, false, false}));
}

TEST_F(CryptView, GatewaysWithoutCellsGetNoBodyAndPlatesFollowTheMap) {
    CryptMap map = small_crypt();
    map.lists.set("Grille", {});
    map.lists.set("Porte", {});
    map.lists.set("Dalles", {{4, 6}, {9, 3}, {20, 4}});
    install(map);
    build();
    // Without cells the accessors return null, so code that uses gate() or door() has to allow for
    // it.
    EXPECT_EQ(view->gate(), nullptr);
    EXPECT_EQ(view->door(), nullptr);
    EXPECT_EQ(body(world, "Grille"), nullptr);
    EXPECT_EQ(body(world, "PorteGardien"), nullptr);
    EXPECT_TRUE(drawn_of_kind("Crypte", DrawKind::polyline).empty()) << "no bars without a gateway";

    CryptState state = TalvaneCrypt::fresh();
    state.blocks = {{20, 4}, {9, 3}};
    apply(state);
    // The flags follow the order of the map's plates and not that of the blocks: block 0 lies on
    // the third plate and block 1 on the second.
    EXPECT_EQ(view->lit().plates, (std::vector<bool>{false, true, true}));
}

TEST_F(CryptView, PlatesTurnBlueUnderABlockAndGreyWhenItLeaves) {
    build();
    EXPECT_TRUE(greyish(plate_color({4, 6})));
    CryptState state = TalvaneCrypt::fresh();
    state.blocks[0] = {4, 6};
    apply(state);
    const Color lit = plate_color({4, 6});
    // The lit colour is checked only for being bluer than it is red, again leaving the exact shade
    // open.
    EXPECT_GT(lit.b, lit.r);
    EXPECT_TRUE(greyish(plate_color({9, 3})));
    EXPECT_EQ(view->blocks()[0]->position(), TalvaneCrypt::center({4, 6}) + Vec2(0, 2));

    // One cell past the plate. Plates follow the blocks of the applied state, so the light must go
    // out again and not stay once lit.
    state.blocks[0] = {4, 7};
    apply(state);
    EXPECT_TRUE(greyish(plate_color({4, 6})));
    EXPECT_EQ(view->lit().plates, (std::vector<bool>{false, false}));
}

TEST_F(CryptView, AnOpenPortcullisLetsWalkersThroughAndLosesItsBars) {
    build();
    auto walker = std::make_unique<CharacterBody2D>("Joueur");
    walker->add_collision_shape(Shape2D::circle(4));
    walker->set_collision_mask(1);
    CharacterBody2D* player = world->add_child(std::move(walker));
    const Rect2 gate = cell_rect({11, 4});
    // One step at 60 * 48 px/s for 1/60 s covers 48 px. The portcullis lies between 8 and 24 px
    // from the start, so a free walker ends well beyond it and a blocked one stops short.
    auto walk_east = [&] {
        player->set_position(TalvaneCrypt::center({10, 4}));
        player->set_velocity({60 * 48, 0});
        player->move_and_slide(1.0 / 60.0);
        return player->position().x;
    };
    frame();
    EXPECT_LT(walk_east(), gate.position.x);
    EXPECT_EQ(bars_in(gate).size(), 5u);

    CryptState state = TalvaneCrypt::fresh();
    state.gate = true;
    // Calls the view directly because the apply helper also runs a frame, which would hide the
    // moment between the request and the end of the physics step.
    view->apply(state, T0, false);
    // It keeps blocking until the physics step ends.
    EXPECT_FALSE(view->gate()->collision_shapes()[0]->is_disabled());
    frame();
    EXPECT_TRUE(view->gate()->collision_shapes()[0]->is_disabled());
    EXPECT_FALSE(view->gate()->is_visible());
    EXPECT_GT(walk_east(), gate.end().x);
    EXPECT_TRUE(bars_in(gate).empty());

    // The door opens with the lever in the same way; a fresh state closes both.
    const Rect2 door = box_of(view->door());
    EXPECT_FALSE(bars_in(door).empty());
    state.lever = true;
    apply(state);
    EXPECT_TRUE(view->door()->collision_shapes()[0]->is_disabled());
    EXPECT_TRUE(bars_in(door).empty());
    // Closing has to work as well as opening: the same view is given a state with the gate and the
    // lever back at their start.
    apply(TalvaneCrypt::fresh());
    EXPECT_FALSE(view->gate()->collision_shapes()[0]->is_disabled());
    EXPECT_TRUE(view->door()->is_visible());
}

TEST_F(CryptView, BarsRunAcrossTheShorterSideEveryFourPixels) {
    build();
    // The door is 16 x 32: lines across it from its top edge, 32 / 4 + 1 of them.
    const Rect2 door = box_of(view->door());
    const std::vector<std::pair<Vec2, Vec2>> lines = bars_in(door);
    ASSERT_EQ(lines.size(), 9u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].first, door.position + Vec2(0, 4.0 * i));
        EXPECT_EQ(lines[i].second, door.position + Vec2(16, 4.0 * i));
    }
    // The portcullis is square: its lines run top to bottom from its left edge.
    const Rect2 gate = cell_rect({11, 4});
    const std::vector<std::pair<Vec2, Vec2>> gate_lines = bars_in(gate);
    // The cell is 16 px wide, so the lines stand at 0, 4, 8, 12 and 16 px.
    ASSERT_EQ(gate_lines.size(), 5u);
    EXPECT_EQ(gate_lines[0], std::make_pair(gate.position, gate.position + Vec2(0, 16)));
    EXPECT_EQ(gate_lines[4].first, gate.position + Vec2(16, 0));
}

TEST_F(CryptView, TheLeverShowsOnlyWhileRevealed) {
    build();
    EXPECT_TRUE(drawn("Levier").empty());

    CryptState state = TalvaneCrypt::fresh();
    // Ten seconds after the T0 given to apply, so the lever counts as revealed.
    state.revealed = T0 + 10;
    apply(state);
    std::vector<DrawCommand> arcs = drawn_of_kind("Levier", DrawKind::arc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_DOUBLE_EQ(arcs[0].radius, 10.0);
    std::vector<DrawCommand> knobs = drawn_of_kind("Levier", DrawKind::circle);
    ASSERT_EQ(knobs.size(), 1u);
    // The y axis points down, so a negative y puts the knob above the lever's own position.
    EXPECT_LT(knobs[0].point.y, 0) << "up";
    EXPECT_GT(knobs[0].point.x, 0);

    // The view never refreshes by itself: past the deadline the lever stays.
    runner.clock().advance(60);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(drawn("Levier").empty());

    state.lever = true;
    apply(state);
    // A lowered lever loses the ring that marks a revelation but is still drawn, now with its knob
    // below.
    EXPECT_TRUE(drawn_of_kind("Levier", DrawKind::arc).empty());
    knobs = drawn_of_kind("Levier", DrawKind::circle);
    ASSERT_EQ(knobs.size(), 1u);
    EXPECT_GT(knobs[0].point.y, 0) << "down";

    state.lever = false;
    // A deadline equal to the present time has already passed, so with the lever raised again
    // nothing is left to show.
    state.revealed = T0;
    apply(state);
    EXPECT_TRUE(drawn("Levier").empty());
    EXPECT_FALSE(view->lit().revealed);
}

TEST_F(CryptView, TileChoiceFollowsTheFloorAround) {
    struct Case {
        Vec2i cell;
        int tile;
    };
    // Room A spans x 1..10, y 1..8; its hall leaves from (10, 4) at (11, 4).
    const std::vector<Case> cases{
        {{1, 0}, View::WALL},     {{5, 0}, View::WALL},     {{0, 1}, View::ROCK},     {{5, 9}, View::ROCK},    {{0, 5}, View::ROCK},
        {{1, 1}, View::TOP_L},    {{10, 1}, View::TOP_R},   {{1, 8}, View::BOTTOM_L}, {{10, 8}, View::BOTTOM_R},
        {{5, 1}, View::TOP},      {{5, 8}, View::BOTTOM},   {{1, 5}, View::LEFT},    {{10, 5}, View::RIGHT},
        {{10, 4}, View::FLOOR},   {{5, 5}, View::FLOOR},    {{11, 4}, View::TOP},  {{17, 10}, View::LEFT},
        {{33, 21}, View::ROCK},
    };
    for (const Case& c : cases) EXPECT_EQ(View::tile_for(c.cell), c.tile) << c.cell.x << ", " << c.cell.y;
}

// Pictures written into a package mounted over the game data.
class CryptViewPictures : public CryptView {
protected:
    void SetUp() override {
        CryptView::SetUp();
        // Writes a plain grey picture of the given size. The tests look at sizes, paths and source
        // rectangles, so the content does not matter.
        const auto write = [this](const char* path, int width, int height) {
            const fs::path file = fs::path(_dir.path()) / path;
            fs::create_directories(file.parent_path());
            std::optional<Image> picture = Image::create(width, height, Color(0.5f, 0.5f, 0.5f));
            ASSERT_TRUE(picture);
            ASSERT_EQ(picture->save_png_file(file.string()), "");
        };
        // Thirteen tiles of 16 px in one row, so a tile's number times 16 is its x in the picture.
        write(View::TILES, 16 * 13, 16);
        write(View::BLOCK_IMAGE, 32, 24);
        write(View::CHEST_CLOSED, 16, 14);
        write(View::CHEST_OPEN, 16, 15);
        ASSERT_EQ(GameData::mount_package(_dir.path()), "");
        // Textures are cached across views, so the cache is emptied once the package is mounted
        // and again after it is unmounted; otherwise pictures from one test could show up in
        // another.
        View::clear_textures();
    }
    void TearDown() override {
        GameData::unmount(_dir.path());
        View::clear_textures();
        CryptView::TearDown();
    }

    TempDir _dir;
};

TEST_F(CryptViewPictures, TilesBlocksAndTheChestUseTheirPictures) {
    build();
    std::vector<DrawCommand> tiles = drawn_of_kind("Crypte", DrawKind::texture_rect);
    // One command for every cell of the 34 x 22 area, rock included, which makes the index of a
    // cell 34 * y + x.
    ASSERT_EQ(tiles.size(), 34u * 22u);
    // Row by row: the cell (1, 1) is the 36th, a top-left corner.
    EXPECT_EQ(tiles[34 + 1].rect, cell_rect({1, 1}));
    EXPECT_EQ(tiles[34 + 1].source, Rect2(16 * View::TOP_L, 0, 16, 16));
    EXPECT_TRUE(tiles[0].nearest);

    // The block picture is scaled to 16 px wide, its bottom 6 px below the body.
    const Sprite2D* picture = view->blocks()[0]->find_child<Sprite2D>("Image", false);
    ASSERT_NE(picture, nullptr);
    // The picture is 32 x 24, so half scale gives 16 x 12, reaching from {-8, -6} to {8, 6} around
    // the body.
    EXPECT_DOUBLE_EQ(picture->scale().x, 0.5);
    EXPECT_EQ(picture->position() + picture->rect().position * 0.5, Vec2(-8, -6));
    EXPECT_EQ(picture->position() + picture->rect().end() * 0.5, Vec2(8, 6));

    EXPECT_EQ(view->chest()->texture()->path, View::CHEST_CLOSED);
    // The open chest comes from the claimed argument and not from the crypt state, which is still
    // fresh here, because each player has their own claim.
    apply(TalvaneCrypt::fresh(), true);
    EXPECT_EQ(view->chest()->texture()->path, View::CHEST_OPEN);
}

}  // namespace
