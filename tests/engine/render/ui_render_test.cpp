// Interface pictures drawn offscreen and probed pixel by pixel: nine-patch
// frames, stretched rings, flat boxes, outlined text, the focus style and
// the clip of a scrolled list.
#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/style_box_texture.h"
#include "engine/ui/ui_test_kit.h"
#include "render_fixture.h"

namespace {

constexpr Rgba8 RED{255, 0, 0, 255};
constexpr Rgba8 GREEN{0, 255, 0, 255};
constexpr Rgba8 BLUE{0, 0, 255, 255};
constexpr Rgba8 YELLOW{255, 255, 0, 255};
constexpr Rgba8 WHITE{255, 255, 255, 255};
constexpr Rgba8 BLACK{0, 0, 0, 255};

// Builds an interface, lays it out and returns its picture cropped to the area a test cares about.
// Tests ask for a kit, add controls to it, then call shoot().
class UiRenderTest : public RenderTest {
protected:
    // A headless interface measured with the game's font. Its screen is 720
    // px high, so one logical pixel is one pixel of the picture.
    std::unique_ptr<UiTestKit> kit(Vec2i size) {
        auto made = std::make_unique<UiTestKit>(Vec2{static_cast<double>(size.x), 720.0});
        made->tree().services().text_metrics = &font();
        made->layout();
        return made;
    }
    // The top `size` of the screen.
    Image shoot(UiTestKit& k, Vec2i size) {
        // Controls were added and moved since kit() did its layout, so their rectangles are worked
        // out again before drawing.
        k.layout();
        // The full 720 px height is drawn and cropped afterwards: render() sets the tree's
        // viewport to the size it gets, and a shorter one would break the one-to-one scale.
        const Image screen = render(k.tree(), {size.x, 720});
        // If the region cannot be cut out, the result is an empty image.
        return screen.region({0, 0, size.x, size.y}).value_or(Image{});
    }
    Panel* panel_with(UiTestKit& k, std::shared_ptr<const StyleBox> box, Rect2 at) {
        // The kit takes ownership, so the returned pointer is good only as long as the kit lives.
        auto* p = k.add(std::make_unique<Panel>("Cadre"));
        p->add_theme_stylebox_override(ControlState::normal, std::move(box));
        // Offsets are the four edges, not a position and a size: {8, 8, 80, 48} becomes 8, 8, 88,
        // 56.
        p->set_offsets(at.position.x, at.position.y, at.end().x, at.end().y);
        return p;
    }
};

// 12 x 12: red corners 4 px square (yellow top-right), green edges, blue middle.
Image nine_patch_picture() {
    // The picture starts all blue, so the loops paint only the corners and edges, and the middle 4
    // x 4 pixels stay as they are.
    Image image = *Image::create(12, 12, Color::from_rgba8(0, 0, 255));
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool edge_x = x < 4 || x >= 8, edge_y = y < 4 || y >= 8;
            if (edge_x && edge_y) {
                image.set_pixel_rgba8(x, y, x >= 8 && y < 4 ? YELLOW : RED);
            } else if (edge_x || edge_y) {
                image.set_pixel_rgba8(x, y, GREEN);
            }
        }
    }
    return image;
}

int count(const Image& image, const std::function<bool(Rgba8)>& test) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) n += test(image.get_pixel_rgba8(x, y)) ? 1 : 0;
    }
    return n;
}

}  // namespace

TEST_F(UiRenderTest, NinePatchCornersKeepTheirSizeWhileEdgesStretch) {
    auto k = kit({96, 64});
    auto box = std::make_shared<StyleBoxTexture>();
    box->texture = textures().from_image(nine_patch_picture());
    // Matches the 4 px corners of the picture; any other value would cut the patches through the
    // wrong colours.
    box->margin = 4;
    panel_with(*k, box, {8, 8, 80, 48});
    const Image shot = shoot(*k, {96, 64});
    EXPECT_TRUE(pixel_near(shot, 8, 8, RED));
    EXPECT_TRUE(pixel_near(shot, 11, 11, RED)) << "the corner's last pixel";
    // The box is 80 px wide for a 12 px picture, so scaling it whole would make the corner about
    // 27 px wide and keep red up to x 34.
    EXPECT_TRUE(pixel_near(shot, 12, 9, GREEN)) << "a scaled corner would still be red here";
    EXPECT_TRUE(pixel_near(shot, 48, 9, GREEN)) << "the top edge stretches along";
    EXPECT_TRUE(pixel_near(shot, 84, 9, YELLOW));
    // The right corner covers only x 84 to 87. Scaled with the picture, its yellow would already
    // begin near x 61.
    EXPECT_TRUE(pixel_near(shot, 80, 9, GREEN));
    EXPECT_TRUE(pixel_near(shot, 9, 32, GREEN));
    EXPECT_TRUE(pixel_near(shot, 48, 32, BLUE));
    // The bottom-right corner is red and only the top-right one is yellow, so a flipped or swapped
    // corner shows up.
    EXPECT_TRUE(pixel_near(shot, 86, 54, RED));
    EXPECT_TRUE(pixel_near(shot, 4, 4, BLACK));
}

TEST_F(UiRenderTest, AMarginZeroRingIsStretchedWhole) {
    auto k = kit({64, 64});
    Image halves = *Image::create(8, 8, Color::from_rgba8(255, 0, 0));
    // The right half turns green, which leaves a single vertical seam at x 4 of 8.
    halves.fill_rect({4, 0, 4, 8}, Color::from_rgba8(0, 255, 0));
    auto ring = std::make_shared<StyleBoxTexture>();
    ring->texture = textures().from_image(halves);
    ring->margin = 0;
    panel_with(*k, ring, {0, 0, 64, 64});
    const Image shot = shoot(*k, {64, 64});
    EXPECT_TRUE(pixel_near(shot, 2, 2, RED));
    // The picture grows eight times, from 8 to 64 px, so the seam moves to x 32. The probes at 30
    // and 33 lie on either side of it.
    EXPECT_TRUE(pixel_near(shot, 30, 32, RED));
    EXPECT_TRUE(pixel_near(shot, 33, 32, GREEN)) << "the halves meet in the middle of the box";
    EXPECT_TRUE(pixel_near(shot, 62, 62, GREEN));
}

TEST_F(UiRenderTest, AFlatBoxHasItsBorderInsideAndRoundedCorners) {
    auto k = kit({80, 64});
    auto flat = std::make_shared<StyleBoxFlat>();
    flat->bg_color = Color::from_rgba8(0, 0, 255);
    flat->border_color = Color::white();
    flat->border_width = 3;
    flat->corner_radius = 10;
    // The box covers x 8 to 71 and y 8 to 55, so a 3 px border drawn inside takes rows 8 to 10 and
    // the fill is blue by row 12.
    panel_with(*k, flat, {8, 8, 64, 48});
    const Image shot = shoot(*k, {80, 64});
    EXPECT_TRUE(pixel_near(shot, 40, 8, WHITE)) << "top border";
    EXPECT_TRUE(pixel_near(shot, 40, 10, WHITE));
    EXPECT_TRUE(pixel_near(shot, 40, 12, BLUE));
    EXPECT_TRUE(pixel_near(shot, 8, 32, WHITE)) << "left border";
    EXPECT_TRUE(pixel_near(shot, 71, 32, WHITE)) << "right border";
    EXPECT_TRUE(pixel_near(shot, 40, 32, BLUE));
    // The corner's arc is centred on (18, 18) with radius 10. The middle of this pixel is about
    // 13.4 px away, so the background shows.
    EXPECT_TRUE(pixel_near(shot, 8, 8, BLACK)) << "the corner is cut by the radius";
    EXPECT_TRUE(pixel_near(shot, 71, 55, BLACK));
    EXPECT_TRUE(pixel_near(shot, 7, 32, BLACK)) << "nothing outside the box";
}

TEST_F(UiRenderTest, OutlinedTextHasOutlinePixelsAroundItsGlyphs) {
    // Index 0 holds the plain run and index 1 the outlined one.
    int outline_pixels[2] = {0, 0};
    int text_pixels[2] = {0, 0};
    for (int with_outline = 0; with_outline < 2; ++with_outline) {
        SCOPED_TRACE(with_outline ? "outlined" : "plain");
        auto k = kit({160, 48});
        auto* label = k->add(std::make_unique<Label>("Nom", "Maëlle"));
        label->add_theme_font_size_override(24);
        label->add_theme_color_override(ControlState::normal, Color::white());
        if (with_outline) label->set_outline(3, Color::from_rgba8(255, 0, 0));
        label->set_offsets(10, 8, 150, 40);
        const Image shot = shoot(*k, {160, 48});
        // Smoothed edges of white text on black are grey, with equal channels, so they can never
        // pass as red. That is why the plain run can demand exactly zero.
        outline_pixels[with_outline] = count(shot, [](Rgba8 p) { return p.r > 200 && p.g < 60 && p.b < 60; });
        text_pixels[with_outline] = count(shot, [](Rgba8 p) { return p.r > 230 && p.g > 230 && p.b > 230; });
    }
    EXPECT_EQ(outline_pixels[0], 0);
    EXPECT_GT(outline_pixels[1], 100);
    EXPECT_GT(text_pixels[0], 40);
    // An outline painted after the text would cover the glyphs and bring this count down.
    EXPECT_GT(text_pixels[1], 40) << "the text is drawn over its outline";
}

TEST_F(UiRenderTest, TheFocusStyleIsDrawnOverTheNormalOne) {
    // Each pass builds a new kit, so focus from one pass cannot leak into the other.
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        auto k = kit({96, 64});
        // The text is empty so that no glyph lands on the probed pixels, the centre among them.
        auto* button = k->add(std::make_unique<Button>("Jouer", ""));
        button->set_offsets(8, 8, 88, 56);
        auto normal = std::make_shared<StyleBoxFlat>();
        normal->bg_color = Color::from_rgba8(0, 0, 255);
        auto focus = std::make_shared<StyleBoxFlat>();
        // The focus style is laid over the normal one, so an opaque background here would hide the
        // blue that the last probe looks for.
        focus->bg_color = Color::transparent();
        focus->border_color = Color::from_rgba8(255, 255, 0);
        focus->border_width = 2;
        button->add_theme_stylebox_override(ControlState::normal, normal);
        button->add_theme_stylebox_override(ControlState::focus, focus);
        if (focused) button->grab_focus();
        const Image shot = shoot(*k, {96, 64});
        // Both this pixel and (48, 8) lie in the 2 px focus border, on the left and top edges,
        // where the normal box alone is blue.
        EXPECT_TRUE(pixel_near(shot, 8, 32, focused ? YELLOW : BLUE));
        EXPECT_TRUE(pixel_near(shot, 48, 8, focused ? YELLOW : BLUE));
        EXPECT_TRUE(pixel_near(shot, 48, 32, BLUE)) << "the normal box still shows inside";
    }
}

TEST_F(UiRenderTest, NothingOfAScrolledListShowsOutsideIt) {
    auto k = kit({128, 128});
    auto* scroll = k->add(std::make_unique<ScrollContainer>("Liste"));
    scroll->set_offsets(16, 32, 112, 96);  // 96 x 64
    auto* column = scroll->emplace_child<VBoxContainer>("Lignes");
    // With no gap between them, the rows start at exact multiples of 24 px.
    column->set_separation(0);
    for (int i = 0; i < 6; ++i) {
        auto* row = column->emplace_child<ColorRect>("Ligne", i % 2 ? Color::from_rgba8(255, 0, 0) : Color::from_rgba8(0, 255, 0));
        // Six rows of 24 px make 144 px in a list 64 px high, which leaves room to scroll by 10.
        row->set_custom_minimum_size({0, 24});
    }
    scroll->set_scroll(10);
    const Image shot = shoot(*k, {128, 128});
    EXPECT_TRUE(pixel_near(shot, 40, 32, GREEN)) << "the first row, scrolled 10 px up";
    EXPECT_TRUE(pixel_near(shot, 40, 45, GREEN));
    // Scrolled, the first row ends at y 46 and the red one follows. Without the scroll, the green
    // row would reach y 56 and this probe would be green.
    EXPECT_TRUE(pixel_near(shot, 40, 50, RED));
    // The last line inside the list, where the fourth row, from y 94 to 118, has just begun.
    EXPECT_TRUE(pixel_near(shot, 40, 95, RED));
    // The rows reach from y 22 to 166 without the clip.
    for (const Vec2i p : {Vec2i{40, 31}, Vec2i{40, 24}, Vec2i{40, 96}, Vec2i{40, 120}}) {
        EXPECT_TRUE(pixel_near(shot, p.x, p.y, BLACK)) << p.y;
    }
}
