/*
 * Turns the bytes of one font into metrics and glyph bitmaps. Every pair of pixel size and outline
 * width gets its own SDL_ttf font, opened on first demand by face() and kept with its caches. A
 * glyph request goes through face() and that cache to rasterise(), which renders the glyph, trims
 * it to its inked box and copies it to the spot place() reserves on a shared page. Advances and
 * kerning come from the plain face even for outlined text, so outline and fill share their pen
 * positions.
 */
#include "engine/render/font_rasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/utf8.h"

namespace {

void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::unique_ptr<FontRasterizer> FontRasterizer::from_file(const std::string& native_path, std::string* error) {
    std::ifstream in(native_path, std::ios::binary);
    if (!in) {
        set_error(error, "cannot read the font file " + native_path);
        return nullptr;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return from_bytes(bytes.str(), error);
}

std::unique_ptr<FontRasterizer> FontRasterizer::from_bytes(std::string bytes, std::string* error) {
    if (bytes.empty()) {
        set_error(error, "the font is empty");
        return nullptr;
    }
    // The object exists before TTF_Init so that an early return runs the destructor, which calls
    // TTF_Quit only once _ttf_started is set.
    std::unique_ptr<FontRasterizer> font(new FontRasterizer());
    if (TTF_Init() != 0) {
        set_error(error, std::string("SDL_ttf could not start: ") + TTF_GetError());
        return nullptr;
    }
    font->_ttf_started = true;
    // Has to come before the first face() call, which opens fonts straight on this member's
    // memory.
    font->_bytes = std::move(bytes);
    // Opening one size proves the bytes are a font.
    if (!font->face(16, 0)) {
        set_error(error, std::string("not a font SDL_ttf can read: ") + TTF_GetError());
        return nullptr;
    }
    return font;
}

FontRasterizer::~FontRasterizer() {
    // Fonts are closed before TTF_Quit, and _bytes, which they read from, is destroyed only after
    // this body has run.
    for (auto& [key, face] : _faces) {
        if (face.font) TTF_CloseFont(face.font);
    }
    _faces.clear();
    if (_ttf_started) TTF_Quit();
}

int FontRasterizer::pixel_size(double size) {
    // NaN and infinities cannot be rounded to an int. Otherwise 15.5 gives 16, 0.2 rounds to 0 and
    // is raised to 1, and 500 is cut to 200.
    if (!std::isfinite(size)) return MIN_SIZE;
    return std::clamp(static_cast<int>(std::lround(size)), MIN_SIZE, MAX_SIZE);
}

FontRasterizer::Face* FontRasterizer::face(int size, int outline) const {
    auto key = std::make_pair(size, outline);
    // A failed open leaves its entry with a null font, so asking again for that size and outline
    // fails at once without another try.
    if (auto found = _faces.find(key); found != _faces.end()) return found->second.font ? &found->second : nullptr;
    // A std::map keeps references valid while it grows, so this one survives the nested face()
    // call below, and callers may hold a Face pointer while other faces open.
    Face& made = _faces[key];
    SDL_RWops* rw = SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
    // The 1 hands rw to SDL_ttf, which closes it even when the font does not open.
    made.font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!made.font) return nullptr;
    TTF_SetFontKerning(made.font, 1);
    // Outlined faces keep the plain face's line metrics: the outline grows
    // around the same pen positions.
    if (outline > 0) {
        TTF_SetFontOutline(made.font, outline);
        // With outline 0 the nested call takes the other branch, so the recursion ends after one
        // level.
        Face* plain = face(size, 0);
        made.ascent = plain ? plain->ascent : TTF_FontAscent(made.font);
        made.line_skip = plain ? plain->line_skip : TTF_FontLineSkip(made.font);
    } else {
        made.ascent = TTF_FontAscent(made.font);
        made.line_skip = TTF_FontLineSkip(made.font);
    }
    return &made;
}

double FontRasterizer::line_height(double size) const {
    Face* f = face(pixel_size(size), 0);
    return f ? f->line_skip : 0.0;
}

double FontRasterizer::ascent(double size) const {
    Face* f = face(pixel_size(size), 0);
    return f ? f->ascent : 0.0;
}

int FontRasterizer::advance(char32_t code_point, int size) const {
    Face* f = face(size, 0);
    if (!f) return 0;
    if (auto found = f->advances.find(code_point); found != f->advances.end()) return found->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    // A glyph without metrics is cached with advance 0, so it is asked for only once.
    if (TTF_GlyphMetrics32(f->font, code_point, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
    f->advances.emplace(code_point, adv);
    return adv;
}

int FontRasterizer::kerning(char32_t left, char32_t right, int size) const {
    Face* f = face(size, 0);
    // A left character of 0 stands for the start of a line, where there is nothing to kern
    // against.
    if (!f || left == 0) return 0;
    return TTF_GetFontKerningSizeGlyphs32(f->font, left, right);
}

bool FontRasterizer::has_glyph(char32_t code_point) const {
    Face* f = face(16, 0);
    return f && TTF_GlyphIsProvided32(f->font, code_point) != 0;
}

double FontRasterizer::line_width(std::string_view line, double size) const {
    const int px = pixel_size(size);
    int pen = 0;
    char32_t previous = 0;
    for (char32_t c : utf8::decode(line)) {
        // Kerning moves the pen before the character and the advance after it: advances of 11 and
        // 11 with a kerning of -1 give a width of 21.
        pen += kerning(previous, c, px) + advance(c, px);
        previous = c;
    }
    return pen;
}

const Glyph& FontRasterizer::glyph(char32_t code_point, int size, int outline) {
    static const Glyph none;
    size = std::clamp(size, MIN_SIZE, MAX_SIZE);
    outline = std::clamp(outline, 0, MAX_OUTLINE);
    Face* f = face(size, outline);
    if (!f) return none;
    if (auto found = f->glyphs.find(code_point); found != f->glyphs.end()) return found->second;
    Glyph made = rasterise(*f, code_point, size, outline);
    // References to unordered_map elements stay valid when the map grows, so the returned glyph
    // can be held while others are added.
    return f->glyphs.emplace(code_point, made).first->second;
}

Glyph FontRasterizer::rasterise(Face& f, char32_t code_point, int size, int outline) {
    Glyph g;
    // Set first, so that a glyph that fails to render or finds no room still moves the pen. It is
    // cached that way, with page -1.
    g.advance = advance(code_point, size);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    TTF_GlyphMetrics32(face(size, 0)->font, code_point, &minx, &maxx, &miny, &maxy, &adv);

    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(f.font, code_point, SDL_Color{255, 255, 255, 255});
    if (!rendered) return g;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return g;

    auto alpha_at = [rgba](int x, int y) {
        return static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
    };
    // The box starts inside out; if no pixel has any alpha, x1 stays -1 and the glyph takes no
    // room in the atlas.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            if (alpha_at(x, y) == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (x1 >= 0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int page_index = 0;
        Vec2i at;
        if (place(w, h, page_index, at)) {
            GlyphPage& page = _pages[page_index];
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    page.coverage[static_cast<size_t>(at.y + y) * page.width + at.x + x] = alpha_at(x0 + x, y0 + y);
                }
            }
            ++page.revision;
            // SDL_ttf puts the pen where a glyph reaching left of it still
            // fits, and its baseline at the plain face's ascent; an outline
            // moves both by its width.
            const int origin_x = std::max(0, -minx) + outline;
            // With ascent 15 and outline 2 the baseline is at row 17 of the rendered surface; ink
            // that starts at row 5 gets offset.y = -12, twelve pixels above the baseline.
            const int origin_y = f.ascent + outline;
            g.page = page_index;
            g.rect = {at.x, at.y, w, h};
            g.offset = {x0 - origin_x, y0 - origin_y};
        }
    }
    SDL_FreeSurface(rgba);
    return g;
}

// Packs glyphs left to right on shelves, each as tall as its tallest glyph. Only the last page is
// filled; earlier ones are not searched for gaps.
bool FontRasterizer::place(int width, int height, int& page, Vec2i& at) {
    constexpr int PAD = 1;  // keeps filtered samples from bleeding between glyphs
    // With the padding counted, the largest glyph that fits is 511 by 511 pixels.
    if (width + PAD > PAGE_SIZE || height + PAD > PAGE_SIZE) return false;
    if (_pages.empty() || _shelf.x + width + PAD > PAGE_SIZE) {
        _shelf.y += _shelf.height;
        _shelf.x = 0;
        _shelf.height = 0;
    }
    // Checked after the step to a new shelf, since that step may have moved past the bottom of the
    // page. It also catches a glyph too tall for what is left below the current shelf.
    if (_pages.empty() || _shelf.y + height + PAD > PAGE_SIZE) {
        GlyphPage& p = _pages.emplace_back();
        p.width = PAGE_SIZE;
        p.height = PAGE_SIZE;
        p.coverage.assign(static_cast<size_t>(PAGE_SIZE) * PAGE_SIZE, 0);
        _shelf = {};
    }
    page = static_cast<int>(_pages.size()) - 1;
    at = {_shelf.x, _shelf.y};
    _shelf.x += width + PAD;
    _shelf.height = std::max(_shelf.height, height + PAD);
    return true;
}
