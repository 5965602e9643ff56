#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commerce/rule_result.h"
#include "data/item_counts.h"
#include "engine/core/json.h"
#include "engine/core/rect2.h"
#include "engine/core/vec2.h"
#include "world/crypt_state.h"

class PrototypeProgress;

// What a crypt action answers: "changed" when the shared state changed,
// "progress" when the player's record did (never both), the text for the
// player, and after a pull the point where the puller now stands.
struct CryptResult : RuleResult {
    bool progress = false;
    std::optional<Vec2> step_back;

    // {"changed", "progress", "message"} plus "step_back": [x, y] after a pull.
    Value to_value() const;
    bool operator==(const CryptResult&) const = default;
};

// The crypt under the village: a keeper who grants two imprints, blocks to
// push onto pressure plates to raise a portcullis, a rune wall that reveals a
// hidden lever, the guardian's door behind it and a chest that rewards each
// player once per period.
//
// Every place comes from the crypt map (TalvaneMaps::crypt), with the cells
// below when a marker is missing; the map checker reports what is missing.
// The same `act` runs in solo play on the local state and on the server on
// the world's state; clients only read.
class TalvaneCrypt {
public:
    TalvaneCrypt() = delete;

    static constexpr int TILE = 16;
    // In cells.
    static constexpr Vec2i SIZE{34, 22};
    static constexpr Vec2 ORIGIN{4096, 2048};
    // Where the crypt lay in older saves; the progress loader moves positions
    // found there by ORIGIN - OLD_ORIGIN.
    static constexpr Vec2 OLD_ORIGIN{2048, 64};
    static constexpr Vec2 ENTRANCE_FALLBACK{764, 450};
    static constexpr double ENTRANCE_RANGE = 24.0;
    // Reach of the blocks, the lever, the chest and the way out.
    static constexpr double RANGE = 26.0;
    // The keeper and the rune wall are large: they answer from farther.
    static constexpr double WIDE_RANGE = RANGE + 8.0;
    // The server allows this much more for entering and leaving, since a
    // client's position lags behind.
    static constexpr double SERVER_SLACK = 12.0;
    // A leaving player is put this far below the hatch.
    static constexpr double EXIT_DROP = 14.0;
    static constexpr double REVEAL_TIME = 90.0;
    // In the order they are granted.
    static constexpr std::array<std::string_view, 2> IMPRINTS{"traction", "revelation"};
    static constexpr int64_t REWARD_COINS = 60;
    static constexpr int64_t REWARD_XP = 40;
    static constexpr std::string_view REWARD_JOB = "hunter";
    // A block never slides onto a player: no point may lie closer than this
    // to the centre of the cell it moves into.
    static constexpr double BODY_CLEARANCE = 11.0;
    // Points this close to the puller are the puller himself.
    static constexpr double SELF_RADIUS = 2.0;

    // Fallback cells of the named places.
    static constexpr Vec2i ARRIVAL_FALLBACK{5, 6};
    static constexpr Vec2i EXIT_FALLBACK{3, 7};
    static constexpr Vec2i KEEPER_FALLBACK{8, 3};
    static constexpr Vec2i RUNES_FALLBACK{31, 3};
    static constexpr Vec2i LEVER_FALLBACK{27, 9};
    static constexpr Vec2i BOSS_FALLBACK{27, 16};
    static constexpr Vec2i CHEST_FALLBACK{31, 19};

    // The hatch in the village: the hub map's "EntreeCrypte".
    static Vec2 ENTRANCE();
    // Cells of the crypt map's markers.
    static Vec2i ARRIVAL();  // "Arrivee"
    static Vec2i EXIT();     // "Sortie"
    static Vec2i KEEPER();   // "Veilleur"
    static Vec2i RUNES();    // "MurRunique"
    static Vec2i LEVER();    // "Levier"
    static Vec2i BOSS();     // "Gardien"
    static Vec2i CHEST();    // "Coffre"
    // The crypt map's lists, empty when missing. A block's index is its
    // place in BLOCKS.
    static std::vector<Vec2i> BLOCKS();  // "Blocs"
    static std::vector<Vec2i> PLATES();  // "Dalles"
    static std::vector<Vec2i> GATE();    // "Grille"
    static std::vector<Vec2i> DOOR();    // "Porte"
    static std::vector<Rect2i> ROOMS();  // "Salles"
    static std::vector<Rect2i> HALLS();  // "Couloirs"
    // Two rune stones and a golden resin.
    static const ItemCounts& REWARD_ITEMS();

    // --- geometry ----------------------------------------------------------------

    static Rect2 rect();
    static bool contains(Vec2 point);
    static Vec2 center(Vec2i cell);
    // Cells outside the crypt for points far away; (-1, -1) for a point that
    // is not finite.
    static Vec2i cell_at(Vec2 point);
    // Cells of the rooms and halls within the crypt's area, made once for
    // the map in use.
    static const std::set<Vec2i>& floor_cells();
    static bool is_floor(Vec2i cell);
    static bool walkable(Vec2 point);
    // The rock as rectangles for colliders: each row's runs of non-floor
    // cells left to right, rows top to bottom, in world pixels.
    static std::vector<Rect2> rock_rects();

    // --- state -------------------------------------------------------------------

    static CryptState fresh();
    // A dictionary with one [x, y] floor cell per block ("blocks"), booleans
    // "gate", "lever" and "boss_down", and a finite number "revealed". Other
    // keys are not looked at; two blocks on one cell are accepted.
    static bool valid_state(const Value& value);
    // (-1, -1) for an index that names no block.
    static Vec2i block_cell(const CryptState& state, int index);
    // Also true when the crypt has no plates.
    static bool plates_covered(const CryptState& state);
    // The lever shows until the revelation's deadline, and for good once down.
    static bool revealed(const CryptState& state, double unix);
    static bool dirty(const CryptState& state);
    static bool has_imprint(const PrototypeProgress& progress, std::string_view imprint);

    // The block whose centre is nearest the point and strictly within RANGE
    // (the lower index on a tie), or -1.
    static int block_near(const CryptState& state, Vec2 point);
    // The cell step that takes the block away from the point along the main
    // axis of their offset; (0, 0) for a point on the block's centre.
    static Vec2i push_direction(const CryptState& state, int index, Vec2 point);
    // A floor cell outside the portcullis and the door, with no block on it
    // and no point of `people` within BODY_CLEARANCE of its centre.
    static bool free_for_block(const CryptState& state, Vec2i cell, const std::vector<Vec2>& people);

    // One crypt action: "learn", "push", "pull", "reset", "reveal", "lever",
    // "chest" or "soul". `people` holds every player in the crypt, the actor
    // included. The state and the record change in place, and only on success.
    // The chest's period follows TalvaneGarden::now(); every other time is
    // `unix`.
    static CryptResult act(PrototypeProgress& progress, CryptState& state, std::string_view operation, Vec2 point,
                           const std::vector<Vec2>& people, double unix, bool guardian_alive);
};
