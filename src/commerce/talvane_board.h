#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commerce/board_state.h"
#include "commerce/rule_result.h"
#include "engine/core/json.h"
#include "engine/core/vec2.h"

class PrototypeProgress;

// What the board's action answers: "board_changed" is true only when units
// were given, so the server knows to save and send the board.
struct BoardResult : RuleResult {
    bool board_changed = false;
    bool operator==(const BoardResult&) const = default;
};

// The help board on the village square: one collective order at a time,
// picked from the clock every two hours by every peer alike. Players give the
// ordered item; once the order is filled, each giver claims a reward once.
// In a network game all gifts go to the server's one BoardState and the
// target is the whole amount; in solo play the board is rebuilt at every use
// from the player's own record (`board` of the progress) and the target is
// 40 % of the amount.
//
// The player's record is {} or {"goal", "given", "claimed"}.
class TalvaneBoard {
public:
    TalvaneBoard() = delete;

    // Seconds one order lasts.
    static constexpr int64_t SPAN = 7200;
    // Distance in px to POINT within which the board is used; the server
    // allows 12 px more.
    static constexpr double RANGE = 34.0;
    static constexpr double SERVER_RANGE = 46.0;
    // Most units given in one use.
    static constexpr int64_t MAX_GIVE = 99;
    static constexpr double SOLO_SHARE = 0.4;
    // Units one player's record may hold for one goal.
    static constexpr int64_t MAX_GIVEN = 100'000;
    static constexpr int64_t MAX_TOTAL = 1'000'000;
    static constexpr int64_t MAX_REWARD = 250;
    static constexpr int64_t NO_GOAL = -1;

    // The board's place: the hub map's "Panneau" marker, (540, 496) without it.
    static Vec2 POINT();

    struct Goal {
        std::string_view item;
        int64_t amount;
        bool operator==(const Goal&) const = default;
    };
    // The orders; a goal id picks one through the hash, so the order matters.
    static constexpr std::array<Goal, 12> GOALS{{
        {"planks", 60},
        {"iron_ingot", 20},
        {"egg", 30},
        {"milk", 12},
        {"honey", 8},
        {"carrot", 40},
        {"roach", 20},
        {"slime_gel", 25},
        {"wood", 80},
        {"potato", 24},
        {"perch", 12},
        {"grilled_fish", 10},
    }};

    // Texts of the callers (solo play and the server).
    static constexpr const char* TOO_FAR = "Approchez-vous du tableau d'entraide.";
    static constexpr const char* SERVER_TOO_FAR = "Approchez-vous du tableau d'entraide, sur la place.";
    static constexpr const char* SAVE_FAILED = "Sauvegarde impossible : rien n'a été donné.";
    static constexpr const char* SERVER_SAVE_FAILED = "Sauvegarde serveur impossible. Rien n'a été donné.";

    // The goal id of a Unix time: one per SPAN counted from the epoch; NO_GOAL
    // for a time that is not a finite number.
    static int64_t goal_id(double unix);
    static Goal goal(int64_t id);
    // The amount to reach: the order's amount on the shared board, else 40 %
    // of it rounded up, at least 1.
    static int64_t target(int64_t id, bool shared);
    // Whole minutes, rounded up, until the next order: 120 at its start.
    static int64_t minutes_left(double unix);

    static BoardState empty();
    // Moves the board to the current goal, keeping the old one as previous;
    // true when it moved.
    static bool rotate(BoardState& board, double unix);
    // The board of solo play, made from the player's own record.
    static BoardState solo_board(const PrototypeProgress& state, double unix);

    // A stored or received board: an object whose "previous" is an object,
    // both with an "id" whose whole part is -1 or more and a whole "total"
    // from 0 to 1,000,000. Other keys are allowed.
    static bool valid_board(const Value& value);
    // A player's record: {} or a "goal" whose whole part is 0 or more, whole
    // "given" from 0 to 100,000 and a boolean "claimed". Other keys are allowed.
    static bool valid_record(const Value& value);
    // A stored goal id: any finite number whose whole part (its floor: 12.5
    // is goal 12) lies from `lo` to the revision bound; nothing otherwise.
    static std::optional<int64_t> stored_id(const Value& object, std::string_view key, int64_t lo);
    // The record as the progress keeps it: {} or exactly the three keys with
    // whole numbers; nothing when valid_record refuses the value.
    static std::optional<Value> record_from_value(const Value& value);

    static bool claimable(const PrototypeProgress& state, const BoardState& board, bool shared);
    static int64_t reward(int64_t given);
    static std::string item_name(int64_t id);
    static std::string prompt(const PrototypeProgress& state, const BoardState& board, bool shared);
    // The board's one action: claims a due reward, else gives what the
    // player holds of the ordered item.
    static BoardResult act(PrototypeProgress& state, BoardState& board, double unix, bool shared);
    static BoardResult claim(PrototypeProgress& state, const BoardState& board, bool shared);

private:
    // Whether the goal has reached its target on that board (current or previous).
    static bool _completed(const BoardState& board, int64_t id, bool shared);
};
