#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the content checker expects of each family of packaged files: the
// paths, and for pictures the sizes and frame layouts the game's code cuts.
namespace content_families {

// A picture and what its size must be. Zero means free.
struct Picture {
    std::string path;
    int width = 0;          // exact width
    int height = 0;         // exact height
    int min_width = 0;
    int min_height = 0;
    int frame_width = 0;    // the width must be a whole number (>= 1) of these frames
    std::vector<int> widths = {};  // one of these widths
    bool square = false;
    // A region every pixel of which must be opaque (x, y, width, height), or
    // the whole picture; nothing asked when empty.
    std::vector<int> opaque = {};
    bool whole_opaque = false;
};

struct Sound {
    std::string path;
    bool loops = false;   // music and ambience: seamless, steady level at the seam
    bool steady = false;  // ambience: no distinct events
    std::string name = {};  // the effect's name: its variants must differ
};

struct Family {
    std::string_view name;
    std::vector<Picture> pictures;
    std::vector<Sound> sounds;
    bool people = false;  // the body and hair strips, with their portrait rule
};

// Every family, in the order of the asset list.
const std::vector<Family>& all();

// The family of that name, or null.
const Family* find(std::string_view name);

}  // namespace content_families
