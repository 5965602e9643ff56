#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "commerce/rule_result.h"
#include "engine/core/json.h"
#include "engine/core/rect2.h"
#include "engine/core/vec2.h"
#include "world/breach_state.h"

class PrototypeProgress;

// Every 30 minutes of wall-clock time a breach of the Abyss opens at one of
// the village's marked places: announced two minutes ahead, open six minutes,
// leading into a closed arena where three guards wait. Once they are beaten,
// a player holding the "revelation" imprint seals it and everyone in the
// arena is rewarded once per cycle.
//
// Cycle, phase and place are computed by every peer from its own clock (the
// place through det::hash, so all agree); only BreachState travels. Times are
// real Unix seconds.
class TalvaneBreach {
public:
    TalvaneBreach() = delete;

    static constexpr int64_t PERIOD = 1800;
    static constexpr int64_t WARN = 120;
    static constexpr int64_t OPEN = 360;
    static constexpr int GUARDS = 3;
    // Reach of the core and of the exit portal.
    static constexpr double RANGE = 34.0;
    // Reach of the breach in the village.
    static constexpr double ENTER_RANGE = 40.0;
    // What a request may be off by beyond those reaches.
    static constexpr double SLACK = 8.0;
    static constexpr int64_t REWARD_COINS = 40;
    static constexpr int64_t REWARD_XP = 30;
    static constexpr std::string_view REWARD_JOB = "hunter";
    static constexpr std::string_view REWARD_ITEM = "abyss_shard";
    static constexpr Rect2 ARENA{4096, 2560, 320, 224};
    // Where the arena lay in older saves; the progress loader sends positions
    // found in it, grown by ARENA_MARGIN, to the hub's respawn point.
    static constexpr Rect2 OLD_ARENA{2048, 640, 320, 224};
    // The arena counts this far beyond its walls.
    static constexpr double ARENA_MARGIN = 24.0;
    static constexpr double CORE_RISE = 16.0;
    static constexpr double PORTAL_ABOVE_BOTTOM = 28.0;
    static constexpr double GUARD_RADIUS = 56.0;
    static constexpr double GUARD_ANGLE = 0.4;
    // Players leaving come out this far below the breach.
    static constexpr double OUTSIDE_DROP = 30.0;
    // Without marked places the breach opens this far above the respawn point.
    static constexpr double FALLBACK_RISE = 120.0;
    static constexpr const char* SPOT_SALT = "talvane-breche";
    // Received cycles beyond this are refused: larger reals are no longer
    // whole numbers one by one.
    static constexpr int64_t MAX_CYCLE = int64_t{1} << 53;
    // For the callers: players still in the arena once it is no longer active.
    static constexpr const char* CLOSING = "La faille se referme : retour au bourg.";

    // Unix time divided by PERIOD, rounded down.
    static int64_t cycle(double unix);
    // "warning", "open" or "calm".
    static std::string phase(double unix);
    // Whole seconds until the current phase ends.
    static int64_t seconds_left(double unix);

    // One of the hub map's "Breches" places, picked by the cycle number; the
    // respawn point raised FALLBACK_RISE px when there are none.
    static Vec2 spot(int64_t cycle);
    // Around the core, the same in every cycle.
    static std::array<Vec2, GUARDS> guard_points(int64_t cycle);
    static Vec2 core();
    // The exit portal, where entering players arrive.
    static Vec2 arrival();
    static Vec2 outside(int64_t cycle);
    static bool arena_contains(Vec2 point);

    static BreachState fresh(double unix);
    // A dictionary whose "cycle" is a whole number within +-MAX_CYCLE (an
    // integer or a whole-valued real) and whose "sealed" is a boolean.
    static bool valid_state(const Value& value);
    // The state's cycle is the current one, its phase "open", and it is not sealed.
    static bool active(const BreachState& state, double unix);

    static std::string enter_error(const BreachState& state, Vec2 point, double unix);
    static std::string leave_error(Vec2 point);
    // Seals the breach in place, or changes nothing and says why.
    static RuleResult seal(BreachState& state, const PrototypeProgress& progress, Vec2 point, double unix,
                           int living_guards);
    // The reward of one cycle: its text, "" when already taken (and nothing given).
    static std::string reward(PrototypeProgress& progress, int64_t cycle);
    // The announcement; "" while calm.
    static std::string describe(const BreachState& state, double unix);
};
