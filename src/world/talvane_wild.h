#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"
#include "world/talvane_island_gen.h"
#include "world/wild_state.h"

namespace det {
class Rng;
}

// Where one wild island's content stands, in world pixels.
struct WildLayout {
    Vec2 chest;
    std::vector<Vec2> trees;
    std::vector<Vec2> ores;
    std::vector<Vec2> guards;

    bool operator==(const WildLayout&) const = default;
};

// What one wild chest gives.
struct ChestLoot {
    int64_t coins = 0;
    std::string item;
    int64_t amount = 0;

    bool operator==(const ChestLoot&) const = default;
};

// The four wild islands (slots 16 to 19): their rotation on the wall clock,
// the layout of their content from their seed, and the loot of their chests.
//
// Time is cut into epochs of three hours; at each new epoch the next island in
// turn is reseeded unless a player stands on it. Only the solo game and the
// server advance the rotation; clients take the server's state, because after
// skipped islands it no longer matches what `initial` would give.
class TalvaneWild {
public:
    TalvaneWild() = delete;

    static constexpr int64_t PERIOD = 3 * 3600;
    static constexpr int COUNT = WildState::ISLANDS;
    static constexpr int TREES = 6;
    static constexpr int ORES = 3;
    static constexpr int CHESTS = 1;
    // The regrowth time an emptied chest gets, so that it stays empty until
    // its island is reseeded and its content reset.
    static constexpr double CHEST_LOCKED = 1'000'000'000.0;
    static constexpr int64_t CHEST_COINS_MIN = 18;
    static constexpr int64_t CHEST_COINS_MAX = 42;
    static constexpr std::string_view SEED_SALT = "talvane-wild";

    struct Find {
        std::string_view item;
        int64_t amount;
    };
    // One of these is drawn per chest.
    static constexpr std::array<Find, 6> CHEST_FINDS{{
        {"golden_resin", 1},
        {"rune_stone", 1},
        {"strawberry_seeds", 3},
        {"potato_seeds", 4},
        {"honey", 2},
        {"iron_ingot", 2},
    }};

    // The enemy kinds guarding each island, by wild index; the world creates
    // them in this order, which fixes their network numbers.
    static constexpr std::array<std::array<std::string_view, 4>, COUNT> GUARDS{{
        {"slime", "slime", "slime", "guardian"},
        {"guardian", "golem", "golem", "slime"},
        {"slime", "slime", "guardian", "golem"},
        {"slime", "slime", "slime", "golem"},
    }};

    // The tree sheets of a wild island's trees, alternating from the first.
    static constexpr std::array<std::string_view, 2> TREE_SHEETS{"spr_deco_tree_01", "spr_deco_tree_02"};
    static std::string_view tree_sheet(int tree) { return TREE_SHEETS[static_cast<size_t>(tree % 2)]; }

    // Content spacing in px, and the smallest spacing a retry may use.
    static constexpr double CHEST_SPACING = 24.0;
    static constexpr double TREE_SPACING = 30.0;
    static constexpr double ORE_SPACING = 26.0;
    static constexpr double GUARD_SPACING = 40.0;
    static constexpr double MIN_SPACING = 26.0;
    static constexpr double RETRY_FACTOR = 0.8;
    // Content that found no spot stacks this far below the dock, 4 px apart.
    static constexpr double STACK_BELOW_DOCK = 40.0;
    static constexpr double STACK_STEP = 4.0;

    // floor(unix / PERIOD); a time that is not finite counts as 0.
    static int64_t epoch(double unix);
    // The low 31 bits of the frozen hash of [epoch, index, "talvane-wild"].
    static int64_t seed_for(int64_t epoch, int index);

    // Each island holds the seed of the latest epoch not after now that is
    // congruent to its index modulo 4; the featured one is now's.
    static WildState initial(double unix);
    // On the first call of a new epoch: records it and reseeds the next
    // island after the featured one, cyclically (the featured one itself
    // last), that is not busy; returns its index. -1 when the epoch has not
    // changed or every island is busy (the epoch is recorded all the same).
    static int advance(WildState& state, double unix, std::span<const int> busy);

    // The content of wild island `index` (0 to 3) from its current grid,
    // square and seed. Every list is full.
    static WildLayout layout(int index);
    // The same for a given grid, island corner and seed, with `guards` guard
    // points: what layout() computes, open to any grid.
    static WildLayout layout_on(const IslandGrid& grid, Vec2 origin, int64_t seed, int guards);

    // First the find (a row of CHEST_FINDS), then the coins.
    static ChestLoot chest_loot(det::Rng& generator);
};
