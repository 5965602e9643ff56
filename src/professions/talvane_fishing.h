#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "commerce/rule_result.h"
#include "engine/core/ordered_map.h"
#include "engine/core/vec2.h"

class PrototypeProgress;

// The answer of a reel: the fish caught, empty when none.
struct FishingResult : RuleResult {
    std::string caught;
    bool operator==(const FishingResult&) const = default;
};

// Fishing in the hub's waters: which water a player stands by, where the
// bobber lands, when the fish bites and which fish it is. The bite and the
// fish are rolled from the player's count of casts, so the client drawing
// the line and the server judging the catch agree without exchanging them.
class TalvaneFishing {
public:
    TalvaneFishing() = delete;

    // How far from the player water may be, in px.
    static constexpr double REACH = 18.0;
    static constexpr double MIN_DELAY = 2.4;
    static constexpr double MAX_DELAY = 5.6;
    // Seconds after the bite during which reeling catches the fish.
    static constexpr double WINDOW = 1.5;
    // Seconds the server grants on both ends of the window for the network.
    static constexpr double SLACK = 0.4;
    // Extra reach in px the server grants, and the level fishing needs.
    static constexpr double SERVER_REACH_SLACK = 12.0;
    static constexpr int64_t EXPERT_LEVEL = 5;

    // The order in which the weights of a water are taken.
    static constexpr std::array<std::string_view, 3> FISH{"roach", "perch", "trout"};

    struct Water {
        // Shown in prompts after "Pêcher dans ".
        std::string label;
        // Percent per fish, in FISH order.
        std::array<int64_t, 3> weights;
    };
    // "pond" and "lake".
    static const OrderedMap<std::string, Water>& WATERS();

    static constexpr const char* EARLY = "early";
    static constexpr const char* CATCH = "catch";
    static constexpr const char* LATE = "late";

    static constexpr const char* NO_WATER = "Approchez-vous de l'eau.";
    static constexpr const char* PROMPT = "Pêcher dans ";
    static constexpr const char* BITE = "Ça mord ! Ferrer";
    static constexpr const char* LINE_LIFTED = "Ligne relevée.";

    // "lake", "pond", or "" when the point is not hub water.
    static std::string kind_at(Vec2 point);
    // Where the bobber lands for a player at `from`: the nearest water within
    // `reach`, pushed on up to 24 px while it stays in water; `from` itself
    // when no water is that close. `water` does not change it.
    static Vec2 bobber_point(std::string_view water, Vec2 from, double reach = REACH);
    // The water a player may fish from a point and level, or "".
    static std::string water_near(Vec2 point, int64_t level = 0);
    // The server's test: a player at the point may fish that water, with
    // `slack` px of extra reach.
    static bool reachable(std::string_view water, Vec2 point, double slack = 0.0);

    static double bite_delay(int64_t casts);
    static std::string fish_for(int64_t casts, std::string_view water, bool expert = false);
    // EARLY, CATCH or LATE for a reel `waited` seconds after the cast.
    static std::string timing(int64_t casts, double waited, double slack = 0.0);
    // Judges a reel on the record: catches the fish, or counts the cast as
    // lost. A catch the bag refuses changes nothing, not even the count.
    static FishingResult reel(PrototypeProgress& state, std::string_view water, double waited,
                              double slack = 0.0);

    // The seeded roll, 0 to 0.99999 in steps of 0.00001: salt 1 times the
    // bite, 2 picks the fish, 3 is the expert's second chance.
    static double _roll(int64_t casts, int64_t salt);

private:
    // The roll in hundred-thousandths, for comparisons without rounding.
    static int64_t _draw(int64_t casts, int64_t salt);
};
