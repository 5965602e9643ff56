#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/canvas/text_metrics.h"
#include "engine/core/rect2.h"

struct _TTF_Font;

// One rasterised glyph: where it lies in the atlas and where it goes
// relative to the pen, which sits on the baseline.
struct Glyph {
    int page = -1;  // -1: nothing to draw (a space)
    Rect2i rect;    // in the page, pixels
    Vec2i offset;   // top-left of `rect` from the pen position
    int advance = 0;
};

// A page of the glyph atlas: one coverage byte per pixel, rows top to bottom.
// `revision` grows whenever glyphs are added, so a renderer knows to upload
// the page again.
struct GlyphPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
    uint64_t revision = 0;
};

// The game's font (DejaVu Sans) through SDL_ttf: metrics for layout and
// glyphs rasterised on first use into shared atlas pages, at whole pixel
// sizes, plain or with an outline of whole pixels around them. Every size
// shares the pages, so text of several sizes draws from one texture.
// Texts are UTF-8; invalid bytes are skipped.
class FontRasterizer final : public TextMetrics {
public:
    static constexpr int PAGE_SIZE = 512;
    static constexpr int MIN_SIZE = 1;
    static constexpr int MAX_SIZE = 200;
    static constexpr int MAX_OUTLINE = 16;

    // The font file's bytes; nothing (and the reason in `error`) when
    // SDL_ttf cannot start or does not read them as a font.
    static std::unique_ptr<FontRasterizer> from_bytes(std::string bytes, std::string* error = nullptr);
    static std::unique_ptr<FontRasterizer> from_file(const std::string& native_path, std::string* error = nullptr);
    ~FontRasterizer() override;
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    // The pixel size a requested size is rasterised at.
    static int pixel_size(double size);

    double line_height(double size) const override;
    double ascent(double size) const override;
    double line_width(std::string_view line, double size) const override;

    // The glyph of `code_point` at a pixel size (see pixel_size), with an
    // outline of `outline` px when above 0; rasterised on first use.
    const Glyph& glyph(char32_t code_point, int size, int outline = 0);
    // Extra advance between two characters at a pixel size (usually <= 0).
    int kerning(char32_t left, char32_t right, int size) const;
    bool has_glyph(char32_t code_point) const;

    size_t page_count() const { return _pages.size(); }
    const GlyphPage& page(size_t index) const { return _pages[index]; }

private:
    struct Face {
        _TTF_Font* font = nullptr;
        int ascent = 0;
        int line_skip = 0;
        std::unordered_map<char32_t, Glyph> glyphs;
        std::unordered_map<char32_t, int> advances;
    };
    struct Shelf {
        int x = 0;
        int y = 0;
        int height = 0;
    };

    FontRasterizer() = default;
    Face* face(int size, int outline) const;
    int advance(char32_t code_point, int size) const;
    Glyph rasterise(Face& face, char32_t code_point, int size, int outline);
    bool place(int width, int height, int& page, Vec2i& at);

    std::string _bytes;  // SDL_ttf reads the font from here for as long as it lives
    mutable std::map<std::pair<int, int>, Face> _faces;
    std::vector<GlyphPage> _pages;
    Shelf _shelf;
    bool _ttf_started = false;
};
