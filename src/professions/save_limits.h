#pragma once

#include <algorithm>
#include <cstddef>

#include "data/talvane_catalog.h"
#include "engine/core/json.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_plot.h"
#include "housing/talvane_storage.h"
#include "world/talvane_farm.h"

// How large a save file can honestly be, so that the reader refuses anything
// larger before it costs time or memory. The largest save the rules let a
// player build is counted value by value below; the bounds keep four times
// that, so that a change of the stored form does not break saves at once.
namespace save_limits {

// Furniture: the most pieces a level may hold on each of the four levels,
// each piece an entry of at most three fields.
inline constexpr std::size_t PIECES = std::size_t{TalvanePlot::FLOORS} * TalvanePlot::MAX_PIECES;
inline constexpr std::size_t FURNITURE_VALUES = PIECES * 4;
// Chests: every container full, one count per slot.
inline constexpr std::size_t CHEST_VALUES =
    TalvaneStorage::MAX_CONTAINERS * (1 + static_cast<std::size_t>(TalvaneStorage::CAPACITY));
// An older plot still carries its four cell-by-cell layers, each read with at
// most 100 floor cells of four fields and 220 edges of three fields and a
// refund of two items.
inline constexpr std::size_t OLDER_EDGES = 220;
inline constexpr std::size_t OLDER_VALUES = 4 * (100 * 5 + OLDER_EDGES * 7);
// The bag, the garden, the added land, the farm and ranch records, and a
// generous allowance for every other field (jobs, talents, commissions...).
inline constexpr std::size_t OTHER_VALUES = TalvaneCatalog::ITEM_IDS.size() + 1 + TalvaneGarden::MAX_ENTRIES * 4 +
                                            TalvanePlot::MAX_LAND + TalvaneFarm::RANCH_RECORDS + 2'000;

inline constexpr std::size_t LARGEST_VALUES = FURNITURE_VALUES + CHEST_VALUES + OLDER_VALUES + OTHER_VALUES;
// The largest objects: the chests, and an older layer's edges.
inline constexpr std::size_t LARGEST_MEMBERS = std::max(TalvaneStorage::MAX_CONTAINERS, OLDER_EDGES);
// No value takes more than 32 bytes on average: keys are cell keys and item
// ids, counts are at most seven digits.
inline constexpr std::size_t LARGEST_BYTES = LARGEST_VALUES * 32;

inline constexpr JsonLimits JSON{.depth = 16, .members = 4 * LARGEST_MEMBERS, .values = 4 * LARGEST_VALUES};
inline constexpr std::size_t MAX_BYTES = 4 * LARGEST_BYTES;

}  // namespace save_limits
