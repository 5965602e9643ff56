/*
 * Works out, from the clock and hashed seeds, which wild island is fresh and where its content
 * stands, so equal inputs give equal results. initial() builds a state, advance() moves it on, and
 * layout() turns an island's seed and grid into points. place() handles one kind of content at a
 * time and hands the spots used on to the next kind.
 */
#include "world/talvane_wild.h"

#include <algorithm>
#include <cmath>

#include "engine/core/det.h"
#include "engine/core/json.h"
#include "engine/core/rect2.h"
#include "world/talvane_island.h"

namespace {

// Epochs stay well inside the integers a double holds exactly.
constexpr double EPOCH_LIMIT = static_cast<double>(num::MAX_REVISION);

// One kind of content: its name (which salts its seed), count and spacing.
struct ContentKind {
    std::string_view name;
    int count;
    double spacing;
    bool guards;
};

// Spots for one kind of content in island pixels, `taken` grown by them, and
// the list made full with points stacked below the dock, in world pixels.
std::vector<Vec2> place(const IslandGrid& grid, Vec2 origin, Vec2 dock, uint64_t seed, const ContentKind& kind,
                        std::vector<Vec2>& taken) {
    // Around the landing stage stays clear; guards keep a wider berth so that
    // a player who lands is not struck at once.
    const Rect2 dock_area{dock - Vec2{56, 40}, {112, 88}};
    const Rect2 guard_free{dock - Vec2{110, 40}, {220, 150}};
    const std::vector<Rect2> avoid{kind.guards ? guard_free : dock_area};

    // The seed is a 64-bit pattern: sums wrap rather than overflow.
    const uint64_t k = seed + det::hash_text(kind.name);
    // With the factor of 0.8 only guards get a second try here: 40 becomes 32, then 25.6 falls
    // below 26 and ends the loop, while trees go from 30 straight to 24.
    double spacing = kind.spacing;
    std::vector<Vec2> points =
        TalvaneIslandGen::spots(grid, static_cast<int64_t>(k), kind.count, avoid, spacing, taken);
    while (static_cast<int>(points.size()) < kind.count) {
        spacing *= TalvaneWild::RETRY_FACTOR;
        if (spacing < TalvaneWild::MIN_SPACING) break;
        points = TalvaneIslandGen::spots(grid, static_cast<int64_t>(k), kind.count, avoid, spacing, taken);
    }
    // The last try uses another seed, the smallest spacing and no clear area at the dock.
    if (static_cast<int>(points.size()) < kind.count) {
        points = TalvaneIslandGen::spots(grid, static_cast<int64_t>(k + 1), kind.count, {}, TalvaneWild::MIN_SPACING,
                                         taken);
    }

    // This comes before the shift by `origin` because `taken` is in island pixels; points stacked
    // below are not added to it.
    taken.insert(taken.end(), points.begin(), points.end());
    for (Vec2& p : points) p += origin;
    // With two spots found out of three, the last point goes 40 + 4 * 2 = 48 px below the dock.
    while (static_cast<int>(points.size()) < kind.count) {
        const double below = TalvaneWild::STACK_BELOW_DOCK + TalvaneWild::STACK_STEP * static_cast<double>(points.size());
        points.push_back(origin + dock + Vec2{0.0, below});
    }
    return points;
}

}  // namespace

int64_t TalvaneWild::epoch(double unix) {
    if (!std::isfinite(unix)) return 0;
    // floor puts -1 s in epoch -1 rather than 0, and the clamp comes before the cast, which is
    // undefined for a double out of range.
    const double value = std::floor(unix / static_cast<double>(PERIOD));
    return static_cast<int64_t>(std::clamp(value, -EPOCH_LIMIT, EPOCH_LIMIT));
}

int64_t TalvaneWild::seed_for(int64_t epoch, int index) {
    return static_cast<int64_t>(det::hash({epoch, index, SEED_SALT}) & static_cast<uint64_t>(WildState::MAX_SEED));
}

WildState TalvaneWild::initial(double unix) {
    WildState state;
    const int64_t now = epoch(unix);
    for (int i = 0; i < COUNT; ++i) {
        // At epoch 10 the ages are 2, 1, 0 and 3, so the islands take the seeds of epochs 8, 9, 10
        // and 7, and island 2 is featured.
        const int64_t age = det::pos_mod(now - i, COUNT);
        state.seeds[static_cast<size_t>(i)] = seed_for(now - age, i);
    }
    state.featured = static_cast<int>(det::pos_mod(now, COUNT));
    state.epoch = now;
    return state;
}

int TalvaneWild::advance(WildState& state, double unix, std::span<const int> busy) {
    const int64_t now = epoch(unix);
    if (now == state.epoch) return -1;
    // However many epochs have passed since the last call, one call reseeds at most one island.
    state.epoch = now;
    for (int step = 1; step <= COUNT; ++step) {
        const int index = static_cast<int>(det::pos_mod(state.featured + step, COUNT));
        if (std::find(busy.begin(), busy.end(), index) != busy.end()) continue;
        state.featured = index;
        state.seeds[static_cast<size_t>(index)] = seed_for(now, index);
        return index;
    }
    return -1;
}

WildLayout TalvaneWild::layout(int index) {
    index = std::clamp(index, 0, COUNT - 1);
    const int slot = TalvaneIsland::COUNT + index;
    return layout_on(TalvaneIsland::grid(slot), TalvaneIsland::rect(slot).position,
                     TalvaneIsland::wild_seeds()[static_cast<size_t>(index)],
                     static_cast<int>(GUARDS[static_cast<size_t>(index)].size()));
}

WildLayout TalvaneWild::layout_on(const IslandGrid& grid, Vec2 origin, int64_t seed, int guards) {
    const Vec2 dock = TalvaneIsland::DOCK_OFFSET();
    const auto base = static_cast<uint64_t>(seed);
    std::vector<Vec2> taken;
    WildLayout layout;
    // The order is part of the result, since each kind receives the spots taken before it. front()
    // relies on place() filling the list up to CHESTS, which is 1.
    layout.chest = place(grid, origin, dock, base, {"chest", CHESTS, CHEST_SPACING, false}, taken).front();
    layout.trees = place(grid, origin, dock, base, {"trees", TREES, TREE_SPACING, false}, taken);
    layout.ores = place(grid, origin, dock, base, {"ores", ORES, ORE_SPACING, false}, taken);
    layout.guards = place(grid, origin, dock, base, {"guards", std::max(guards, 0), GUARD_SPACING, true}, taken);
    return layout;
}

ChestLoot TalvaneWild::chest_loot(det::Rng& generator) {
    // Swapping the two draws would change the loot a given generator state yields.
    const auto row = static_cast<size_t>(generator.randi_range(0, static_cast<int64_t>(CHEST_FINDS.size()) - 1));
    const Find& find = CHEST_FINDS[row];
    ChestLoot loot;
    loot.item = std::string(find.item);
    loot.amount = find.amount;
    loot.coins = generator.randi_range(CHEST_COINS_MIN, CHEST_COINS_MAX);
    return loot;
}
