#pragma once

#include <string>
#include <vector>

// What the contact sheet shows: every family of packaged pictures, each
// picture by its path under the game folder.
namespace sheet_families {

struct Entry {
    std::string label;
    std::string path;
    // A second picture blended over the first (a hair strip over its body).
    std::string overlay;
    // Only the first frame of a strip this wide, 0 for the whole picture.
    int first_frame = 0;
    // A nine-patch drawn stretched to this size with this texture margin, as
    // the interface cuts it; 0 keeps the picture as it is.
    int stretch_width = 0;
    int stretch_height = 0;
    int margin = 0;
};

struct Family {
    std::string title;
    std::vector<Entry> entries;
};

std::vector<Family> all();

}  // namespace sheet_families
