/*
 * Builds, edits, decodes and encodes RGBA pictures held in one row-major byte vector. Sizes are
 * checked before a picture is given its bytes, so the vector holds width x height x 4 of them and
 * offset() can index it directly. Rectangle copies go through clip_copy(), which reduces the
 * request to a span inside both pictures, and the row loops after it need no further checks.
 * Blending mixes whole numbers in blend_into(), while resizing works out its sample positions once
 * per axis and mixes in doubles.
 */
#include "engine/canvas/image.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/files.h"

namespace {

constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";

// Joins four bytes, highest first, as PNG stores its numbers: 0, 0, 1, 4 gives 260. The caller
// must make sure that four bytes are there.
uint32_t big_endian(std::string_view bytes, std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | uint32_t{b[3]};
}

// Walks the chunks after the signature before anything is decoded: the
// decoder sizes its buffers from chunk lengths and the header's dimensions,
// so a tiny file could otherwise ask for gigabytes. Empty text when every
// chunk lies inside the file and the header names a size load_png accepts.
std::string chunk_error(std::string_view bytes) {
    constexpr std::size_t FRAME = 12;  // length, type and check of a chunk
    std::size_t at = PNG_SIGNATURE.size();
    bool first = true;
    while (at < bytes.size()) {
        // Must come first: it keeps the subtraction of FRAME in the next check from wrapping below
        // zero, and makes the length and type readable.
        if (bytes.size() - at < FRAME) return "broken PNG: a chunk is cut short";
        const uint32_t length = big_endian(bytes, at);
        // The length field counts the chunk's data alone, so with 100 bytes left at most 88 may be
        // data.
        if (length > bytes.size() - at - FRAME) return "broken PNG: a chunk is longer than the file";
        const std::string_view type = bytes.substr(at + 4, 4);
        if (first) {
            if (type != "IHDR" || length != 13) return "broken PNG: no header chunk";
            // The 13 data bytes have passed the length check above, so the dimensions at offsets 8
            // and 12 lie inside the file.
            const uint32_t width = big_endian(bytes, at + 8);
            const uint32_t height = big_endian(bytes, at + 12);
            if (width == 0 || height == 0 || width > static_cast<uint32_t>(Image::MAX_PNG_SIZE) ||
                height > static_cast<uint32_t>(Image::MAX_PNG_SIZE)) {
                return "PNG size " + std::to_string(width) + "x" + std::to_string(height) + " outside 1.." +
                       std::to_string(Image::MAX_PNG_SIZE);
            }
            first = false;
        }
        if (type == "IEND") return {};
        // Cannot pass the end, since the length was checked, and moves on by at least 12 bytes, so
        // the loop ends.
        at += FRAME + length;
    }
    // Running out of chunks without an IEND is accepted here once a header was seen; a bare
    // signature is not.
    return first ? "broken PNG: no header chunk" : std::string();
}

// Scales 0..1 to 0..255, rounding to nearest: 0.5 gives 127.5 and so 128.
uint8_t to_byte(float channel) {
    if (!(channel > 0.0f)) return 0;  // also NaN
    if (channel >= 1.0f) return 255;
    return static_cast<uint8_t>(std::lround(channel * 255.0f));
}

// The clamp absorbs small floating-point overshoot, which would otherwise wrap in the cast: 256
// would become 0.
uint8_t round_byte(double value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// Source-over with straight alpha in whole numbers, so the same pixels always
// give the same result: out.a = sa + da (1 - sa), and each channel is the
// alpha-weighted mean of source and destination. An opaque source replaces the
// pixel exactly and a clear one leaves it exactly as it was.
void blend_into(uint8_t* dst, const uint8_t* src) {
    const uint32_t sa = src[3];
    if (sa == 0) return;
    if (sa == 255) {
        std::memcpy(dst, src, 4);
        return;
    }
    // Both weights carry a factor of 255, which leaves the division to the end. A channel of 200
    // at alpha 128 over an opaque 100 weighs 32640 against 32385, 65025 in total, and gives 150
    // with alpha 255. The total is never zero because sa is at least 1 here, and the largest sum,
    // about 16.6 million, fits 32 bits.
    const uint32_t src_weight = sa * 255;
    const uint32_t dst_weight = dst[3] * (255 - sa);
    const uint32_t total = src_weight + dst_weight;
    for (int i = 0; i < 3; ++i) {
        // Adding half the divisor rounds to nearest instead of down.
        dst[i] = static_cast<uint8_t>((src[i] * src_weight + dst[i] * dst_weight + total / 2) / total);
    }
    dst[3] = static_cast<uint8_t>((total + 127) / 255);
}

// The part of a copy of `src_rect` of a w x h source to `dst` of a dw x dh
// destination that lies inside both. 64-bit sums so huge rectangles cannot
// overflow.
struct CopySpan {
    int sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
};

std::optional<CopySpan> clip_copy(Rect2i src_rect, Vec2i dst, int sw, int sh, int dw, int dh) {
    int64_t sx = src_rect.position.x, sy = src_rect.position.y;
    int64_t w = src_rect.size.x, h = src_rect.size.y;
    int64_t dx = dst.x, dy = dst.y;
    if (w <= 0 || h <= 0) return std::nullopt;
    // Clip to the source, moving the destination by the same amount.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    // A source y of -3 with height 10 going to row 5 becomes y 0, height 7, row 8: the rows that
    // remain land where they would have landed unclipped.
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    w = std::min<int64_t>(w, sw - sx);
    h = std::min<int64_t>(h, sh - sy);
    // Then to the destination.
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    // The source start only grows here and the height shrinks by as much, so the clip to the
    // source still holds.
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min<int64_t>(w, dw - dx);
    h = std::min<int64_t>(h, dh - dy);
    // A region wholly outside either picture arrives here with a size of zero or less. Past this
    // check all values fit an int again.
    if (w <= 0 || h <= 0) return std::nullopt;
    return CopySpan{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(dx),
                    static_cast<int>(dy), static_cast<int>(w), static_cast<int>(h)};
}

// Where output pixel i of `to` samples a row or column of `from` pixels,
// pixel centres aligned: the two neighbours and the weight of the second.
struct Tap {
    int first = 0;
    int second = 0;
    double weight = 0.0;
};

std::vector<Tap> bilinear_taps(int from, int to) {
    std::vector<Tap> taps(static_cast<size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        // From 4 pixels to 2, output 0 lands at 0.5, half of pixels 0 and 1 each, and output 1 at
        // 2.5, half of pixels 2 and 3 each.
        double at = (i + 0.5) * ratio - 0.5;
        // From 2 pixels to 4, the outer outputs land at -0.25 and 1.25; the clamp pins them to
        // pixels 0 and 1.
        at = std::clamp(at, 0.0, static_cast<double>(from - 1));
        int first = static_cast<int>(std::floor(at));
        // On the last pixel both neighbours are that pixel and the weight is 0, so no tap reads
        // past the edge.
        taps[static_cast<size_t>(i)] = {first, std::min(first + 1, from - 1), at - first};
    }
    return taps;
}

// The PNG writer calls this with encoded bytes; the context is the string save_png() passes in.
void append_bytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

Rgba8 Rgba8::from_color(const Color& c) {
    return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
}

Color Rgba8::to_color() const {
    return Color::from_rgba8(r, g, b, a);
}

// Callers check the size first, since a negative one would become a huge byte count. The cast
// makes the product size_t, and the zeroed bytes make each pixel transparent black.
Image::Image(int width, int height)
    : _width(width), _height(height), _data(static_cast<size_t>(width) * height * 4, 0) {}

std::string Image::size_error(int width, int height) {
    if (width <= 0 || height <= 0 || width > MAX_SIZE || height > MAX_SIZE) {
        return "image size " + std::to_string(width) + "x" + std::to_string(height) + " outside 1.." +
               std::to_string(MAX_SIZE);
    }
    return {};
}

std::optional<Image> Image::create(int width, int height, Color fill) {
    if (!size_error(width, height).empty()) return std::nullopt;
    Image image(width, height);
    // The constructor already zeroed the pixels, so only a fill with some channel other than 0 has
    // work to do. Colour counts even at alpha 0, because it is stored as given.
    if (fill.a != 0.0f || fill.r != 0.0f || fill.g != 0.0f || fill.b != 0.0f) image.fill(fill);
    return image;
}

std::optional<Image> Image::from_rgba8(int width, int height, std::vector<uint8_t> bytes) {
    if (!size_error(width, height).empty()) return std::nullopt;
    if (bytes.size() != static_cast<size_t>(width) * height * 4) return std::nullopt;
    // Starts from the empty picture so that no zeroed buffer is allocated just to be replaced by
    // the moved bytes.
    Image image;
    image._width = width;
    image._height = height;
    image._data = std::move(bytes);
    return image;
}

std::optional<Image> Image::load_png(std::string_view bytes, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<Image> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() < PNG_SIGNATURE.size() || bytes.substr(0, PNG_SIGNATURE.size()) != PNG_SIGNATURE) {
        return fail("not a PNG file");
    }
    // The decoder takes the length as an int, so this must precede the cast below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("PNG file too large");
    if (std::string why = chunk_error(bytes); !why.empty()) return fail(why);
    const auto* raw = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header alone first, so an absurd size is refused before any allocation.
    if (!stbi_info_from_memory(raw, length, &w, &h, &channels)) {
        return fail(std::string("broken PNG: ") + stbi_failure_reason());
    }
    // Checks the dimensions as the decoder itself read them, since these size the buffers that
    // follow.
    if (std::string why = size_error(w, h); !why.empty()) return fail(why);
    // The last argument asks for four channels whatever the file holds; `channels` receives the
    // file's own count.
    stbi_uc* pixels = stbi_load_from_memory(raw, length, &w, &h, &channels, 4);
    if (!pixels) return fail(std::string("broken PNG: ") + stbi_failure_reason());
    Image image(w, h);
    // Both buffers are w x h x 4 bytes. The decoder's one stays ours until stbi_image_free().
    std::memcpy(image._data.data(), pixels, image._data.size());
    stbi_image_free(pixels);
    return image;
}

std::optional<std::string> Image::save_png() const {
    if (empty()) return std::nullopt;
    std::string out;
    if (!stbi_write_png_to_func(append_bytes, &out, _width, _height, 4, _data.data(), _width * 4)) {
        return std::nullopt;
    }
    return out;
}

std::string Image::save_png_file(const std::string& path) const {
    std::optional<std::string> png = save_png();
    if (!png) return "cannot encode an empty image";
    if (int code = files::write_atomic(path, *png); code != 0) {
        return "cannot write " + path + ": " + files::error_text(code);
    }
    return {};
}

void Image::fill(Color c) {
    fill_rect({0, 0, _width, _height}, c);
}

// Overwrites the pixels, alpha included, instead of blending. The colour is converted once, before
// the loops.
void Image::fill_rect(Rect2i rect, Color c) {
    const int x0 = std::max(rect.position.x, 0), y0 = std::max(rect.position.y, 0);
    // Summed in 64 bits: a rectangle at 10 with a width of INT_MAX would overflow an int.
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{rect.position.x} + rect.size.x, _width));
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{rect.position.y} + rect.size.y, _height));
    const Rgba8 p = Rgba8::from_color(c);
    const uint8_t bytes[4] = {p.r, p.g, p.b, p.a};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) std::memcpy(&_data[offset(x, y)], bytes, 4);
    }
}

void Image::set_pixel(int x, int y, Color c) {
    set_pixel_rgba8(x, y, Rgba8::from_color(c));
}

Color Image::get_pixel(int x, int y) const {
    return get_pixel_rgba8(x, y).to_color();
}

void Image::set_pixel_rgba8(int x, int y, Rgba8 p) {
    if (!has_pixel(x, y)) return;
    uint8_t* at = &_data[offset(x, y)];
    at[0] = p.r;
    at[1] = p.g;
    at[2] = p.b;
    at[3] = p.a;
}

Rgba8 Image::get_pixel_rgba8(int x, int y) const {
    if (!has_pixel(x, y)) return {};
    const uint8_t* at = &_data[offset(x, y)];
    return {at[0], at[1], at[2], at[3]};
}

void Image::blend_pixel(int x, int y, Color c) {
    if (!has_pixel(x, y)) return;
    const Rgba8 p = Rgba8::from_color(c);
    const uint8_t src[4] = {p.r, p.g, p.b, p.a};
    blend_into(&_data[offset(x, y)], src);
}

void Image::blit_rect(const Image& src, Rect2i src_rect, Vec2i dst) {
    auto span = clip_copy(src_rect, dst, src._width, src._height, _width, _height);
    if (!span) return;
    // memmove: the source may be this very picture, overlapping.
    if (&src == this && span->dy > span->sy) {
        // Rows moving down within one picture are copied from the bottom up: taking rows 0..2 to
        // 1..3 from the top would overwrite row 1 before it was read. Overlap within a row is left
        // to memmove.
        for (int row = span->h - 1; row >= 0; --row) {
            std::memmove(&_data[offset(span->dx, span->dy + row)], &src._data[src.offset(span->sx, span->sy + row)],
                         static_cast<size_t>(span->w) * 4);
        }
        return;
    }
    for (int row = 0; row < span->h; ++row) {
        std::memmove(&_data[offset(span->dx, span->dy + row)], &src._data[src.offset(span->sx, span->sy + row)],
                     static_cast<size_t>(span->w) * 4);
    }
}

void Image::blend_rect(const Image& src, Rect2i src_rect, Vec2i dst) {
    auto span = clip_copy(src_rect, dst, src._width, src._height, _width, _height);
    if (!span) return;
    if (&src == this) {
        // Composing a picture onto itself reads pixels it is changing: work from a copy.
        Image copy = src;
        // The copy is a different object, so this call takes the path below and does not recurse
        // again.
        blend_rect(copy, src_rect, dst);
        return;
    }
    for (int row = 0; row < span->h; ++row) {
        uint8_t* to = &_data[offset(span->dx, span->dy + row)];
        const uint8_t* from = &src._data[src.offset(span->sx, span->sy + row)];
        for (int i = 0; i < span->w; ++i) blend_into(to + i * 4, from + i * 4);
    }
}

std::optional<Image> Image::resized(int width, int height) const {
    if (empty() || !size_error(width, height).empty()) return std::nullopt;
    // Besides saving work, this keeps the colour of fully transparent pixels, which the mixing
    // below would set to 0.
    if (width == _width && height == _height) return *this;
    const std::vector<Tap> cols = bilinear_taps(_width, width);
    const std::vector<Tap> rows = bilinear_taps(_height, height);
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        const Tap& ty = rows[static_cast<size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const Tap& tx = cols[static_cast<size_t>(x)];
            const uint8_t* corner[4] = {&_data[offset(tx.first, ty.first)], &_data[offset(tx.second, ty.first)],
                                        &_data[offset(tx.first, ty.second)], &_data[offset(tx.second, ty.second)]};
            // The four weights add up to 1. Where a tap's neighbours coincide at an edge, the same
            // pixel simply appears twice.
            const double weight[4] = {(1 - tx.weight) * (1 - ty.weight), tx.weight * (1 - ty.weight),
                                      (1 - tx.weight) * ty.weight, tx.weight * ty.weight};
            double alpha = 0.0, sum[3] = {0.0, 0.0, 0.0};
            for (int k = 0; k < 4; ++k) {
                const double wa = weight[k] * corner[k][3];
                alpha += wa;
                for (int c = 0; c < 3; ++c) sum[c] += wa * corner[k][c];
            }
            uint8_t* to = &out._data[out.offset(x, y)];
            // An opaque 255 beside a clear pixel, half each, sums to 32512.5 over an alpha of
            // 127.5: the channel stays 255 and alpha becomes 128. Without any alpha there is
            // nothing to divide by, so the colour is 0.
            for (int c = 0; c < 3; ++c) to[c] = alpha > 0.0 ? round_byte(sum[c] / alpha) : 0;
            to[3] = round_byte(alpha);
        }
    }
    return out;
}

std::optional<Image> Image::region(Rect2i rect) const {
    const int64_t x0 = std::max(rect.position.x, 0), y0 = std::max(rect.position.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{rect.position.x} + rect.size.x, _width);
    const int64_t y1 = std::min<int64_t>(int64_t{rect.position.y} + rect.size.y, _height);
    // Also keeps zero and negative sizes from reaching the constructor, which does not check them.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    Image out(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
    out.blit_rect(*this, {static_cast<int>(x0), static_cast<int>(y0), out._width, out._height}, {0, 0});
    return out;
}

void Image::flip_x() {
    for (int y = 0; y < _height; ++y) {
        // The two ends meet in the middle, so the centre column of an odd width stays where it is.
        for (int l = 0, r = _width - 1; l < r; ++l, --r) {
            std::swap_ranges(&_data[offset(l, y)], &_data[offset(l, y)] + 4, &_data[offset(r, y)]);
        }
    }
}

void Image::flip_y() {
    const size_t stride = static_cast<size_t>(_width) * 4;
    for (int t = 0, b = _height - 1; t < b; ++t, --b) {
        // Swaps whole rows in place, which works because rows lie back to back without padding.
        std::swap_ranges(&_data[offset(0, t)], &_data[offset(0, t)] + stride, &_data[offset(0, b)]);
    }
}
