#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"

// How big text is once drawn, for layout code that must not depend on the
// renderer: the client measures with the font the renderer draws with, a
// headless run with a simple estimate. Layout code reads the tree's
// (SceneTree::text_metrics). Sizes are the font's pixel size (em);
// texts are UTF-8, and a "\n" starts a new line.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;

    // Baseline to baseline.
    virtual double line_height(double size) const = 0;
    // Top of a line to its baseline.
    virtual double ascent(double size) const = 0;
    // Advance width of one line; line breaks in it are not looked at.
    virtual double line_width(std::string_view line, double size) const = 0;

    // Widest line by the number of lines times the line height; empty text
    // is one empty line.
    Vec2 text_size(std::string_view text, double size) const;
    // The text's lines: at each "\n", and where a line would grow wider than
    // `max_width`, at the last plain space (the space is dropped; no-break
    // spaces never break). A word wider than the whole width is cut between
    // characters. A `max_width` of 0 or less breaks at "\n" only.
    std::vector<std::string> wrap(std::string_view text, double size, double max_width) const;
    // The longest start of `line`, in whole characters, that fits `max_width`.
    std::string fit(std::string_view line, double size, double max_width) const;
};
