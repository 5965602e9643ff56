#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/canvas/image.h"
#include "engine/canvas/texture_cache.h"
#include "engine/render/font_rasterizer.h"
#include "engine/render/gl_backend.h"
#include "engine/render/window.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/scene_tree.h"

// One hidden window with a GL context on SDL's offscreen driver (Mesa in
// software) for the whole suite, a backend and the game's font. Tests draw
// a tree or a hand-made frame into a render target and probe its pixels.
class RenderTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;

    // Draws the tree once into a fresh target of `size` and reads it back.
    // With TALVANE_SHOTS_DIR set, every picture read back is also kept there
    // as a PNG named after the test.
    Image render(SceneTree& tree, Vec2i size);
    // The same for a frame built by hand.
    Image render(const CanvasFrame& frame, Vec2i size);

    // Runs `body` with a second, GLES 3.0 window and a backend of its own, then
    // makes the suite's context current again. Skips the test where the
    // machine has no GLES context (fails it on CI).
    static void with_gles(const std::function<void(Window&, GlBackend&)>& body);

    static Window* window() { return _window.get(); }
    static GlBackend& backend() { return *_backend; }
    static FontRasterizer& font() { return *_font; }
    TextureCache& textures() { return _textures; }

    static std::string font_path();
    // True on CI (CI=true), where a GL context that cannot start fails the
    // render tests instead of skipping them, so CI never passes untested.
    static bool gl_required();
    static void keep_shot(const Image& image);

private:
    static std::unique_ptr<Window> _window;
    static std::unique_ptr<GlBackend> _backend;
    static std::unique_ptr<FontRasterizer> _font;
    static std::string _skip_reason;
    TextureCache _textures;
};

// A 2D node whose picture is whatever the test draws.
class DrawNode : public Node2D {
public:
    explicit DrawNode(std::string name, std::function<void(Canvas&)> drawing = {})
        : Node2D(std::move(name)), drawing(std::move(drawing)) {}
    std::function<void(Canvas&)> drawing;

protected:
    void _draw(Canvas& canvas) override {
        if (drawing) drawing(canvas);
    }
};

// Pixel comparisons that tolerate the rounding of 8-bit blending.
::testing::AssertionResult pixel_near(const Image& image, int x, int y, Rgba8 expected, int tolerance = 2);
