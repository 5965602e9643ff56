#include "water_painter.h"

#include <cmath>

#include "land_palette.h"
#include "world_palette.h"

namespace water_painter {
namespace {

namespace wp = world_palette;
const std::string TILES = "assets/licensed/sunnyside/tiles/";

// The island atlas's sea tile uses the same three blues, so the open sea and
// an island's water meet without a change of colour.
const Color SEA = wp::WATER;
const Color SEA_DEEP = Color::hex("2878b6");

int wrap(int v, int n) { return ((v % n) + n) % n; }

Image sea() {
    constexpr int SIZE = 64;
    Image image = pen::blank(SIZE, SIZE);
    Sketch s = pen::whole(image);
    s.fill_rect(0, 0, SIZE, SIZE, SEA);
    // Soft crests and troughs scattered over the tile, each wrapping at the
    // edges so that the picture repeats without a seam.
    for (int i = 0; i < 38; ++i) {
        const int x = static_cast<int>(Sketch::noise(i, 1, 71) % SIZE);
        const int y = static_cast<int>(Sketch::noise(i, 2, 71) % SIZE);
        const int length = 3 + static_cast<int>(Sketch::noise(i, 3, 71) % 5);
        const bool light = i % 3 != 0;
        for (int k = 0; k < length; ++k) {
            const int px = wrap(x + k, SIZE);
            Color c = light ? land_palette::SEA_LIGHT : SEA_DEEP;
            if (light && (k == 0 || k == length - 1)) c = SEA.lerp(land_palette::SEA_LIGHT, 0.5f);
            s.put(px, y, c);
            // Troughs get a faint lower lip, crests a paler middle.
            if (!light) s.put(px, wrap(y + 1, SIZE), SEA.lerp(SEA_DEEP, 0.5f));
        }
    }
    return image;
}

Image glint() {
    constexpr int FRAMES = 4;
    Image image = pen::blank(16 * FRAMES, 16);
    // The sparkle grows to a four-pointed star and fades again.
    constexpr int ARMS[FRAMES] = {1, 3, 5, 2};
    constexpr float ALPHA[FRAMES] = {0.55f, 0.85f, 1.0f, 0.5f};
    for (int f = 0; f < FRAMES; ++f) {
        Sketch s = pen::frame(image, f, 16);
        const Color white = Color::hex("ffffff").with_alpha(ALPHA[f]);
        const Color soft = Color::hex("e6f6ff").with_alpha(ALPHA[f] * 0.55f);
        for (int k = 1; k <= ARMS[f]; ++k) {
            const Color c = k == ARMS[f] ? soft : white;
            s.put(8 + k, 8, c);
            s.put(8 - k, 8, c);
            s.put(8, 8 + k, c);
            s.put(8, 8 - k, c);
        }
        s.put(8, 8, white);
        if (ARMS[f] >= 3) {
            s.put(7, 7, soft);
            s.put(9, 9, soft);
            s.put(9, 7, soft);
            s.put(7, 9, soft);
        }
    }
    return image;
}

Image pier() {
    Image image = pen::blank(32, 64);
    Sketch s = pen::whole(image);
    // Posts along both sides, standing in the water.
    for (int y = 2; y < 60; y += 12) {
        s.blend_ellipse(4.5, y + 5, 3, 1.5, Color::hex("ffffff").with_alpha(0.3f));
        s.blend_ellipse(27.5, y + 5, 3, 1.5, Color::hex("ffffff").with_alpha(0.3f));
        s.fill_rect(3, y, 3, 6, wp::WOOD_DEEP);
        s.fill_rect(26, y, 3, 6, wp::WOOD_DEEP);
    }
    // Planks across the jetty, a dark gap between each.
    for (int y = 0; y < 64; ++y) {
        const int plank = y / 4;
        for (int x = 5; x < 27; ++x) {
            Color c = plank % 3 == 0 ? wp::WOOD : (plank % 3 == 1 ? wp::WOOD_LIGHT : Color::hex("b07c48"));
            if (y % 4 == 3) c = wp::WOOD_DEEP;
            else if (Sketch::noise(x, y, 73) % 11 == 0) c = Sketch::shade(c, 0.85f);
            s.put(x, y, c);
        }
        if (y % 4 == 0) {
            s.put(7 + plank % 2, y + 1, wp::WOOD_DARK);
            s.put(24 - plank % 2, y + 1, wp::WOOD_DARK);
        }
    }
    // Side stringers.
    s.fill_rect(5, 0, 1, 64, wp::WOOD_DARK);
    s.fill_rect(26, 0, 1, 64, wp::WOOD_DARK);
    return image;
}

Image rain() {
    constexpr int FRAMES = 15;
    constexpr int W = 52;
    constexpr int H = 216;
    constexpr int DROPS = 46;
    Image image = pen::blank(W * FRAMES, H);
    for (int f = 0; f < FRAMES; ++f) {
        Sketch s = pen::frame(image, f, W);
        for (int i = 0; i < DROPS; ++i) {
            // Each drop falls a whole number of frame heights per cycle, so
            // frame 14 runs back into frame 0; everything wraps in both
            // directions, so each frame tiles.
            const int speed = 1 + static_cast<int>(Sketch::noise(i, 4, 81) % 2);
            const int x0 = static_cast<int>(Sketch::noise(i, 1, 81) % W);
            const int y0 = static_cast<int>(Sketch::noise(i, 2, 81) % H);
            const int length = 5 + static_cast<int>(Sketch::noise(i, 3, 81) % 6);
            const float alpha = 0.45f + 0.1f * static_cast<float>(Sketch::noise(i, 5, 81) % 5);
            const int y = y0 + (f * H * speed) / FRAMES;
            const int x = x0 - (f * W * speed) / (FRAMES * 4);
            for (int k = 0; k < length; ++k) {
                const float a = alpha * (0.4f + 0.6f * static_cast<float>(k) / length);
                s.put(wrap(x + (length - k) / 4, W), wrap(y - length + k, H), Color::hex("ffffff").with_alpha(a));
            }
        }
    }
    return image;
}

}  // namespace

void paint(Pictures& out) {
    out.push_back({TILES + "sea.png", sea()});
    out.push_back({TILES + "glint.png", glint()});
    out.push_back({TILES + "pier.png", pier()});
    out.push_back({"assets/licensed/sprout_lands/weather/rain.png", rain()});
}

}  // namespace water_painter
