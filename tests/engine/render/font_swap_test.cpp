// The program changes fonts once, when an update package brings its own:
// what is drawn next must use the new font's glyphs.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/canvas_layer.h"
#include "render_fixture.h"

namespace {

constexpr const char* MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

TEST_F(RenderTest, AFontSetLaterUploadsItsOwnGlyphPages) {
    if (!std::filesystem::exists(MONO)) GTEST_SKIP() << "no second font on this machine";
    std::unique_ptr<FontRasterizer> sans = FontRasterizer::from_file(font_path());
    std::unique_ptr<FontRasterizer> mono = FontRasterizer::from_file(MONO);
    ASSERT_TRUE(sans && mono);
    SceneTree tree;
    auto* layer = tree.root()->add_child(std::make_unique<CanvasLayer>("Hud"));
    layer->add_child(std::make_unique<DrawNode>(
        "Text", [](Canvas& canvas) { canvas.draw_string({4, 30}, "W", 24, Color::white()); }));

    // Both fonts start afresh and place the same one glyph, so their first
    // pages reach the same revision.
    backend().set_font(sans.get());
    render(tree, {48, 40});
    backend().set_font(mono.get());
    render(tree, {48, 40});
    EXPECT_GE(backend().last_frame_stats().texture_uploads, 1) << "the new font's page went up";
    backend().set_font(&font());
}

}  // namespace
