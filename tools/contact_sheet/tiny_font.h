#pragma once

#include <string_view>

#include "sketch.h"

// A 3 x 5 pixel capital font for labels on the contact sheets: file names
// and family titles need only letters, digits and a few marks.
namespace tiny_font {

inline constexpr int GLYPH_WIDTH = 3;
inline constexpr int GLYPH_HEIGHT = 5;
inline constexpr int ADVANCE = 4;

// Draws the text with its top-left at (x, y), each font pixel `scale`
// picture pixels wide; lower case is drawn as capitals and unknown
// characters as a small box.
void draw(Sketch& s, int x, int y, std::string_view text, int scale, Color c);
int width(std::string_view text, int scale);

}  // namespace tiny_font
