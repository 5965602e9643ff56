#pragma once

#include <string_view>
#include <vector>

#include "engine/core/color.h"

// What one kind of figure is made of: the same skeleton and poses dress as a
// villager, a goblin or a skeleton warrior through these colours and the
// pixel pictures of its head.
struct FigureBuild {
    Color skin;
    Color skin_shade;
    Color eye;
    Color shirt;
    Color shirt_light;
    Color shirt_dark;
    Color trousers;
    Color trousers_dark;
    Color shoes;
    Color belt;
    Color buckle;
    double limb_radius = 0.8;   // thinner for bones
    Color blush = Color::transparent();   // a cheek, when opaque
    bool nose = true;
    // Drawn over the head and moving with it (pointed ears, a helmet, a
    // skull's sockets): rows of characters from ".+#-*eE" as in the hair,
    // with '*' the build's eye colour and 'e', 'E' its skin and shade; the first row sits 2 px above the head and
    // 2 px left of it. Empty for people, whose hair is its own layer.
    std::vector<std::string_view> head_gear;
    Color gear_light, gear_base, gear_dark;
    // Stripes across the torso (a skeleton's ribs).
    bool ribs = false;
};
