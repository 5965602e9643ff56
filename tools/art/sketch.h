#pragma once

#include <cstdint>

#include "engine/canvas/image.h"
#include "engine/core/color.h"
#include "engine/core/vec2.h"

// Pixel-art drawing on one region of a picture: coordinates are relative to
// the region's top-left corner and nothing is drawn outside the region, so a
// painter can never spill into the next tile of an atlas.
class Sketch {
public:
    Sketch(Image& image, Vec2i corner, Vec2i size) : _image(image), _corner(corner), _size(size) {}

    int width() const { return _size.x; }
    int height() const { return _size.y; }

    void put(int x, int y, Color c);
    // Source-over, for soft shadows and glints.
    void blend(int x, int y, Color c);
    Color get(int x, int y) const;

    void fill_rect(int x, int y, int w, int h, Color c);
    void blend_rect(int x, int y, int w, int h, Color c);
    void outline_rect(int x, int y, int w, int h, Color c);
    void hline(int x0, int x1, int y, Color c);
    void vline(int x, int y0, int y1, Color c);
    // Pixels whose centre lies inside the ellipse with that centre and radii.
    void fill_ellipse(double cx, double cy, double rx, double ry, Color c);
    void blend_ellipse(double cx, double cy, double rx, double ry, Color c);

    // A soft shadow on the ground under a piece of scenery.
    void ground_shadow(double cx, double cy, double rx, double ry);
    // Gives every opaque pixel that touches a see-through one (or the
    // region's edge) the outline colour: pixel art reads best with a dark
    // contour around each piece.
    void outline(Color c);

    // A value from 0 to 2^32 - 1 that depends only on the arguments, so the
    // art comes out the same on every run.
    static uint32_t noise(int x, int y, int salt);
    // The colour toward black (factor below 1) or toward white (above 1).
    static Color shade(Color c, float factor);

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < _size.x && y < _size.y; }

    Image& _image;
    Vec2i _corner;
    Vec2i _size;
};
