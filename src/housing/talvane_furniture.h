#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/item_counts.h"
#include "engine/core/ordered_map.h"
#include "engine/core/vec2.h"
#include "housing/plot_entries.h"

// One kind of piece a player can place on a plot.
struct FurnitureItem {
    std::string label;  // French display name
    Vec2i size;         // width x height in cells at rotation 0
    bool blocking = true;  // stops walking and takes its cells
    ItemCounts cost;       // paid when placed, refunded when removed
    std::string job;       // profession needed to place it; empty for none
    int level = 0;         // profession level needed; 0 for none
    bool animal = false;   // living or renewable: stays outdoors, fed or harvested
};

// A furniture key taken apart.
struct FurnitureKey {
    std::string kind;
    Vec2i anchor;
    bool operator==(const FurnitureKey&) const = default;
};

// The catalog of everything placeable besides the house, with the footprint
// rules, the furniture key and the two ways of finding a piece (by a point on
// screen, by a cell).
class TalvaneFurniture {
public:
    TalvaneFurniture() = delete;

    // Most pieces flagged animal on one plot.
    static constexpr int MAX_ANIMALS = 40;
    // How far a piece's picture rises above its footprint when not listed.
    static constexpr int DEFAULT_DRAWN_HEIGHT = 14;

    // kind -> item, in catalog order.
    static const OrderedMap<std::string, FurnitureItem>& ITEMS();
    // Furniture kind -> the crafting station it stands for.
    static const OrderedMap<std::string, std::string>& STATIONS();
    // Pixels a piece's picture rises above its footprint, for picking.
    static const OrderedMap<std::string, int>& DRAWN_HEIGHT();

    static bool is_animal(std::string_view kind);
    // The catalog size, width and height exchanged for odd turns. A kind
    // outside the catalog takes one cell, so a stray piece can still be found.
    static Vec2i size_of(std::string_view kind, int turns);
    // The footprint: columns left to right, each from top to bottom.
    static std::vector<Vec2i> cells(Vec2i anchor, std::string_view kind, int turns);
    static int drawn_height(std::string_view kind);

    // "kind:x,y".
    static std::string key(std::string_view kind, Vec2i cell);
    // The cell named by the text after the first colon; nothing when that
    // text is not a canonical cell key.
    static std::optional<Vec2i> anchor(std::string_view key);
    // Kind and anchor of a well-formed key: exactly one colon, a kind of the
    // catalog before it, a canonical cell key after it.
    static std::optional<FurnitureKey> split_key(std::string_view key);

    // Every footprint cell of every blocking piece of one level.
    static std::set<Vec2i> occupied(const FurnitureLevel& furniture);
    // The piece drawn under `point` (relative to the level origin): the one
    // standing lowest on screen, a rug only where nothing else is; the empty
    // text for none.
    static std::string pick(const FurnitureLevel& furniture, Vec2 point);
    // The piece covering `cell`, a rug only when nothing else does; the empty
    // text for none.
    static std::string at(const FurnitureLevel& furniture, Vec2i cell);
};
