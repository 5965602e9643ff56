/*
 * Checks how draw calls become commands and how a frame gathers them. A Canvas stores one command
 * per call that can draw, stamped with the transform in force at that moment. CanvasFrame then
 * appends each canvas as a named item and joins its commands and points into shared pools.
 * RecordingBackend takes the finished frame and answers questions about it by text, texture path
 * and item name, so nothing needs a window.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_frame.h"
#include "engine/canvas/recording_backend.h"

namespace {

// Carries a path and a size but no pixels, which is enough because the tests only compare paths.
TextureRef texture(std::string path) {
    auto t = std::make_shared<Texture>();
    t->path = std::move(path);
    t->width = 32;
    t->height = 16;
    return t;
}

TEST(CanvasTest, RecordsInOrderWithTheTransformSetAtEachCall) {
    Canvas canvas;
    canvas.draw_rect({0, 0, 4, 4}, Color::white());
    // The enemy's shadow: a circle squashed into an ellipse.
    canvas.draw_set_transform({0, -1}, 0.0, {1.4, 0.4});
    canvas.draw_circle({0, 0}, 7.0, {0.1f, 0.2f, 0.16f, 0.3f});
    canvas.draw_set_transform({}, std::numbers::pi / 2.0);
    canvas.draw_ring({0, 0}, 17.0, Color::hex("e2604a"), 1.2, 28);

    const auto& c = canvas.commands();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].kind, DrawKind::rect);
    EXPECT_EQ(c[0].transform, Transform2D{});
    EXPECT_EQ(c[1].kind, DrawKind::circle);
    // Scale applies before the offset: (7, 7) becomes (9.8, 2.8), then y drops by 1 to 1.8.
    EXPECT_EQ(c[1].transform.xform(Vec2{7, 7}), (Vec2{7 * 1.4, 7 * 0.4 - 1}));
    EXPECT_EQ(c[2].kind, DrawKind::arc);
    EXPECT_EQ(c[2].segments, 28);
    EXPECT_EQ(c[2].end_angle - c[2].start_angle, Canvas::TAU);
    // A quarter turn with y down: right becomes down (clockwise on screen).
    Vec2 turned = c[2].transform.xform(Vec2{1, 0});
    // The cosine of a rounded pi / 2 is a tiny non-zero number, so these two need a tolerance.
    EXPECT_NEAR(turned.x, 0.0, 1e-12);
    EXPECT_NEAR(turned.y, 1.0, 1e-12);
}

TEST(CanvasTest, CallsThatCannotDrawRecordNothing) {
    Canvas canvas;
    const Vec2 two[] = {{0, 0}, {1, 1}};
    const Vec2 one[] = {{0, 0}};
    canvas.draw_polygon(two, Color::white());
    canvas.draw_polyline(one, Color::white());
    canvas.draw_texture(nullptr, {0, 0});
    canvas.draw_string({0, 0}, "", 8.0, Color::white());
    EXPECT_TRUE(canvas.empty());
}

TEST(CanvasTest, FramePlacesItemsAndMovesTheirPoolIndices) {
    Canvas first;
    first.draw_string({0, 0}, "Parcelle libre", 8.0, Color::hex("63885b"), 160.0);
    first.draw_texture(texture("soil.png"), {0, 0});
    Canvas second;
    second.set_texture_nearest(true);
    const Vec2 triangle[] = {{0, 0}, {4, 0}, {0, 4}};
    second.draw_polygon(triangle, Color::hex("ffd76a"), Color::hex("1d372f"), 1.0);
    second.draw_string({1, 2}, "Sortie", 7.0, Color::hex("dff4ff"), 80.0);
    second.draw_texture_rect_region(texture("tiles.png"), {0, 0, 16, 16}, {192, 0, 16, 16}, Color::white(), true);

    CanvasFrame frame;
    frame.append_item(first, Transform2D::translation({10, 0}), Color::white(), {0, false, -1, 0}, "Housing", "");
    frame.append_item(second, Transform2D::translation({0, 5}), {1, 1, 1, 0.5f}, {0, false, 0, 1}, "Arrow", "sea");

    ASSERT_EQ(frame.commands.size(), 5u);
    const DrawCommand& polygon = frame.commands[2];
    EXPECT_EQ(polygon.item, 1u);
    EXPECT_EQ(polygon.modulate.a, 0.5f);
    EXPECT_EQ(polygon.sort.order, 1u);
    EXPECT_TRUE(polygon.nearest);
    EXPECT_EQ(polygon.width, 1.0);
    // first_point counts from the start of the frame's pool, not the canvas's own, so it must be
    // added to reach a vertex.
    EXPECT_EQ(frame.points[polygon.first_point + 1], (Vec2{4, 0}));
    // Points stay in local coordinates in the pool; the item's offset lives in the command's
    // transform, giving (4, 0) + (0, 5).
    EXPECT_EQ(polygon.transform.xform(frame.points[polygon.first_point + 1]), (Vec2{4, 5}));
    EXPECT_EQ(frame.items[1].effect, "sea");
    // The first item holds commands 0 and 1, so the second starts at 2.
    EXPECT_EQ(frame.items[1].first_command, 2u);

    RecordingBackend backend;
    backend.submit(frame);
    EXPECT_EQ(backend.texts(), (std::vector<std::string>{"Parcelle libre", "Sortie"}));
    EXPECT_EQ(backend.texture_paths(), (std::vector<std::string>{"soil.png", "tiles.png"}));
    EXPECT_EQ(backend.item_names(), (std::vector<std::string>{"Housing", "Arrow"}));
    // Index 2 within the item: polygon, string, then the flipped texture.
    EXPECT_TRUE(backend.commands_of("Arrow").at(2).flip_h);
    EXPECT_TRUE(backend.commands_of("Nobody").empty());
}

}  // namespace
