/*
 * Draws small scenes through the OpenGL backend, reads the pictures back and compares chosen
 * pixels with colours worked out beforehand. Many tests fill a SceneTree with nodes and pass it to
 * the fixture's render, which returns an Image; others build a CanvasFrame themselves and submit
 * it to a backend. Render target, clear colour and default filtering are settings of the backend
 * rather than of one picture, so a test that changes one sets it again before going on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/canvas/canvas_frame.h"
#include "engine/canvas/effect_list.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/canvas_modulate.h"
#include "engine/scene/point_light_2d.h"
#include "engine/scene/sprite_2d.h"
#include "render_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr Rgba8 BLACK{0, 0, 0, 255};
constexpr Rgba8 WHITE{255, 255, 255, 255};
constexpr Rgba8 RED{255, 0, 0, 255};
constexpr Rgba8 GREEN{0, 255, 0, 255};
constexpr Rgba8 BLUE{0, 0, 255, 255};
constexpr Rgba8 YELLOW{255, 255, 0, 255};

// 16 x 16 in four 8 x 8 quadrants: red, green / blue, yellow.
Image quadrants() {
    Image image = *Image::create(16, 16);
    image.fill_rect({0, 0, 8, 8}, Color::from_rgba8(255, 0, 0));
    image.fill_rect({8, 0, 8, 8}, Color::from_rgba8(0, 255, 0));
    image.fill_rect({0, 8, 8, 8}, Color::from_rgba8(0, 0, 255));
    image.fill_rect({8, 8, 8, 8}, Color::from_rgba8(255, 255, 0));
    return image;
}

// A white disc fading to nothing at its rim, as the game's lamps use.
Image radial_gradient(int size) {
    Image image = *Image::create(size, size);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance is taken from the pixel's centre, hence the 0.5, and divided by the radius
            // so that 1 is the rim. In a 32 px disc, pixel (0, 0) lies 15.5 px away on both axes:
            // 21.9 / 16 = 1.37, which the max below turns into alpha 0 instead of a negative
            // value.
            double d = Vec2{x + 0.5 - r, y + 0.5 - r}.length() / r;
            float a = static_cast<float>(std::max(0.0, 1.0 - d));
            image.set_pixel(x, y, Color{1, 1, 1, a});
        }
    }
    return image;
}

}  // namespace

TEST_F(RenderTest, ASpriteRegionLandsWhereTheCameraPutsIt) {
    SceneTree tree;
    TextureRef texture = textures().from_image(quadrants());
    auto* sprite = tree.root()->add_child(std::make_unique<Sprite2D>("Sprite"));
    sprite->set_texture(texture);
    sprite->set_region({8, 0, 8, 8});  // the green quadrant
    // With centring off, the position names the region's top left corner. Centred, the 8 px region
    // would move by 4 world px, which is 12 screen px at this zoom, and every probe below would be
    // wrong.
    sprite->set_centered(false);
    sprite->set_position({100, 50});
    auto* camera = tree.root()->add_child(std::make_unique<Camera2D>("Camera"));
    camera->set_zoom(3.0);
    camera->set_position({110, 60});

    // Screen = (world - camera) x 3 + half the 96 px view: the region's
    // 8 world px cover screen pixels 18 to 41 on both axes.
    Image image = render(tree, {96, 96});
    EXPECT_TRUE(pixel_near(image, 18, 18, GREEN));
    EXPECT_TRUE(pixel_near(image, 41, 41, GREEN));
    // The four black probes sit one pixel outside each side (17 and 42), so a region that lands or
    // scales wrongly by a single pixel fails, and so does one that shows its red or yellow
    // neighbours.
    EXPECT_TRUE(pixel_near(image, 17, 30, BLACK));
    EXPECT_TRUE(pixel_near(image, 30, 17, BLACK));
    EXPECT_TRUE(pixel_near(image, 42, 30, BLACK));
    EXPECT_TRUE(pixel_near(image, 30, 42, BLACK));
}

TEST_F(RenderTest, ATextureIsUploadedAgainWhenItsPixelsChange) {
    // The sprite keeps this same reference for both pictures. Only the pixels behind it change, so
    // a backend that uploaded a texture just once would still show red the second time.
    TextureRef texture = textures().from_image(*Image::create(4, 4, Color::from_rgba8(255, 0, 0)));
    SceneTree tree;
    auto* sprite = tree.root()->add_child(std::make_unique<Sprite2D>("Sprite"));
    sprite->set_texture(texture);
    sprite->set_centered(false);
    EXPECT_TRUE(pixel_near(render(tree, {8, 8}), 1, 1, RED));

    // The new image has the same 4 x 4 size, so nothing but its content tells the backend that its
    // copy is out of date.
    ASSERT_TRUE(textures().update(texture, *Image::create(4, 4, Color::from_rgba8(0, 0, 255))));
    EXPECT_TRUE(pixel_near(render(tree, {8, 8}), 1, 1, BLUE));
}

TEST_F(RenderTest, YSortedActorsDrawTheLowerOneInFront) {
    struct Case {
        double first_y;
        double second_y;
        Rgba8 in_front;
    };
    // The first actor is red, the second blue; tree order alone would put blue in front.
    for (const Case& c : {Case{40, 30, RED}, Case{26, 30, BLUE}}) {
        SceneTree tree;
        auto* sorted = tree.root()->add_child(std::make_unique<Node2D>("Actors"));
        sorted->set_y_sort_enabled(true);
        auto square = [](Color color) {
            // The square reaches from 16 px above the node's origin down to the origin, so the
            // node's y is the actor's foot line, the value the sort compares.
            return [color](Canvas& canvas) { canvas.draw_rect({-8, -16, 16, 16}, color); };
        };
        auto* first = sorted->add_child(std::make_unique<DrawNode>("First", square(Color::from_rgba8(255, 0, 0))));
        auto* second = sorted->add_child(std::make_unique<DrawNode>("Second", square(Color::from_rgba8(0, 0, 255))));
        // In the first case red covers y 24 to 40 and blue y 14 to 30, and red's larger y puts it
        // in front. In the second red covers y 10 to 26, so blue, lower at 30, wins.
        first->set_position({20, c.first_y});
        second->set_position({24, c.second_y});

        Image image = render(tree, {48, 48});
        // (22, 25) lies inside both squares in every case.
        EXPECT_TRUE(pixel_near(image, 22, 25, c.in_front)) << "first actor at y " << c.first_y;
    }
}

// A line one pixel wide along y 10.5 covers row 10 exactly. At width 0.5 it must still light that
// whole row, at half strength: 0.5 x 255 = 127.5, so 128. It must neither vanish nor spread over
// two rows.
TEST_F(RenderTest, ThinLinesLightOnePixelRowScaledByTheirWidth) {
    struct Case {
        double width;
        int expected;  // grey level of the lit row
    };
    for (const Case& c : {Case{1.0, 255}, Case{0.5, 128}}) {
        SceneTree tree;
        tree.root()->add_child(std::make_unique<DrawNode>("Lines", [&](Canvas& canvas) {
            canvas.draw_line({4, 10.5}, {28, 10.5}, Color::white(), c.width);
            canvas.draw_line({20.5, 14}, {20.5, 30}, Color::white(), c.width);
        }));
        Image image = render(tree, {32, 32});
        const auto grey = static_cast<uint8_t>(c.expected);
        for (int x : {4, 12, 27}) EXPECT_TRUE(pixel_near(image, x, 10, {grey, grey, grey, 255})) << c.width;
        EXPECT_TRUE(pixel_near(image, 12, 9, BLACK));
        EXPECT_TRUE(pixel_near(image, 12, 11, BLACK));
        // The line runs from x 4 to x 28, so its lit pixels are 4 to 27. Pixels 3 and 28 stay
        // black, which rules out caps that stick out past the ends.
        EXPECT_TRUE(pixel_near(image, 3, 10, BLACK));
        EXPECT_TRUE(pixel_near(image, 28, 10, BLACK));
        // The vertical line gets the same checks with the axes swapped, since a snapping rule that
        // handles one axis only would pass everything above.
        EXPECT_TRUE(pixel_near(image, 20, 22, {grey, grey, grey, 255})) << c.width;
        EXPECT_TRUE(pixel_near(image, 19, 22, BLACK));
        EXPECT_TRUE(pixel_near(image, 21, 22, BLACK));
    }
}

TEST_F(RenderTest, ANinePatchKeepsItsCornersUnscaled) {
    // 12 x 12 with 4 px margins: every pixel its own colour, so any
    // stretching or shift of a corner shows.
    Image source = *Image::create(12, 12);
    // The largest channel value is 11 x 20 = 220, so no colour wraps around in its 8 bits and no
    // two pixels are alike.
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) source.set_pixel_rgba8(x, y, {uint8_t(x * 20), uint8_t(y * 20), 128, 255});
    }
    TextureRef texture = textures().from_image(source);
    const Rect2 box{10, 6, 40, 30};
    const double m = 4;
    SceneTree tree;
    tree.root()->add_child(std::make_unique<DrawNode>("Box", [&](Canvas& canvas) {
        // Both lists hold the cuts between the nine pieces. In the source they are 0, 4, 8, 12; on
        // screen the columns start at 10, 14 and 46 and end at 50, the rows at 6, 10 and 32 and
        // end at 36. Corners thus go from 4 x 4 to 4 x 4, while the middle column stretches from 4
        // px to 32.
        const double xs[] = {0, m, 12 - m, 12}, ys[] = {0, m, 12 - m, 12};
        const double dx[] = {box.position.x, box.position.x + m, box.end().x - m, box.end().x};
        const double dy[] = {box.position.y, box.position.y + m, box.end().y - m, box.end().y};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                canvas.draw_texture_rect_region(texture, {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]},
                                                {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]});
            }
        }
    }));
    Image image = render(tree, {64, 48});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Zero tolerance is possible here because an unscaled corner on whole pixels is a
            // plain copy. The top left corner lands at (10, 6), and the bottom right one, source
            // pixel (8, 8) onwards, at (46, 32).
            EXPECT_TRUE(pixel_near(image, 10 + x, 6 + y, source.get_pixel_rgba8(x, y), 0));
            EXPECT_TRUE(pixel_near(image, 46 + x, 32 + y, source.get_pixel_rgba8(8 + x, 8 + y), 0));
        }
    }
}

TEST_F(RenderTest, TextStaysInsideItsMeasuredBox) {
    // Accents rise above plain capitals and the ligature, tick and ellipsis lie outside ASCII, so
    // both the height of the box and the measuring of multi-byte characters are put to the test.
    const std::string text = "Été « œuf » ✓ …";
    const double size = 16;
    const Vec2 baseline{6, 24};
    SceneTree tree;
    auto* layer = tree.root()->add_child(std::make_unique<CanvasLayer>("Hud"));
    layer->add_child(std::make_unique<DrawNode>(
        "Text", [&](Canvas& canvas) { canvas.draw_string(baseline, text, size, Color::white()); }));
    Image image = render(tree, {160, 40});

    const Vec2 measured = font().text_size(text, size);
    // Text is placed by its baseline but the box starts at its top, so the ascent is taken off y.
    // The measurement has to come from the font and size used for drawing, or the comparison means
    // nothing.
    const Rect2 box{baseline.x, baseline.y - font().ascent(size), measured.x, measured.y};
    int lit = 0, lit_right_quarter = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Faint antialiased fringes under level 40 are not counted as lit, so a trace of
            // coverage just past the box does not fail the test.
            if (image.get_pixel_rgba8(x, y).r < 40) continue;
            ++lit;
            EXPECT_TRUE(box.has_point({x + 0.5, y + 0.5})) << "lit pixel (" << x << ", " << y << ") outside the box";
            if (x >= box.position.x + box.size.x * 0.75) ++lit_right_quarter;
        }
    }
    EXPECT_GT(lit, 100);
    // The box is not merely large: the string reaches its right end.
    EXPECT_GT(lit_right_quarter, 5);
}

TEST_F(RenderTest, OutlinedTextShowsTheOutlineAroundTheGlyphs) {
    SceneTree tree;
    auto* layer = tree.root()->add_child(std::make_unique<CanvasLayer>("Hud"));
    layer->add_child(std::make_unique<DrawNode>("Label", [](Canvas& canvas) {
        canvas.draw_string_outlined({4, 28}, "l", 28, Color::from_rgba8(255, 0, 0), Color::from_rgba8(0, 0, 255), 2);
    }));
    Image image = render(tree, {32, 40});
    int red = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            Rgba8 p = image.get_pixel_rgba8(x, y);
            // Each colour is counted only where it is nearly pure. Pixels where fill and outline
            // blend count for neither, so both totals are on the low side.
            if (p.r > 200 && p.b < 50) ++red;
            if (p.b > 200 && p.r < 50) ++blue;
        }
    }
    EXPECT_GT(red, 20);
    // A 2 px rim around a stroke some 20 px tall.
    EXPECT_GT(blue, 60);
}

TEST_F(RenderTest, TheTintDarkensTheWorldAndALightBrightensIt) {
    struct Case {
        bool with_light;
        int centre;  // grey level at the light's place
        int corner;
    };
    // Grey 0.5 under a 0.5 tint is 0.25; the light adds its full energy at
    // its centre: 0.5 x (0.5 + 1) = 0.75. The screen layer is never tinted.
    for (const Case& c : {Case{false, 64, 64}, Case{true, 191, 64}}) {
        SceneTree tree;
        tree.root()->add_child(std::make_unique<DrawNode>(
            "Ground", [](Canvas& canvas) { canvas.draw_rect({0, 0, 64, 64}, Color{0.5f, 0.5f, 0.5f}); }));
        auto* tint = tree.root()->add_child(std::make_unique<CanvasModulate>("Tint"));
        tint->set_color({0.5f, 0.5f, 0.5f});
        if (c.with_light) {
            auto* light = tree.root()->add_child(std::make_unique<PointLight2D>("Lamp"));
            light->set_texture(textures().from_image(radial_gradient(32)));
            light->set_position({32, 32});
        }
        // The badge lies in a canvas layer above the world. It must stay pure white although the
        // tint halves everything beneath it.
        auto* hud = tree.root()->add_child(std::make_unique<CanvasLayer>("Hud"));
        hud->add_child(std::make_unique<DrawNode>(
            "Badge", [](Canvas& canvas) { canvas.draw_rect({0, 0, 4, 4}, Color::white()); }));

        Image image = render(tree, {64, 64});
        const auto centre = static_cast<uint8_t>(c.centre), corner = static_cast<uint8_t>(c.corner);
        EXPECT_TRUE(pixel_near(image, 32, 32, {centre, centre, centre, 255}, 4)) << c.with_light;
        // Pixel (60, 60) is 28 px from the lamp on both axes, well past the 16 px radius of its
        // disc, so only the tint acts on it.
        EXPECT_TRUE(pixel_near(image, 60, 60, {corner, corner, corner, 255}, 2)) << c.with_light;
        EXPECT_TRUE(pixel_near(image, 1, 1, WHITE)) << c.with_light;
    }
}

// Draws a picture into an offscreen target, reads it back, then uses the target as a texture in a
// second picture. OpenGL counts rows from the bottom, so either path could turn the picture upside
// down; red over blue makes such a flip visible in both.
TEST_F(RenderTest, ARenderTargetReadsBackAndDrawsUpright) {
    std::unique_ptr<RenderTarget> target = backend().create_render_target({16, 16});
    ASSERT_TRUE(target);
    CanvasFrame picture;
    picture.clear();
    Canvas canvas;
    canvas.draw_rect({0, 0, 16, 8}, Color::from_rgba8(255, 0, 0));
    canvas.draw_rect({0, 8, 16, 8}, Color::from_rgba8(0, 0, 255));
    picture.append_item(canvas, {}, Color::white(), {}, "Picture", "");
    // The order matters: the target is bound before the submit that should fill it, and unbound
    // afterwards so that later pictures do not end up in it as well.
    backend().set_render_target(target.get());
    backend().set_clear_color(Color::transparent());
    backend().submit(picture);
    backend().set_render_target(nullptr);

    std::optional<Image> read = target->read_pixels();
    ASSERT_TRUE(read);
    EXPECT_TRUE(pixel_near(*read, 3, 2, RED));
    EXPECT_TRUE(pixel_near(*read, 3, 13, BLUE));

    // The target's texture is drawable like any other, top row on top.
    backend().set_clear_color(Color::black());
    CanvasFrame frame;
    frame.clear();
    Canvas user;
    user.draw_texture(target->texture(), {4, 4});
    frame.append_item(user, {}, Color::white(), {}, "User", "");
    Image image = render(frame, {24, 24});
    // Drawn at (4, 4), pixel (8, 6) shows the target's pixel (4, 2) from the red half, and (8, 17)
    // shows (4, 13) from the blue half. Pixel (2, 2) lies outside the picture.
    EXPECT_TRUE(pixel_near(image, 8, 6, RED));
    EXPECT_TRUE(pixel_near(image, 8, 17, BLUE));
    EXPECT_TRUE(pixel_near(image, 2, 2, BLACK));
}

TEST_F(RenderTest, EffectsShadeTheirItemAndCanReadThePictureBeneath) {
    // Registering returns the error text, empty on success. The list after the source gives the
    // uniforms their starting values, so this effect paints green without any later call.
    ASSERT_EQ(backend().register_effect("flat_tint", "uniform vec4 shade;\nvec4 effect() { return shade; }",
                                        {{"shade", Color::from_rgba8(0, 255, 0)}}),
              "");
    // Dividing the fragment's window position by the screen size gives the texture coordinate of
    // the same spot in the picture drawn so far, so each pixel reads exactly what lies under it.
    ASSERT_EQ(backend().register_effect(
                  "invert", "vec4 effect() {\n"
                            "    vec3 below = texture(u_screen_texture, gl_FragCoord.xy / u_screen_size).rgb;\n"
                            "    return vec4(1.0 - below, 1.0);\n}\n"),
              "");
    // The source uses a name that is not declared, so it cannot compile. The error has to name the
    // effect, and the failed effect must not count as present.
    std::string broken = backend().register_effect("broken", "vec4 effect() { return nothing; }");
    EXPECT_NE(broken.find("broken"), std::string::npos) << broken;
    EXPECT_FALSE(backend().has_effect("broken"));
    EXPECT_FALSE(backend().set_effect_uniform("flat_tint", "shade", 1.0)) << "a float is not a colour";

    SceneTree tree;
    auto* shaded = tree.root()->add_child(
        std::make_unique<DrawNode>("Shaded", [](Canvas& canvas) { canvas.draw_rect({0, 0, 8, 8}, Color::white()); }));
    shaded->set_effect("flat_tint");
    tree.root()->add_child(std::make_unique<DrawNode>(
        "Ground", [](Canvas& canvas) { canvas.draw_rect({8, 0, 8, 8}, Color::from_rgba8(255, 0, 0)); }));
    // The inverting rectangle sits in a canvas layer, drawn after the world, so the ground is
    // already in the picture it reads. It covers x 8 to 24: red ground up to 16, then only the
    // black background.
    auto* pass = tree.root()->add_child(std::make_unique<CanvasLayer>("Grade"));
    auto* screen = pass->add_child(
        std::make_unique<DrawNode>("Palette", [](Canvas& canvas) { canvas.draw_rect({8, 0, 16, 8}, Color::white()); }));
    screen->set_effect("invert");

    Image image = render(tree, {24, 8});
    EXPECT_TRUE(pixel_near(image, 3, 3, GREEN));
    EXPECT_TRUE(pixel_near(image, 11, 3, {0, 255, 255, 255}));   // red inverted
    EXPECT_TRUE(pixel_near(image, 20, 3, WHITE));               // black inverted
}

TEST_F(RenderTest, ADeclaredEffectIsBuiltBeforeItsFirstFrameAndFollowsItsUniforms) {
    // Declaring goes through the shared effect list and does not touch the backend. No register
    // call comes before the first render, so that render has to build the effect itself.
    ASSERT_TRUE(EffectList::declare(
        {"declared_shade", "uniform vec4 shade;\nvec4 effect() { return shade; }", {{"shade", Color::from_rgba8(255, 0, 0)}}}));
    SceneTree tree;
    auto* shaded = tree.root()->add_child(
        std::make_unique<DrawNode>("Shaded", [](Canvas& canvas) { canvas.draw_rect({0, 0, 8, 8}, Color::white()); }));
    shaded->set_effect("declared_shade");

    EXPECT_TRUE(pixel_near(render(tree, {8, 8}), 3, 3, {255, 0, 0, 255}));
    ASSERT_TRUE(EffectList::set_uniform("declared_shade", "shade", Color::from_rgba8(0, 0, 255)));
    // The uniform was set by effect name, without mention of the node, so the node is asked to
    // redraw by hand.
    shaded->queue_redraw();
    EXPECT_TRUE(pixel_near(render(tree, {8, 8}), 3, 3, BLUE)) << "game code set the uniform; the next frame shows it";

    // A new text under the same name replaces the built one.
    ASSERT_TRUE(EffectList::declare({"declared_shade", "vec4 effect() { return vec4(0.0, 1.0, 0.0, 1.0); }", {}}));
    shaded->queue_redraw();
    EXPECT_TRUE(pixel_near(render(tree, {8, 8}), 3, 3, GREEN));

    // A broken declaration is reported and leaves the others working.
    ASSERT_TRUE(EffectList::declare({"declared_broken", "vec4 effect() { return nothing; }", {}}));
    // Called directly so that the error text can be looked at. One effect that fails to build must
    // not take down those built earlier.
    EXPECT_NE(backend().register_declared_effects().find("declared_broken"), std::string::npos);
    EXPECT_TRUE(backend().has_effect("declared_shade"));
    EXPECT_EQ(backend().register_declared_effects(), "") << "reported once, not at every frame";
    // Declaring a working text under the failed name clears the error, so a failure is not held
    // against the name for good. It also leaves the shared list with a declaration that builds.
    ASSERT_TRUE(EffectList::declare({"declared_broken", "vec4 effect() { return v_color; }", {}}));
    EXPECT_EQ(backend().register_declared_effects(), "");
}

TEST_F(RenderTest, TheWindowFrameIsReadBackAndSavedAsPng) {
    CanvasFrame frame;
    frame.clear();
    Canvas canvas;
    canvas.draw_rect({0, 0, 32, 64}, Color::from_rgba8(255, 255, 0));
    frame.append_item(canvas, {}, Color::white(), {}, "Half", "");
    // The drawable size is used because it counts real pixels; on a scaled display the window's
    // own size can be smaller. The picture read back is expected to have exactly this size.
    backend().set_window_size(window()->drawable_size());
    backend().submit(frame);
    std::optional<Image> shot = backend().read_pixels();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->size(), window()->drawable_size());
    EXPECT_TRUE(pixel_near(*shot, 10, 10, YELLOW));
    // The rectangle ends at x 32, so pixel (50, 10) shows the background and proves that the whole
    // window did not simply turn yellow.
    EXPECT_TRUE(pixel_near(*shot, 50, 10, BLACK));

    TempDir dir;
    ASSERT_EQ(shot->save_png_file(dir.file("shot.png")), "");
    // Binary mode keeps the bytes as they are on platforms that translate line ends, which would
    // corrupt a PNG.
    std::ifstream in(dir.file("shot.png"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<Image> loaded = Image::load_png(bytes);
    ASSERT_TRUE(loaded);
    // PNG is lossless, so the loaded image must equal the shot exactly, with no tolerance.
    EXPECT_EQ(*loaded, *shot);
}

TEST_F(RenderTest, TheSameShadersRunOnGles) {
    // The callback gets a window and backend of its own, so the effect is registered there and the
    // fixture's backend is left alone. A failing ASSERT leaves only this lambda, not the test
    // around it.
    with_gles([](Window& gles, GlBackend& backend) {
        ASSERT_EQ(backend.register_effect("flat", "vec4 effect() { return v_color; }"), "");
        CanvasFrame frame;
        frame.clear();
        frame.world_tint = Color{0.5f, 1.0f, 1.0f};
        Canvas canvas;
        canvas.draw_rect({0, 0, 16, 16}, Color::white());
        frame.append_item(canvas, {}, Color::white(), {}, "All", "flat");
        backend.set_window_size(gles.drawable_size());
        backend.submit(frame);
        std::optional<Image> shot = backend.read_pixels();
        ASSERT_TRUE(shot);
        // White under a world tint of 0.5 red gives 127.5, so 128, with green and blue left full.
        EXPECT_TRUE(pixel_near(*shot, 8, 8, {128, 255, 255, 255}));
    });
}

TEST_F(RenderTest, WhatAnItemDrawsStaysInsideTheBoxRecordedForIt) {
    // The frame leaves out items whose box misses the view, so a box that
    // falls short would cut off what shows at the screen's edge.
    SceneTree tree;
    auto* layer = tree.root()->add_child(std::make_unique<CanvasLayer>("Hud"));
    auto* node = layer->add_child(std::make_unique<DrawNode>("Shapes", [](Canvas& canvas) {
        canvas.draw_string_outlined({20, 40}, "Wé Mj", 22, Color::white(), Color::from_rgba8(255, 0, 0), 3);
        // Each leg runs 70 px across and 10 px down, so the half angle at the tip has a sine of
        // about 0.141. With half the line's width at 3 px, a full mitre reaches 3 / 0.141 = 21 px
        // past the point, far more than a box grown by half the width would allow for.
        const Vec2 spike[] = {{120, 20}, {190, 30}, {120, 40}};  // a sharp turn, mitred
        canvas.draw_polyline(spike, Color::white(), 6);
        canvas.draw_arc({60, 90}, 20, 0, 3.0, 24, Color::white(), 5);
        canvas.draw_rect_outline({120, 70, 40, 30}, Color::white(), 4);
        // The turn and the double width make the circle a slanted ellipse, so its box is right
        // only if it is taken after the transform.
        canvas.draw_set_transform({170, 100}, 0.6, {2, 1});
        canvas.draw_circle({0, 0}, 6, Color::white());
    }));
    Image image = render(tree, {240, 130});
    // The box is asked for after the render, which is what runs the drawing callback. Neither node
    // nor layer is moved, so its coordinates can be compared with picture pixels directly.
    const std::optional<Rect2> box = node->drawn_bounds();
    ASSERT_TRUE(box);
    int lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgba8 p = image.get_pixel_rgba8(x, y);
            if (std::max({p.r, p.g, p.b}) < 24) continue;
            ++lit;
            EXPECT_TRUE(box->has_point({x + 0.5, y + 0.5})) << "lit pixel (" << x << ", " << y << ") outside the box";
        }
    }
    // Without this count an empty picture would pass, as there would be no lit pixel to fall
    // outside the box.
    EXPECT_GT(lit, 500);
}

TEST_F(RenderTest, TheCameraMovingHalfAPixelShiftsThePictureByWholePixels) {
    // Shapes that are not snapped on their own (a disc, a slanted line, a
    // turned sprite): if the camera's offset kept its half pixel, their edges
    // would be cut anew each frame and shimmer while the view glides.
    SceneTree tree;
    TextureRef texture = textures().from_image(quadrants());
    auto* shapes = tree.root()->add_child(std::make_unique<DrawNode>("Shapes", [](Canvas& canvas) {
        canvas.draw_circle({92, 58}, 5.3, Color::white());
        canvas.draw_line({100, 50}, {117, 61}, Color::from_rgba8(0, 255, 0), 1.4);
    }));
    // The fractions put the shapes off the pixel grid, so their edges are partly covered pixels
    // whose shade would change with any leftover camera fraction.
    shapes->set_position({0.2, 0.1});
    auto* sprite = tree.root()->add_child(std::make_unique<Sprite2D>("Sprite"));
    sprite->set_texture(texture);
    sprite->set_position({106.3, 66.6});
    sprite->set_rotation(0.4);
    auto* camera = tree.root()->add_child(std::make_unique<Camera2D>("Camera"));
    camera->set_zoom(3.0);
    camera->set_position({104, 60});

    const Image first = render(tree, {120, 90});
    camera->set_position({104 + 0.5 / 3.0, 60});  // half a screen pixel to the right
    const Image second = render(tree, {120, 90});

    // The second picture is the first moved by a whole pixel (or not at all).
    auto shifted_by = [&](int dx) {
        // Two columns are left out on either side so that x + dx stays inside the picture for
        // shifts of one pixel, and so that newly uncovered edge columns are not compared. The
        // small tolerance allows for rounding in the colours.
        for (int y = 0; y < first.height(); ++y) {
            for (int x = 2; x < first.width() - 2; ++x) {
                const Rgba8 a = first.get_pixel_rgba8(x + dx, y), b = second.get_pixel_rgba8(x, y);
                if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) return false;
            }
        }
        return true;
    };
    // Half a pixel may round either way, so both no shift and a shift of one are right. What fails
    // is a picture that matches at none of the three offsets.
    EXPECT_TRUE(shifted_by(0) || shifted_by(1) || shifted_by(-1));
    int lit = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) lit += first.get_pixel_rgba8(x, y).r > 100;
    EXPECT_GT(lit, 300);  // the shapes are there to compare
}

TEST_F(RenderTest, SpritesOverManyPicturesShareOneDrawCallAndKeepTheirOwnPixels) {
    const Rgba8 colours[] = {RED, GREEN, BLUE, YELLOW, WHITE, {255, 0, 255, 255}, {0, 255, 255, 255}, {128, 64, 0, 255}};
    std::vector<TextureRef> pictures;
    for (Rgba8 c : colours) pictures.push_back(textures().from_image(*Image::create(6, 6, Color::from_rgba8(c.r, c.g, c.b))));
    SceneTree tree;
    auto* crowd = tree.root()->add_child(std::make_unique<Node2D>("Crowd"));
    crowd->set_y_sort_enabled(true);
    // The sprites form 4 rows of 8. Stepping through the pictures by 3 gives neighbours in a row
    // different ones: 0, 3, 6, 1, 4, 7, 2, 5. At 6 px wide and spaced about 10 px apart they never
    // overlap, so each centre shows its own colour.
    for (int i = 0; i < 32; ++i) {
        auto* s = crowd->add_child(std::make_unique<Sprite2D>("S"));
        s->set_texture(pictures[static_cast<size_t>(i * 3 % 8)]);
        s->set_position({5.0 + (i % 8) * 10.0, 5.0 + (i / 8) * 10.0 + (i % 3)});  // y order mixes the pictures
    }
    Image image = render(tree, {84, 46});
    // One call is possible only if all eight pictures can be drawn from one shared texture;
    // otherwise each change of picture in the sorted order would need another.
    EXPECT_EQ(backend().last_frame_stats().draw_calls, 1);
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(i);
        // Sprite 10 stands in column 2, row 1 with an offset of 1, so its centre is (25, 16), and
        // 30 % 8 = 6 picks cyan.
        EXPECT_TRUE(pixel_near(image, 5 + (i % 8) * 10, 5 + (i / 8) * 10 + (i % 3), colours[i * 3 % 8]));
    }
}

TEST_F(RenderTest, APictureOnAPageFiltersAtItsEdgeLikeAPictureAlone) {
    // Neighbours on the page must not bleed in when a picture is stretched
    // with linear filtering.
    TextureRef green = textures().from_image(*Image::create(2, 2, Color::from_rgba8(0, 255, 0)));
    Image halves = *Image::create(2, 2, Color::from_rgba8(255, 0, 0));
    halves.fill_rect({1, 0, 1, 2}, Color::from_rgba8(0, 0, 255));
    TextureRef split = textures().from_image(halves);
    TextureRef green_after = textures().from_image(*Image::create(2, 2, Color::from_rgba8(0, 255, 0)));
    // The test means something only if the picture really lies on a shared page; alone in its own
    // texture it would have no neighbours.
    ASSERT_NE(split->page, nullptr);
    SceneTree tree;
    auto* sprite = tree.root()->add_child(std::make_unique<Sprite2D>("Split"));
    sprite->set_texture(split);
    sprite->set_centered(false);
    sprite->set_scale({16, 16});
    sprite->set_texture_nearest(false);
    // The default is shared by every later picture, so it is put back right after the render,
    // before any check.
    backend().set_nearest_by_default(false);
    Image image = render(tree, {32, 32});
    backend().set_nearest_by_default(true);
    // The 2 px picture is drawn 32 px wide, so screen pixel 0 samples at 0.03 of a texel, left of
    // the first texel's centre at 0.5. Linear filtering there would mix in what lies beyond the
    // edge. Rows 0 and 31 test the same above and below.
    for (int y : {0, 15, 31}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(pixel_near(image, 0, y, RED));
        EXPECT_TRUE(pixel_near(image, 31, y, BLUE));
        EXPECT_LT(image.get_pixel_rgba8(16, y).g, 3);  // the blend in the middle is red and blue only
    }
    (void)green;
    (void)green_after;
}
