#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/rect2.h"
#include "engine/core/vec2.h"

// The crypt as map_gen lays it out, in 16 px cells of the crypt map.
struct CryptLayout {
    static constexpr Vec2i SIZE{34, 22};

    std::vector<Rect2i> rooms;
    std::vector<Rect2i> halls;
    // "Arrivee", "Sortie", "Veilleur", "MurRunique", "Levier", "Gardien", "Coffre".
    std::vector<std::pair<std::string, Vec2i>> points;
    std::vector<Vec2i> blocks;
    std::vector<Vec2i> plates;
    std::vector<Vec2i> gate;
    std::vector<Vec2i> door;

    bool is_floor(Vec2i cell) const;
    // The cell of a named point; (-1, -1) when the layout has none.
    Vec2i point(const std::string& name) const;
};
