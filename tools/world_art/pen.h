#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/core/color.h"
#include "sketch.h"

// What every painter of this program hands back: pictures with the path they
// take under the game folder, and a few strokes the sketch lacks.
struct Picture {
    std::string path;
    Image image;
};
using Pictures = std::vector<Picture>;

namespace pen {

// A transparent picture of that size; the sizes here are all small and fixed,
// so a refusal is a fault of this program.
Image blank(int width, int height);

// The sketch over frame `index` of a strip of frames `width` wide.
Sketch frame(Image& strip, int index, int width);
// The whole picture as one sketch.
Sketch whole(Image& image);

void line(Sketch& s, int x0, int y0, int x1, int y1, Color c);
// A filled disc and a one-pixel ring around the same centre.
void disc(Sketch& s, double cx, double cy, double r, Color c);
void ring(Sketch& s, double cx, double cy, double r, Color c);
// Darkens every opaque pixel whose lower neighbour is see-through or which
// lies in the picture's lowest rows: a cheap bottom shade for round things.
void shade_below(Sketch& s, float factor);
// Lightens the pixels of colour `from` that have a transparent or other
// coloured pixel above them: a top highlight along a shape's upper rim.
void rim_light(Sketch& s, Color from, Color to);

}  // namespace pen
