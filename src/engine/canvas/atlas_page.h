#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/rect2.h"

// A page that small pictures share, so a renderer can draw many of them with
// one texture bound and one draw call. The page holds only the layout: each
// picture keeps its own pixels in its texture, and a renderer copies them
// into its copy of the page when it first meets them. Pictures are placed on
// shelves (rows as tall as their tallest picture), each with a border of
// PADDING pixels that the renderer fills with the picture's own edge, so
// filtering and clamping at the edge sample what a picture alone would.
// Space is not reused: a page lives as long as a texture on it does.
class AtlasPage {
public:
    static constexpr int SIZE = 2048;  // every GLES 3.0 device takes it
    static constexpr int PADDING = 1;
    // Pictures up to this size on either side go on pages.
    static constexpr int MAX_SIDE = 256;

    AtlasPage();

    // Where a picture of that size lies on the page (inside its border), or
    // nothing when it is too large for pages or this page is full.
    std::optional<Rect2i> place(int width, int height);

    // Never the same for two pages of one run, so a renderer can key its
    // copies by it.
    uint64_t id() const { return _id; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;
    };
    std::vector<Shelf> _shelves;
    int _top = 0;  // where the next shelf starts
    uint64_t _id = 0;
};
