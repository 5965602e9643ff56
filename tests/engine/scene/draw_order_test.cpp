/*
 * Records the frames a scene tree draws and checks which items are in them, in what order, and
 * with what placement and tint. Each test builds a small tree of named dots, runs a frame through
 * the fixture and compares the names the recording backend noted, first drawn first. The same tree
 * is often changed and drawn again, which shows what is kept between frames and what is worked out
 * anew.
 */
#include <gtest/gtest.h>

#include "engine/canvas/null_backend.h"
#include "engine/canvas/recording_backend.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/canvas_modulate.h"
#include "engine/scene/point_light_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"
#include "engine/scene/y_sort.h"
#include "probe_nodes.h"

namespace {

using Names = std::vector<std::string>;

// A node that draws one small square, so it shows up in the frame.
class Dot : public Node2D {
public:
    Dot(std::string name, Vec2 at) : Node2D(std::move(name)) { set_position(at); }
    // Counts the calls to _draw, which tells a fresh drawing from a frame that reuses the commands
    // of an earlier one.
    int draws = 0;

protected:
    void _draw(Canvas& canvas) override {
        ++draws;
        canvas.draw_rect({-1, -1, 2, 2}, Color::white());
    }
};

class DrawOrder : public ::testing::Test {
protected:
    void SetUp() override { tree.set_backend(&backend); }
    // Runs one whole frame with no time passing, so only what the test itself moved can differ
    // between two calls.
    Names drawn() {
        tree.process_frame(0.0);
        return backend.item_names();
    }
    SceneTree tree;
    RecordingBackend backend;
};

TEST_F(DrawOrder, YSortedActorsWithANestedYSortedReliefSortTogether) {
    auto* actors = tree.root()->emplace_child<YSort>("Actors");
    actors->emplace_child<Dot>("Tree", Vec2{0, 50});
    auto* relief = actors->emplace_child<YSort>("Relief");
    relief->set_position({0, 10});  // its children are placed relative to it
    relief->emplace_child<Dot>("Rock", Vec2{0, 30});   // y 40
    relief->emplace_child<Dot>("Cliff", Vec2{0, 50});  // y 60
    auto* player = actors->emplace_child<Dot>("Player", Vec2{0, 45});
    player->emplace_child<Dot>("Sword", Vec2{0, -100});  // a plain child stays with its parent
    actors->emplace_child<Dot>("Same", Vec2{0, 50});     // a tie keeps tree order after "Tree"

    // The y values in a common space are Rock 40, Player 45, Tree and Same 50, Cliff 60. Relief is
    // not sorted as one block, so Tree lands between its two children. Sword, at y -55, would come
    // first if it were sorted alone.
    EXPECT_EQ(drawn(), (Names{"Rock", "Player", "Sword", "Tree", "Same", "Cliff"}));

    // At y 70 the player passes Cliff at 60 and takes Sword along.
    player->set_position({0, 70});
    EXPECT_EQ(drawn(), (Names{"Rock", "Tree", "Same", "Cliff", "Player", "Sword"}));
}

TEST_F(DrawOrder, LayersThenZThenTreeOrder) {
    auto* world = tree.root()->emplace_child<Node2D>("World");
    auto* hud = tree.root()->emplace_child<CanvasLayer>("Hud");
    hud->set_layer(2);
    auto* backdrop = tree.root()->emplace_child<CanvasLayer>("Backdrop");
    // Backdrop joins the tree after Hud yet must be drawn first, so the layer number decides and
    // not the tree order.
    backdrop->set_layer(-1);
    hud->emplace_child<Dot>("Toast", Vec2{});
    backdrop->emplace_child<Dot>("Sky", Vec2{});

    auto* sea = world->emplace_child<Dot>("Sea", Vec2{});
    sea->set_z_index(-3);
    auto* ground = world->emplace_child<Dot>("Ground", Vec2{});
    ground->set_z_index(-2);
    auto* effect = world->emplace_child<Dot>("Effect", Vec2{});
    effect->set_z_index(5);
    auto* marker = world->emplace_child<Dot>("Marker", Vec2{});
    marker->set_z_index(-1);
    // Relative z adds up: -1 + 1 = 0, drawn with the plain items in tree order.
    marker->emplace_child<Dot>("MarkerTop", Vec2{})->set_z_index(1);
    auto* absolute = marker->emplace_child<Dot>("Absolute", Vec2{});
    absolute->set_z_index(6);
    // Its z is now 6 on its own and not -1 + 6 = 5 with its parent's.
    absolute->set_z_as_relative(false);
    world->emplace_child<Dot>("Plain", Vec2{});
    world->emplace_child<Dot>("Hidden", Vec2{})->hide();

    // The z values run Sea -3, Ground -2, Marker -1, MarkerTop and Plain 0, Effect 5, Absolute 6.
    // Toast has no z of its own but its layer is higher, so it still comes last.
    EXPECT_EQ(drawn(), (Names{"Sky", "Sea", "Ground", "Marker", "MarkerTop", "Plain", "Effect", "Absolute", "Toast"}));
    const DrawItemInfo* toast = backend.find_item("Toast");
    ASSERT_NE(toast, nullptr);
    // Items under a canvas layer are marked as screen items, those of the world are not.
    EXPECT_TRUE(toast->sort.screen);
    EXPECT_FALSE(backend.find_item("Sea")->sort.screen);
}

TEST_F(DrawOrder, ItemsArePlacedTintedAndRedrawnOnlyWhenAsked) {
    auto* world = tree.root()->emplace_child<Node2D>("World");
    world->set_position({100, 0});
    world->set_modulate({1, 0.5f, 1, 1});
    auto* dot = world->emplace_child<Dot>("Dot", Vec2{0, 20});
    dot->set_self_modulate({0.5f, 1, 1, 1});
    auto* hidden_parent = world->emplace_child<Node2D>("HiddenParent");
    auto* hidden_child = hidden_parent->emplace_child<Dot>("HiddenChild", Vec2{});
    hidden_parent->hide();
    tree.root()->emplace_child<CanvasModulate>("Night")->set_color({0.4f, 0.4f, 0.6f, 1});

    // Two frames run with nothing changed; the second must reuse the recorded commands, so the
    // count below stays at 1.
    drawn();
    drawn();
    std::vector<DrawCommand> commands = backend.commands_of("Dot");
    ASSERT_EQ(commands.size(), 1u);
    // The parent's offset and the dot's own add up: (100, 0) + (0, 20) + (1, 1) = (101, 21).
    EXPECT_EQ(commands[0].transform.xform(Vec2{1, 1}), (Vec2{101, 21}));
    // The parent's tint is multiplied by the dot's self tint, channel by channel: 1 x 0.5, 0.5 x
    // 1, 1 x 1. The night colour is not mixed in here; it travels apart as the frame's world tint.
    EXPECT_EQ(commands[0].modulate, (Color{0.5f, 0.5f, 1, 1}));
    EXPECT_EQ(backend.last_frame().world_tint, (Color{0.4f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(dot->draws, 1);
    EXPECT_EQ(hidden_child->draws, 0);
    EXPECT_FALSE(hidden_child->is_visible_in_tree());

    dot->queue_redraw();
    drawn();
    EXPECT_EQ(dot->draws, 2);
}

TEST_F(DrawOrder, SpritesAndLightsReachTheFrame) {
    auto* sprite = tree.root()->emplace_child<Sprite2D>("Chest");
    sprite->set_texture(make_texture("chest.png", 16, 12));
    sprite->set_position({40, 40});
    sprite->set_offset({0, -4});
    sprite->set_texture_nearest(true);
    auto* light = tree.root()->emplace_child<PointLight2D>("Glow");
    light->set_texture(make_texture("glow.png", 128, 128));
    light->set_position({10, 20});
    light->set_energy(0.55);
    tree.root()->emplace_child<PointLight2D>("Unlit")->set_enabled(false);

    drawn();
    // Only the sprite's texture is listed; the light's is not among the drawn items.
    EXPECT_EQ(backend.texture_paths(), (Names{"chest.png"}));
    DrawCommand chest = backend.commands_of("Chest").at(0);
    // Half of 16 x 12 gives (-8, -6), and the offset of -4 makes the top -10. The position (40,
    // 40) is not part of this rectangle.
    EXPECT_EQ(chest.rect, (Rect2{-8, -10, 16, 12}));  // centred, raised by the offset
    EXPECT_TRUE(chest.nearest);
    // The disabled light is left out, and the checks below need the one entry to exist.
    ASSERT_EQ(backend.last_frame().lights.size(), 1u);
    EXPECT_EQ(backend.last_frame().lights[0].transform.origin, (Vec2{10, 20}));
    EXPECT_EQ(backend.last_frame().lights[0].energy, 0.55);
}

TEST_F(DrawOrder, WhatLiesOutsideTheViewIsLeftOutButItsChildrenAreNot) {
    tree.set_viewport_size({320, 180});
    backend.set_items_out_of_view(false);
    auto* camera = tree.root()->emplace_child<Camera2D>("Camera");
    camera->set_position({1000, 1000});  // the world's view: 840..1160 x 910..1090
    auto* world = tree.root()->emplace_child<Node2D>("World");
    // Rows are sorted by y here, which is why Wide at y 0 comes before the dots at y 1000.
    world->set_y_sort_enabled(true);
    world->emplace_child<Dot>("Seen", Vec2{1000, 1000});
    world->emplace_child<Dot>("Edge", Vec2{840.5, 1000});  // its square still reaches into the view
    world->emplace_child<Dot>("Beyond", Vec2{820, 1000});
    auto* far = world->emplace_child<Dot>("Far", Vec2{0, 1000});
    // Placed relative to Far, it lands at (1000, 1000), inside the view although its parent is
    // well outside.
    far->emplace_child<Dot>("FarChildInView", Vec2{1000, 0});
    auto* wide = world->emplace_child<Dot>("Wide", Vec2{0, 0});
    // The square from -1 to 1 grows to -2000..2000 on both axes, so the test must go by the scaled
    // box and not by the position.
    wide->set_scale({2000, 2000});  // small square, scaled over the whole view
    auto* hud = tree.root()->emplace_child<CanvasLayer>("Hud");
    hud->emplace_child<Dot>("Badge", Vec2{300, 170});
    hud->emplace_child<Dot>("OffScreen", Vec2{1000, 1000});  // screen items are placed in screen pixels

    EXPECT_EQ(drawn(), (Names{"Wide", "Seen", "Edge", "FarChildInView", "Badge"}));
    EXPECT_EQ(far->draws, 1);  // refreshed all the same, so its box is known

    far->set_position({1100, 950});  // walks into the view
    camera->set_position({0, 0});    // and the view leaves the others behind
    // The view is now -160..160 x -90..90, which only Wide still covers. Badge is placed on the
    // screen, so the camera does not affect it.
    EXPECT_EQ(drawn(), (Names{"Wide", "Badge"}));
    camera->set_position({1000, 1000});
    // Far, at y 950, now sorts between Wide and Seen. Its child moved along to (2100, 950) and is
    // out of view.
    EXPECT_EQ(drawn(), (Names{"Wide", "Far", "Seen", "Edge", "Badge"}));
}

TEST_F(DrawOrder, RowsScrolledOutOfTheirClipAreLeftOut) {
    backend.set_items_out_of_view(false);
    auto* hud = tree.root()->emplace_child<CanvasLayer>("Hud");
    auto* list = hud->emplace_child<Node2D>("List");
    list->set_position({20, 100});
    // The clip belongs to List, so scrolling Rows beneath it leaves the window 0..50 in place.
    list->set_clip_rect(Rect2{0, 0, 100, 50});
    auto* rows = list->emplace_child<Node2D>("Rows");
    // The cast drops the fraction, so the row at 51.5 is named Row51.
    for (double y : {-30.0, 10.0, 40.0, 51.5, 90.0, 200.0})
        rows->emplace_child<Dot>("Row" + std::to_string(static_cast<int>(y)), Vec2{50, y});

    // The row a half pixel past the edge may still touch a rounded pixel.
    EXPECT_EQ(drawn(), (Names{"Row10", "Row40", "Row51"}));
    rows->set_position({0, -60});  // scrolled down
    // After the scroll the row at 90 sits at 30, inside the clip. The one at 51.5 is at -8.5 and
    // the one at 200 is at 140, both outside.
    EXPECT_EQ(drawn(), (Names{"Row90"}));
}

TEST(DrawOrderServer, ANullBackendRunsNoDrawing) {
    SceneTree tree;
    NullBackend backend;
    tree.set_backend(&backend);
    auto* dot = tree.root()->emplace_child<Dot>("Dot", Vec2{});
    tree.process_frame(1.0 / 60.0);
    // The frame runs as usual, yet even a new node that was never drawn gets no _draw call.
    EXPECT_EQ(dot->draws, 0);
}

}  // namespace
