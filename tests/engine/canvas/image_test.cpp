/*
 * Checks the in-memory RGBA picture: size limits, pixel access, blending, clipped copies, scaling,
 * flips and the PNG reader and writer. Most tests build small pictures with make or numbered, run
 * one operation and compare exact 8-bit values. Failures come back as an empty optional, or as a
 * non-empty message from size_error and save_png_file, so the tests check those results rather
 * than exceptions.
 */
#include "engine/canvas/image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <stb_image_write.h>

#include "support/temp_dir.h"

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// Rgba8, outside the anonymous one below. The casts to int matter because a uint8_t streams as a
// character.
void PrintTo(const Rgba8& p, std::ostream* out) {
    *out << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

namespace {

// value() throws on a refused size, so callers must pass sizes within the limits.
Image make(int w, int h, Rgba8 fill = {}) {
    Image image = Image::create(w, h).value();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.set_pixel_rgba8(x, y, fill);
    return image;
}

// Every pixel different, so a probe tells where a copied pixel came from.
Image numbered(int w, int h) {
    // Coordinates are stored in 8 bits, so pixels stay distinct only up to 256 on a side.
    Image image = make(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.set_pixel_rgba8(x, y, {uint8_t(x), uint8_t(y), 100, 255});
    return image;
}

TEST(ImageTest, SizesOutsideTheLimitsAreRefused) {
    const std::pair<int, int> bad[] = {{0, 1}, {1, 0}, {-1, 4}, {Image::MAX_SIZE + 1, 1}, {1, Image::MAX_SIZE + 1}};
    for (auto [w, h] : bad) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        EXPECT_NE(Image::size_error(w, h), "");
        EXPECT_EQ(Image::create(w, h), std::nullopt);
        EXPECT_EQ(make(2, 2).resized(w, h), std::nullopt);
    }
    // A 2 x 2 picture needs 16 bytes; 15 is one short.
    EXPECT_EQ(Image::from_rgba8(2, 2, std::vector<uint8_t>(15)), std::nullopt);

    std::optional<Image> strip = Image::create(Image::MAX_SIZE, 1, Color::hex("2f87c8"));
    ASSERT_TRUE(strip.has_value());
    EXPECT_EQ(strip->get_pixel_rgba8(Image::MAX_SIZE - 1, 0), (Rgba8{0x2f, 0x87, 0xc8, 255}));
}

TEST(ImageTest, PixelAccessOutsideThePictureIsIgnored) {
    Image image = make(2, 2, {1, 2, 3, 4});
    image.set_pixel(2, 0, Color::white());
    image.set_pixel(-1, 0, Color::white());
    image.blend_pixel(0, 2, Color::white());
    // Comparing the whole picture also catches a write that lands on another pixel, as x = 2 would
    // on the next row of a two-wide picture stored row by row.
    EXPECT_EQ(image, make(2, 2, {1, 2, 3, 4}));
    EXPECT_EQ(image.get_pixel_rgba8(0, -1), Rgba8{});
    EXPECT_EQ(image.get_pixel(5, 5), Color::transparent());
}

TEST(ImageTest, BlendingIsSourceOverWithStraightAlpha) {
    struct Case {
        const char* name;
        Rgba8 dst, src, expected;
    };
    // Worked for half over half: the alpha is 128 + 128 * 127 / 255 = 191.75, so 192. Blue is 255
    // * 128 / 191.75 = 170 and red 255 * 63.75 / 191.75 = 85. Dividing by the resulting alpha is
    // what keeps the colours straight.
    const Case cases[] = {
        {"opaque source replaces", {255, 0, 0, 255}, {0, 10, 20, 255}, {0, 10, 20, 255}},
        {"clear source leaves the pixel", {255, 0, 0, 200}, {0, 10, 20, 0}, {255, 0, 0, 200}},
        {"half over opaque mixes", {255, 0, 0, 255}, {0, 0, 255, 128}, {127, 0, 128, 255}},
        // The classic slip is to mix with the transparent black underneath.
        {"half over clear keeps its colour", {0, 0, 0, 0}, {200, 100, 50, 128}, {200, 100, 50, 128}},
        {"half over half", {255, 0, 0, 128}, {0, 0, 255, 128}, {85, 0, 170, 192}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both blending routes run on the same values, so they cannot drift apart in their
        // rounding.
        Image by_rect = make(1, 1, c.dst);
        by_rect.blend_rect(make(1, 1, c.src), {0, 0, 1, 1}, {0, 0});
        EXPECT_EQ(by_rect.get_pixel_rgba8(0, 0), c.expected);

        Image by_pixel = make(1, 1, c.dst);
        by_pixel.blend_pixel(0, 0, c.src.to_color());
        EXPECT_EQ(by_pixel.get_pixel_rgba8(0, 0), c.expected);
    }
}

TEST(ImageTest, RegionCopiesClipToBothPictures) {
    const Rgba8 untouched{9, 9, 9, 9};
    struct Probe {
        Vec2i at;
        std::optional<Vec2i> from;  // the source pixel expected there, or untouched
    };
    struct Case {
        const char* name;
        Rect2i src_rect;
        Vec2i dst;
        std::vector<Probe> probes;
    };
    // Whatever is cut from one side must shift the other. In "source rectangle off the source", x
    // runs from -1 to 1 and y from 2 to 6. Clipping leaves columns 0 to 1 and rows 2 to 3, and the
    // lost left column moves the destination from x = 0 to x = 1. Source (0, 2) therefore lands on
    // (1, 0), while (0, 0) stays untouched. The huge rectangle takes the same clipping to the edge
    // of what an int can hold.
    const Case cases[] = {
        {"inside", {1, 1, 2, 2}, {1, 0}, {{{1, 0}, Vec2i{1, 1}}, {{2, 1}, Vec2i{2, 2}}, {{0, 0}, {}}, {{1, 2}, {}}}},
        {"destination off the top left", {0, 0, 4, 4}, {-2, -1}, {{{0, 0}, Vec2i{2, 1}}, {{1, 2}, Vec2i{3, 3}}, {{2, 0}, {}}}},
        {"source rectangle off the source", {-1, 2, 3, 5}, {0, 0}, {{{1, 0}, Vec2i{0, 2}}, {{0, 0}, {}}, {{1, 1}, Vec2i{0, 3}}, {{1, 2}, {}}}},
        {"past the bottom right", {0, 0, 4, 4}, {2, 2}, {{{2, 2}, Vec2i{0, 0}}, {{1, 1}, {}}}},
        {"entirely outside", {0, 0, 4, 4}, {3, 0}, {{{0, 0}, {}}, {{2, 2}, {}}}},
        {"empty rectangle", {0, 0, 0, 3}, {0, 0}, {{{0, 0}, {}}}},
        {"huge rectangle", {0, 0, 2147483647, 2147483647}, {-2147483647, 0}, {{{0, 0}, {}}}},
    };
    const Image src = numbered(4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image copied = make(3, 3, untouched);
        copied.blit_rect(src, c.src_rect, c.dst);
        Image blended = make(3, 3, untouched);
        blended.blend_rect(src, c.src_rect, c.dst);  // opaque source: same result
        for (const Probe& probe : c.probes) {
            Rgba8 want = probe.from ? src.get_pixel_rgba8(probe.from->x, probe.from->y) : untouched;
            EXPECT_EQ(copied.get_pixel_rgba8(probe.at.x, probe.at.y), want) << probe.at.x << "," << probe.at.y;
            EXPECT_EQ(blended.get_pixel_rgba8(probe.at.x, probe.at.y), want) << probe.at.x << "," << probe.at.y;
        }
    }

    // Within one picture the rows overlap their own source.
    Image row = numbered(4, 2);
    // Shifts the picture one pixel right onto itself. A plain left-to-right copy would read pixels
    // it had just written and smear column 0 across the row.
    row.blit_rect(row, {0, 0, 3, 2}, {1, 0});
    EXPECT_EQ(row, [] {
        Image want = numbered(4, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 1; x < 4; ++x) want.set_pixel_rgba8(x, y, {uint8_t(x - 1), uint8_t(y), 100, 255});
        return want;
    }());
    Image column = numbered(2, 4);
    // Same hazard between rows: copying from the top down would repeat row 0, and (1, 3) would
    // show 0 instead of 2.
    column.blit_rect(column, {0, 0, 2, 3}, {0, 1});
    EXPECT_EQ(column.get_pixel_rgba8(1, 3), (Rgba8{1, 2, 100, 255}));
    EXPECT_EQ(column.get_pixel_rgba8(1, 1), (Rgba8{1, 0, 100, 255}));

    // region clips as well, so the result can be smaller than asked: 3 x 5 becomes 2 x 2, and its
    // (1, 1) is source pixel (1, 3).
    std::optional<Image> cut = numbered(4, 4).region({-1, 2, 3, 5});
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->size(), Vec2i(2, 2));
    EXPECT_EQ(cut->get_pixel_rgba8(1, 1), (Rgba8{1, 3, 100, 255}));
    // x = 4 is just past the last column, so nothing is left to cut out.
    EXPECT_EQ(numbered(4, 4).region({4, 0, 2, 2}), std::nullopt);
}

TEST(ImageTest, BilinearScaleSamplesAtPixelCentres) {
    Image square = make(2, 2);
    square.set_pixel_rgba8(0, 0, {0, 0, 0, 255});
    square.set_pixel_rgba8(1, 0, {200, 0, 0, 255});
    square.set_pixel_rgba8(0, 1, {0, 200, 0, 255});
    square.set_pixel_rgba8(1, 1, {200, 200, 0, 255});
    Image big = square.resized(4, 4).value();
    struct Probe {
        int x, y;
        Rgba8 expected;
    };
    // Output x maps to (x + 0.5) * 2 / 4 - 0.5. For x = 1 that is 0.25, giving 200 * 0.25 = 50;
    // for x = 2 it is 0.75, giving 150. x = 0 falls at -0.25 and is held to the edge pixel, so the
    // corners keep their exact values.
    const Probe probes[] = {
        {0, 0, {0, 0, 0, 255}},    {1, 0, {50, 0, 0, 255}},    {2, 0, {150, 0, 0, 255}},
        {3, 0, {200, 0, 0, 255}},  {1, 1, {50, 50, 0, 255}},   {2, 1, {150, 50, 0, 255}},
        {0, 3, {0, 200, 0, 255}},  {3, 3, {200, 200, 0, 255}},
    };
    for (const Probe& p : probes) EXPECT_EQ(big.get_pixel_rgba8(p.x, p.y), p.expected) << p.x << "," << p.y;

    // Colour is weighted by alpha: a white pixel fading into a clear one stays white.
    Image edge = make(2, 1);
    edge.set_pixel_rgba8(0, 0, {255, 255, 255, 255});
    Image wide = edge.resized(4, 1).value();
    // Three quarters of the white pixel give alpha 0.75 * 255 = 191. Without the weighting the
    // colour would darken to 191 too.
    EXPECT_EQ(wide.get_pixel_rgba8(1, 0), (Rgba8{255, 255, 255, 191}));
    EXPECT_EQ(wide.get_pixel_rgba8(3, 0), Rgba8{});

    // Down by four, as the hub map shrinks its 16 px tiles: a flat tile stays flat.
    EXPECT_EQ(make(16, 16, {143, 195, 95, 255}).resized(4, 4), make(4, 4, {143, 195, 95, 255}));
    // An empty picture has no pixel to sample, even when the target size is valid.
    EXPECT_EQ(Image().resized(4, 4), std::nullopt);
}

TEST(ImageTest, FlipsMirrorRowsAndColumns) {
    Image image = numbered(3, 2);
    image.flip_x();
    EXPECT_EQ(image.get_pixel_rgba8(0, 0), (Rgba8{2, 0, 100, 255}));
    EXPECT_EQ(image.get_pixel_rgba8(1, 1), (Rgba8{1, 1, 100, 255}));
    image.flip_y();
    // This flip works on the already mirrored picture, so the corner now shows the opposite corner
    // of the source, (2, 1).
    EXPECT_EQ(image.get_pixel_rgba8(0, 0), (Rgba8{2, 1, 100, 255}));
    EXPECT_EQ(image.get_pixel_rgba8(2, 1), (Rgba8{0, 0, 100, 255}));
}

// Builds a one-channel PNG, which save_png cannot provide here since Image holds four channels.
// The writer passes its bytes to the callback, which appends them to the string given as context.
// The last argument is the length of a row in bytes.
std::string grey_png() {
    const uint8_t pixels[] = {0, 128, 255, 64};
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
        &out, 2, 2, 1, pixels, 2);
    return out;
}

TEST(ImageTest, PngRoundTripKeepsEveryChannel) {
    Image image = numbered(5, 3);
    // A fully clear pixel must keep its colour, which premultiplying by alpha would lose.
    image.set_pixel_rgba8(4, 2, {250, 1, 2, 0});
    image.set_pixel_rgba8(0, 1, {10, 20, 30, 77});
    std::optional<std::string> png = image.save_png();
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(Image::load_png(*png), image);

    TempDir temp;
    const std::string path = temp.file("shot.png");
    ASSERT_EQ(image.save_png_file(path), "");
    std::stringstream file;
    file << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(Image::load_png(file.str()), image);
    // The folders do not exist, so the write must report a message.
    EXPECT_NE(image.save_png_file(temp.file("missing/folder/shot.png")), "");

    // Grey pictures come out as RGBA.
    std::optional<Image> grey = Image::load_png(grey_png());
    ASSERT_TRUE(grey.has_value());
    EXPECT_EQ(grey->get_pixel_rgba8(1, 0), (Rgba8{128, 128, 128, 255}));
    EXPECT_EQ(grey->get_pixel_rgba8(1, 1), (Rgba8{64, 64, 64, 255}));
}

TEST(ImageTest, BadPngDataGivesAReasonNotAPicture) {
    std::string png = numbered(2, 2).save_png().value();
    std::string truncated = png.substr(0, png.size() / 2);
    // The header claims 20000 px wide: refused before anything is decoded.
    std::string too_wide = png;
    // Bytes 16 to 19 hold the width, highest byte first: 0x4e20 is 20000. The chunk's checksum is
    // left as it was, yet the reason reported must be the size.
    too_wide[16] = 0, too_wide[17] = 0, too_wide[18] = char(0x4e), too_wide[19] = char(0x20);
    // Rewrites the width at byte 16 and the height at byte 20, highest byte first. A width of 4097
    // becomes 00 00 10 01.
    auto header = [&png](uint32_t width, uint32_t height) {
        std::string out = png;
        for (int i = 0; i < 4; ++i) {
            out[16 + i] = static_cast<char>(width >> (24 - 8 * i));
            out[20 + i] = static_cast<char>(height >> (24 - 8 * i));
        }
        return out;
    };
    // A data chunk that claims 2 GiB, in a file of a few dozen bytes.
    std::string huge_chunk = png.substr(0, 33) + std::string("\x7f\xff\xff\xf0IDAT", 8) + std::string(20, 'x');
    // Keeps the 8-byte signature, then puts the closing chunk (12 bytes, as it has no data) before
    // the 25-byte header chunk. Each chunk is whole; only their order is wrong.
    std::string header_second = png.substr(0, 8) + png.substr(png.size() - 12) + png.substr(8, 25);
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;  // part of the reason given
    } cases[] = {
        {"empty", "", "not a PNG"},
        {"not a PNG", "GIF89a......", "not a PNG"},
        {"signature only", png.substr(0, 8), "no header chunk"},
        {"truncated", truncated, "broken PNG"},
        {"too wide", too_wide, "outside 1..4096"},
        {"one past the widest", header(4097, 1), "outside 1..4096"},
        {"16384 x 16384", header(16384, 16384), "outside 1..4096"},
        {"zero high", header(1, 0), "outside 1..4096"},
        {"a chunk longer than the file", huge_chunk, "longer than the file"},
        {"header chunk not first", header_second, "no header chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(Image::load_png(c.bytes, &why), std::nullopt);
        // Only part of the message is matched, so its wording may change around that phrase.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    // The widest picture accepted still reads.
    Image widest = Image::create(Image::MAX_PNG_SIZE, 1, Color::hex("2f87c8")).value();
    EXPECT_EQ(Image::load_png(widest.save_png().value()), widest);
    EXPECT_EQ(Image().save_png(), std::nullopt);
}

}  // namespace
