#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "commerce/rule_result.h"
#include "engine/core/json.h"
#include "engine/core/vec2.h"

class PrototypeProgress;

// The soul gauge: every knock-out costs soul, and a soul at zero is broken,
// which halves the player's maximum health until a ritual at the village
// stele mends it. Only `defeat` lowers the gauge and only `ritual` raises it.
class TalvaneSoul {
public:
    TalvaneSoul() = delete;

    static constexpr int64_t MAX = 100;
    static constexpr int64_t LOSS = 10;
    static constexpr int64_t BROKEN_HEALTH = 50;
    // Online: how long a player at 0 health waits for an ally before the knock-out.
    static constexpr double DOWN_TIME = 20.0;
    static constexpr double ALLY_RANGE = 160.0;
    // The server allows REVIVE_SLACK more.
    static constexpr double REVIVE_RANGE = 32.0;
    static constexpr double REVIVE_SLACK = 12.0;
    static constexpr int64_t REVIVE_HEALTH = 30;
    static constexpr std::string_view RITUAL_ITEM = "rune_stone";
    static constexpr int64_t RITUAL_GAIN = 30;
    static constexpr double RITUAL_RANGE = 40.0;

    static bool broken(const PrototypeProgress& state);
    // Every healing rule stops here.
    static int64_t max_health(const PrototypeProgress& state);
    // The knock-out: soul lost (not below 0), health refilled to the new
    // maximum. The message for the player.
    static std::string defeat(PrototypeProgress& state);
    // One rune stone turned into RITUAL_GAIN soul, standing near the stele.
    static RuleResult ritual(PrototypeProgress& state, Vec2 point);

    // The stored soul: a whole number from 0 to MAX.
    static bool valid_soul(const Value& value);
};
