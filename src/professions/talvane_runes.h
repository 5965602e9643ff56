#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commerce/rule_result.h"
#include "data/item_counts.h"
#include "engine/core/vec2.h"

class PrototypeProgress;

// The answer of a press: the sequence as it now stands and what happened.
struct RunePress {
    std::vector<int64_t> sequence;
    // WRONG, PROGRESS or SOLVED.
    std::string status;
    bool operator==(const RunePress&) const = default;
};

// The puzzle of the hub's ruins: four pedestals, each with a symbol, must be
// woken in an order that changes every period. The order comes from the
// clock alone, so every peer computes it and nothing is sent. Waking all four
// in order opens the fountain's hideout once per period per player. The
// sequence pressed so far belongs to the caller.
class TalvaneRunes {
public:
    TalvaneRunes() = delete;

    // Pedestal i bears symbol i.
    static constexpr std::array<std::string_view, 4> SYMBOLS{"sun", "moon", "star", "wave"};
    // The symbols as the stele names them, and in feedback and prompts.
    static constexpr std::array<std::string_view, 4> ARTICLES{"le soleil", "la lune", "l'étoile", "la vague"};
    static constexpr std::array<std::string_view, 4> OF{"du soleil", "de la lune", "de l'étoile",
                                                        "de la vague"};

    // How close a player must stand to press, and the server's allowance.
    static constexpr double RANGE = 24.0;
    static constexpr double SERVER_RANGE = 36.0;
    static constexpr int64_t REWARD_COINS = 50;
    static const ItemCounts& REWARD();

    static constexpr const char* WRONG = "wrong";
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* SOLVED = "solved";

    // Texts of the callers that run a claim and then save.
    static constexpr const char* SAVE_FAILED = "Sauvegarde impossible : cachette refermée.";
    static constexpr const char* SERVER_SAVE_FAILED = "Sauvegarde serveur impossible. Cachette refermée.";

    // Where pedestals 0 to 3 stand: the hub map's "Socles" markers in order;
    // empty when the map has no such group.
    static std::vector<Vec2> PEDESTALS();

    // The delivery requests' period (1440 s) of a Unix time.
    static int64_t period(int64_t now);
    // The four pedestal indices in the order they must be woken.
    static std::array<int64_t, 4> order(int64_t now);
    // The stele's riddle for that period.
    static std::string clue(int64_t now);
    static RunePress press(const std::vector<int64_t>& sequence, int64_t index, int64_t now);
    // What the player is told after a press; `count` is the new length.
    static std::string feedback(int64_t index, std::string_view status, int64_t count);

    static bool claimed(const PrototypeProgress& state, int64_t now);
    // The hideout's reward, whole or not at all.
    static RuleResult claim(PrototypeProgress& state, int64_t now);
};
