#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/item_counts.h"
#include "engine/core/json.h"
#include "engine/core/ordered_map.h"
#include "engine/core/vec2.h"
#include "housing/building_results.h"
#include "housing/talvane_plot.h"
#include "housing/talvane_storage.h"

class PrototypeProgress;

// What an operation would make of the owner's record: the refusal (empty
// when allowed), and the candidate plot, chests and home with the cost and
// refund that go with them. A refused preview keeps what was worked out
// before the refusal, so a palette can still show a price.
struct BuildPreview {
    std::string error;
    TalvanePlot plot;
    ChestContainers containers;
    Value home = Value::object();
    ItemCounts cost;    // taken from the bag
    ItemCounts refund;  // given back to the bag

    // {"error", "plot" (stored form), "containers", "home", "cost", "refund"}.
    Value to_value() const;
};

// Every change a player makes to the building state of a plot: the house
// (place, move, replace, remove), furniture on any level, added land and
// bridges, the room and floor upgrades and lamp switches. `preview` judges an
// operation on copies; `apply` commits exactly what preview allowed. The
// callers check ownership and reach, take a snapshot, save, and restore the
// snapshot when saving fails.
class TalvaneBuilding {
public:
    TalvaneBuilding() = delete;

    // Reach in pixels from the plot centre for a player outdoors.
    static constexpr double BUILD_RANGE = 300.0;
    // Most entries in one batch.
    static constexpr int MAX_BATCH = 64;
    // How far around an interior room a player inside it still builds.
    static constexpr double INDOOR_MARGIN = 24.0;

    // Prices of the older cell-by-cell pieces ("floor", "wall", "door",
    // "stair", "roof"): only converting an older plot refunds them, since no
    // operation builds them any more.
    static const OrderedMap<std::string, ItemCounts>& COSTS();

    // Whether a player at `point` on `actor_level` in the house of
    // `actor_slot` (-1 outdoors) may build on the plot of `slot`.
    static bool in_range(Vec2 point, int64_t slot, int64_t actor_level, int64_t actor_slot);

    // `positions`: the players on the edited level of this plot (outdoors,
    // every player outdoors); `upper_positions`: those on level 1;
    // `all_positions`: level 0 to 3 -> such a list. Changes nothing.
    static BuildPreview preview(const PrototypeProgress& state, std::string_view operation, Vec2i cell,
                                std::string_view piece, int64_t rotation, int64_t revision,
                                const std::vector<Vec2>& positions, int64_t level = 0,
                                const std::vector<Vec2>& upper_positions = {},
                                const FloorPositions& all_positions = {});

    // The preview, then the bag, builder experience, plot, home and chests
    // together, and one more plot revision. The empty text on success; on a
    // refusal the record is left exactly as it was.
    static std::string apply(PrototypeProgress& state, std::string_view operation, Vec2i cell,
                             std::string_view piece, int64_t rotation, int64_t revision,
                             const std::vector<Vec2>& positions, int64_t level = 0,
                             const std::vector<Vec2>& upper_positions = {},
                             const FloorPositions& all_positions = {});

    // --- Batches (talvane_building_batch.cpp) -------------------------------

    // A batch as a client sends it: 1 to MAX_BATCH entries [x, y, turns] or
    // [x, y, turns, level] of whole numbers, cells inside YARD, turns and
    // levels 0 to 3. Exact repeats are dropped, the first kept. Anything
    // malformed gives an empty list (the callers answer "Sélection invalide.").
    static std::vector<BatchEntry> batch_entries(const Value& entries);

    // Applies "place", "remove" and "terrain" entry by entry, each committed
    // with its own cost, experience and revision step, in passes for as long
    // as a pass applies something; refuses "room", "enclose" and "blueprint",
    // which belonged to cell-by-cell building.
    static BatchResult apply_batch(PrototypeProgress& state, std::string_view operation,
                                   const std::vector<BatchEntry>& entries, std::string_view piece,
                                   int64_t revision, const std::vector<Vec2>& positions, int64_t level = 0,
                                   const std::vector<Vec2>& upper_positions = {},
                                   const FloorPositions& all_positions = {});

    // The answer to a "place", "remove" or "terrain" batch.
    static std::string batch_message(const BatchResult& result, std::string_view operation);
    // The answer to a "room" or "enclose" batch.
    static std::string walls_message(const BatchResult& result, std::string_view operation);
};
