#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "combat/talvane_combat.h"
#include "combat/talvane_skills.h"
#include "commerce/talvane_shop.h"
#include "data/item_counts.h"
#include "engine/core/json.h"
#include "engine/core/ordered_map.h"
#include "engine/core/vec2.h"
#include "housing/talvane_plot.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_hub.h"

// One pile of the bag as the panels show it.
struct BagSlot {
    std::string id;
    int64_t quantity = 0;
    bool operator==(const BagSlot&) const = default;
};

// A save file as load_from first sees it: missing or unreadable, an older
// save that is set aside, or a dictionary for apply_data to judge.
struct SaveFileReading {
    enum class Kind { missing, refused, older, readable };
    Kind kind = Kind::missing;
    std::string error;  // why the file is missing or refused
    Value data;         // the parsed file, for `older` and `readable`
};

// The whole state of one player: bag, purse, counters, plot, health,
// character, professions, combat class and one small record per world
// feature. Every rule reads or changes a record; nothing else holds player
// state. The bag changes only through transaction_error / transact, so its
// limits are judged in one place.
class PrototypeProgress {
public:
    // Counters and bag counts stop here.
    static constexpr int64_t MAX_COUNT = 1'000'000;
    static constexpr std::size_t MAX_DISCOVERED = 16;
    static constexpr int64_t START_SOUL = 100;

    ItemCounts items;
    int64_t harvested_total = 0;
    int64_t crafted_total = 0;
    int64_t mined_total = 0;
    int64_t smelted_total = 0;
    Vec2 player_position = TalvaneHub::RESPAWN();
    // Refusal of the last transact, gather or craft; "" after a success. Not saved.
    std::string last_error;
    // The bag holds more than CAPACITY slots' worth carried over from older data.
    bool legacy_overflow = false;
    TalvanePlot plot;
    int64_t player_level = 0;       // 0 outdoors, 1 to 3 in the house
    int64_t player_plot_slot = -1;  // house the player is in; -1 outdoors
    // Chest key "level:x,y" to its contents.
    OrderedMap<std::string, ItemCounts> containers;
    int64_t storage_revision = 0;
    // {} or {"level", "cell"} of the chosen home bed.
    Value home = Value::object();
    int64_t health = TalvaneCombat::MAX_HEALTH;
    // {} until a character is made, then {"name", "look"}.
    Value character = Value::object();
    int64_t coins = TalvaneShop::STARTING_COINS;
    int64_t fish_casts = 0;
    int64_t fished_total = 0;
    // Giver id to the period of the last delivery to that giver.
    OrderedMap<std::string, int64_t> commissions;
    int64_t commissions_total = 0;
    int64_t ruins_claimed = 0;  // period of the last rune reward; 0 for none
    // Farm source or ranch key to the period or cycle of the last collection or feeding.
    OrderedMap<std::string, int64_t> farm;
    // {} or {"goal", "given", "claimed"} of the solo help board.
    Value board = Value::object();
    std::vector<std::string> imprints;
    int64_t crypt_claimed = -1;
    bool island_seeded = false;
    // "slot:seed" of wild islands found, oldest first.
    std::vector<std::string> discovered;
    // Class id to the talent ids learned in it, in the order learned.
    OrderedMap<std::string, std::vector<std::string>> talents;
    int64_t soul = START_SOUL;
    std::string class_id{TalvaneSkills::DEFAULT};
    int64_t breach_claimed = -1;
    JobExperience jobs;
    // Loading set an older save aside. Not saved.
    bool archived_previous = false;

    // Whole numbers of stored and received data: an integer or a finite
    // whole-valued real from 0 to 1,000,000 (revisions: 9,000,000,000,000).
    static bool _valid_integer(const Value& value);
    static bool _valid_revision(const Value& value);

    // --- bag reading ---------------------------------------------------------

    int64_t quantity(std::string_view item_id) const;
    // Slots the contents take: each item's count divided by its stack size,
    // rounded up, summed.
    static int64_t used_slots(const ItemCounts& contents);
    int64_t used_slots() const;
    // The bag in catalog order, each item split into full stacks and then the
    // rest, at most CAPACITY piles (an overflowing bag shows what fits).
    std::vector<BagSlot> stacks() const;

    // --- bag changes -----------------------------------------------------------

    // "" when taking `removals` and then giving `additions` is allowed, else
    // the French refusal. Changes nothing.
    std::string transaction_error(const ItemCounts& removals, const ItemCounts& additions) const;
    // The same for amounts as they arrive from the network or stored data: any
    // value that is not an object of item ids to whole numbers from 1 to
    // 1,000,000 is refused like a bad typed amount.
    template <std::same_as<Value> V>
    std::string transaction_error(const V& removals, const V& additions) const {
        return _transaction_error_of(removals, additions);
    }

    // The change whole or not at all; `last_error` tells why not.
    bool transact(const ItemCounts& removals, const ItemCounts& additions);
    template <std::same_as<Value> V>
    bool transact(const V& removals, const V& additions) {
        return _transact_of(removals, additions);
    }

    // --- gathering and crafting ------------------------------------------------

    // The yield of one felled tree ("wood") or mined vein ("iron_ore").
    bool gather(std::string_view item_id = "wood");
    // "" when the craft may be made. Changes nothing.
    std::string craft_error(std::string_view recipe_id, int64_t batches, std::string_view station) const;
    bool craft(std::string_view recipe_id = "planks", int64_t batches = 1, std::string_view station = "sawmill");

    // --- stored form and save file (prototype_progress_data.cpp) -------------

    static constexpr int64_t VERSION = 28;
    // The oldest version read; older saves are set aside.
    static constexpr int64_t EPOCH = 17;
    // Added to the name of a save that is set aside.
    static constexpr std::string_view ARCHIVE = ".avant-0.27";
    static constexpr std::string_view SAVE_FILE = "talvane_prototype_v1.json";
    // Larger files are refused before they are read (save_limits.h counts it).
    static const std::size_t MAX_SAVE_BYTES;
    // Look ids of an earlier character set; a stored character with one of
    // them gets the default look.
    static constexpr std::array<std::string_view, 16> LEGACY_LOOKS{
        "chemise_blond",     "gilet_bleu",        "gilet_cuir",         "chemise_brun",
        "gilet_bleu_brun",   "gilet_cuir_chatain", "robe_bleue_brune",  "robe_bleue_blonde",
        "robe_bleue_rousse", "tunique_verte",     "robe_verte_blonde",  "robe_bleue_chatain",
        "robe_bleue_doree",  "robe_rouge_bleue",  "tunique_grise",      "robe_verte",
    };
    // SAVE_FILE in the per-user data folder.
    static std::string SAVE_PATH();

    // The stored form, version VERSION: an independent copy.
    Value to_data() const;
    // Reads a stored form of version EPOCH to VERSION whole: true when the
    // record now holds it (older layouts migrated), false with the record
    // untouched otherwise; `refusal`, when given, then says what was refused.
    // `last_error` and `archived_previous` are not part of the stored form
    // and keep their values.
    bool apply_data(const Value& data, std::string* refusal = nullptr);
    // Writes the file atomically (files::write_atomic); 0 or the error code
    // of the step that failed. The default path's folder is made when missing.
    int save_to(const std::string& path = SAVE_PATH()) const;
    // Reads the file into the record. An older save is set aside under
    // path + ARCHIVE (replacing an earlier copy) and leaves the record as it
    // is, with `archived_previous` set. False for a missing, unreadable or
    // refused file, or when the older save cannot be moved; the record and
    // the file then stay as they were.
    bool load_from(const std::string& path = SAVE_PATH());
    // The first steps of load_from, touching nothing: what the file holds.
    static SaveFileReading read_save_file(const std::string& path);

    // Every field, the unsaved ones included.
    bool operator==(const PrototypeProgress&) const = default;

private:
    std::string _transaction_error_of(const Value& removals, const Value& additions) const;
    bool _transact_of(const Value& removals, const Value& additions);
    // The bag after the change; only meaningful once the change is allowed.
    ItemCounts _bag_after(const ItemCounts& removals, const ItemCounts& additions) const;
};
