#pragma once

#include <string_view>

#include "sketch.h"

// One 16 x 16 picture per item id, drawn into the sketch of its sheet cell.
namespace item_icons {

using Painter = void (*)(Sketch&);

struct Entry {
    std::string_view id;
    Painter paint;
};

// The painter of that item, nullptr when there is none.
Painter find(std::string_view id);

// What grows, is caught or is gathered: seeds, crops, fish, animals, raw
// goods. And what is made from them: dishes, balms, kits and materials.
extern const Entry GROWN[];
extern const int GROWN_COUNT;
extern const Entry MADE[];
extern const int MADE_COUNT;

// The two pictures the interface cuts from the sheet by place.
void coin(Sketch& s);
void winged_boot(Sketch& s);

}  // namespace item_icons
