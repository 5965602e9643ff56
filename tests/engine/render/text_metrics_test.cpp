/*
 * Checks text measuring in two parts: the real rasterizer on the game's font for glyph coverage,
 * kerning and line sizes, and the fallback metrics for wrapping and fitting. The wrapping cases
 * use the fallback because its fixed advance makes each break computable by hand. These are plain
 * tests without the render fixture, so they open no window; the fixture header is included all the
 * same.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/fallback_text_metrics.h"
#include "engine/render/font_rasterizer.h"
#include "render_fixture.h"

namespace {

std::unique_ptr<FontRasterizer> game_font() {
    return FontRasterizer::from_file(TALVANE_FONT_FILE);
}

}  // namespace

TEST(FontRasterizer, TheGameFontHasEveryGlyphTheInterfaceWrites) {
    std::unique_ptr<FontRasterizer> font = game_font();
    ASSERT_TRUE(font);
    for (char32_t c : std::u32string(U"éèêëàâçùûüîïôœæÉÈÀÇŒ«»’✓◀▶→…·×")) {
        EXPECT_TRUE(font->has_glyph(c)) << "U+" << std::hex << static_cast<uint32_t>(c);
    }
}

TEST(FontRasterizer, RefusesBytesThatAreNoFont) {
    std::string error;
    EXPECT_FALSE(FontRasterizer::from_bytes("not a font at all", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(FontRasterizer::from_file("/nonexistent/font.ttf", &error));
}

TEST(FontRasterizer, MeasuresLinesAsTheSumOfAdvancesWithKerning) {
    std::unique_ptr<FontRasterizer> font = game_font();
    ASSERT_TRUE(font);
    const int px = 20;
    int advances = 0;
    for (char32_t c : std::u32string(U"AV")) advances += font->glyph(c, px).advance;
    EXPECT_EQ(font->line_width("AV", px), advances + font->kerning(U'A', U'V', px));
    // Without this check, a font with zero kerning for the pair would pass the equality above and
    // prove nothing about kerning.
    EXPECT_LT(font->kerning(U'A', U'V', px), 0) << "the pair is kerned";
    // Two lines: as wide as the widest, two line heights tall.
    const Vec2 size = font->text_size("AV\nAVAV", px);
    EXPECT_EQ(size.x, font->line_width("AVAV", px));
    EXPECT_EQ(size.y, 2 * font->line_height(px));
}

TEST(TextMetrics, WrapsAtPlainSpacesAndCutsWordsWiderThanTheWidth) {
    // The fallback advances 0.6 x 10 = 6 px per character.
    const FallbackTextMetrics metrics;
    struct Case {
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    // At size 10, "Bonjour le" is 10 characters, exactly 60 px, and still fits. A width of 0 turns
    // wrapping off. "Prix", the no-break space and the colon make 36 px within 42, while adding "
    // dix" would need 60.
    const Case cases[] = {
        {"Bonjour le monde", 60, {"Bonjour le", "monde"}},
        {"Bonjour le monde", 0, {"Bonjour le monde"}},
        {"une\nligne", 600, {"une", "ligne"}},
        // A no-break space (before « : ») holds its words together.
        {"Prix\u00a0: dix", 42, {"Prix\u00a0:", "dix"}},
        {"Anticonstitutionnellement", 60, {"Anticonsti", "tutionnell", "ement"}},
        {"œuvre été", 36, {"œuvre", "été"}},
    };
    for (const Case& c : cases) EXPECT_EQ(metrics.wrap(c.text, 10, c.width), c.lines) << c.text;
    // Three characters take 18 px and a fourth would need 24, so the cut falls after the third,
    // counted in characters and not in UTF-8 bytes.
    EXPECT_EQ(metrics.fit("éléphant", 10, 20), "élé");
}
