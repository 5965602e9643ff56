#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/item_counts.h"
#include "engine/core/json.h"
#include "engine/core/ordered_map.h"
#include "engine/core/vec2.h"
#include "professions/prototype_progress.h"

class TalvanePlot;

// Chest key "level:x,y" to the chest's contents, as the record keeps them.
using ChestContainers = OrderedMap<std::string, ItemCounts>;

// What a transfer would do: the refusal (empty when allowed), the chest's
// contents after it, and what the bag gives and receives.
struct StoragePreview {
    std::string error;
    ItemCounts contents;
    ItemCounts take;  // leaves the bag
    ItemCounts give;  // enters the bag

    // {"error", "contents", "take", "give"}.
    Value to_value() const;
    bool operator==(const StoragePreview&) const = default;
};

// What storing everything at once did.
struct StoreAllResult {
    std::string error;
    int64_t moved = 0;  // items stored

    // {"error", "moved"}.
    Value to_value() const;
    bool operator==(const StoreAllResult&) const = default;
};

// The private containers of the chests a player places on the plot: their
// keys, limits, checks against the plot, who may open them, and deposits and
// withdrawals between chest and bag. Every transfer quotes the record's
// `storage_revision` it was prepared against and raises it by one when made.
class TalvaneStorage {
public:
    TalvaneStorage() = delete;

    // Slots (stacks) in one chest.
    static constexpr int64_t CAPACITY = 24;
    // Largest amount one deposit or withdrawal moves.
    static constexpr int64_t MAX_TRANSFER = 240;
    // Reach in pixels from the chest cell's centre.
    static constexpr double RANGE = 39.0;
    // One chest on every cell of every level.
    static constexpr std::size_t MAX_CONTAINERS = 400;

    static constexpr std::string_view DEPOSIT = "deposit";
    static constexpr std::string_view WITHDRAW = "withdraw";
    static constexpr std::string_view DEPOSIT_ALL = "deposit_all";

    // "%d:%s" of the level and the anchor's cell key.
    static std::string key(int64_t level, Vec2i cell);
    static int64_t used_slots(const ItemCounts& contents);

    // One container's contents: catalog items to whole counts from 1 to
    // 1,000,000, within CAPACITY slots. The empty text when sound.
    static std::string contents_error(const ItemCounts& contents);
    static std::string contents_error(const Value& contents);
    // The whole container map against the plot's chests: exactly one
    // container per chest on levels 0 to 3, each sound.
    static std::string state_error(const TalvanePlot& plot, const ChestContainers& containers);
    static std::string state_error(const TalvanePlot& plot, const Value& containers);
    // Stored containers read whole when state_error passes them; nothing otherwise.
    static std::optional<ChestContainers> read_data(const TalvanePlot& plot, const Value& containers);
    static Value to_data(const ChestContainers& containers);

    // Whether the requester at `point` on `actor_level` in the house of
    // `actor_slot` (-1 outdoors) may open the chest anchored at `cell` on
    // `level` of the plot of `slot`. The empty text when allowed.
    static std::string access_error(const PrototypeProgress& state, int64_t slot, int64_t level, Vec2i cell,
                                    Vec2 point, int64_t actor_level, int64_t actor_slot);

    // The largest amount of `item` that "deposit" or "withdraw" can move now;
    // 0 when none can.
    static int64_t maximum(const PrototypeProgress& state, int64_t level, Vec2i cell,
                           std::string_view operation, std::string_view item);
    // Judges a transfer without changing anything. On a refusal the contents
    // are the chest's present ones (empty for a missing chest) and nothing
    // is taken or given.
    static StoragePreview preview(const PrototypeProgress& state, int64_t level, Vec2i cell,
                                  std::string_view operation, std::string_view item, int64_t amount,
                                  int64_t revision);
    // Makes the transfer: bag, container and revision change together, or
    // nothing changes and the refusal comes back.
    static std::string apply(PrototypeProgress& state, int64_t level, Vec2i cell, std::string_view operation,
                             std::string_view item, int64_t amount, int64_t revision);
    // Stores every item of the bag that is not usable (foods and balms), in
    // catalog order, as much of each as fits; each deposit is made as it goes.
    static StoreAllResult apply_all(PrototypeProgress& state, int64_t level, Vec2i cell, int64_t revision);

    // The answer to a successful request; `amount` is the number moved for
    // "deposit_all".
    static std::string done_message(std::string_view operation, std::string_view item, int64_t amount);
    // The contents in catalog order, each item cut into piles of its stack
    // size, at most CAPACITY piles.
    static std::vector<BagSlot> stacks(const ItemCounts& contents);

    // The next storage revision: one more, starting again at 1 rather than
    // leaving the bound stored revisions are read with.
    static int64_t next_revision(int64_t revision);
};
