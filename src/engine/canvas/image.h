#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect2.h"
#include "engine/core/vec2.h"

// One pixel as stored: 8 bits per channel, straight (not premultiplied) alpha.
struct Rgba8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    static Rgba8 from_color(const Color& c);
    Color to_color() const;
    constexpr bool operator==(const Rgba8&) const = default;
};

// A picture in memory, RGBA 8 bits per channel, rows top to bottom. The game
// builds island grounds, portraits and the hub map with it and hands the result
// to the texture cache. Pixel access outside the picture is ignored (reads
// give transparent black), and region operations clip to both pictures, so
// drawing code never has to guard its coordinates.
class Image {
public:
    // Widest and tallest picture accepted: past this a texture upload fails on
    // most GPUs, and a hostile PNG header could ask for gigabytes.
    static constexpr int MAX_SIZE = 16384;
    // Widest and tallest PNG file read: no picture of the game comes near it,
    // and it keeps a decoded file within 64 MiB.
    static constexpr int MAX_PNG_SIZE = 4096;

    // An empty picture (0 x 0); create() and load_png() give real ones.
    Image() = default;

    // Empty text when width x height is a size create() accepts.
    static std::string size_error(int width, int height);
    // A picture of the size with every pixel `fill`; nothing for a bad size.
    static std::optional<Image> create(int width, int height, Color fill = Color::transparent());
    // Takes `bytes` as width x height RGBA pixels, row by row; nothing when the
    // size is bad or the byte count does not match.
    static std::optional<Image> from_rgba8(int width, int height, std::vector<uint8_t> bytes);

    // Decodes a PNG file's bytes, converting grey, palette and 16-bit pictures
    // to RGBA 8. Nothing (and the reason in `error`) for other formats, broken
    // data, a chunk running past the end of the file or a size past
    // MAX_PNG_SIZE, the last two found before any decoding.
    static std::optional<Image> load_png(std::string_view bytes, std::string* error = nullptr);
    // The picture as PNG bytes; nothing for an empty picture.
    std::optional<std::string> save_png() const;
    // Writes the PNG atomically to a native path; empty text on success.
    std::string save_png_file(const std::string& path) const;

    int width() const { return _width; }
    int height() const { return _height; }
    Vec2i size() const { return {_width, _height}; }
    bool empty() const { return _width == 0 || _height == 0; }
    // Row-major RGBA bytes, width x height x 4 of them.
    const std::vector<uint8_t>& data() const { return _data; }

    void fill(Color c);
    void fill_rect(Rect2i rect, Color c);

    bool has_pixel(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    void set_pixel(int x, int y, Color c);
    Color get_pixel(int x, int y) const;
    void set_pixel_rgba8(int x, int y, Rgba8 p);
    Rgba8 get_pixel_rgba8(int x, int y) const;

    // Source-over of a straight-alpha colour onto one pixel.
    void blend_pixel(int x, int y, Color c);
    // Copies the region `src_rect` of `src` to `dst` (its top-left corner here),
    // replacing the pixels, alpha included.
    void blit_rect(const Image& src, Rect2i src_rect, Vec2i dst);
    // Like blit_rect, but composes the region over what is here (source-over).
    void blend_rect(const Image& src, Rect2i src_rect, Vec2i dst);

    // A copy scaled to the new size with bilinear filtering, sampling at pixel
    // centres. Colours are weighted by alpha so transparent pixels do not
    // darken the edges of what they surround. Nothing for a bad size or an
    // empty picture.
    std::optional<Image> resized(int width, int height) const;
    // A copy of a region (clipped to the picture); nothing when nothing is left.
    std::optional<Image> region(Rect2i rect) const;

    void flip_x();
    void flip_y();

    bool operator==(const Image&) const = default;

private:
    Image(int width, int height);
    size_t offset(int x, int y) const { return (static_cast<size_t>(y) * _width + x) * 4; }

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _data;
};
