#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"

// Who lives in the hub village: residents standing at their places and
// walkers strolling the village roads out and back. A walker's place is a
// function of the Unix time and this table alone, so every peer sees the
// same walker at the same spot and nothing about villagers is ever sent.
class TalvaneVillage {
public:
    TalvaneVillage() = delete;

    // The marker group that names the residents' places.
    static constexpr const char* GROUP = "Habitants";
    // The route a walker falls back to when its own is missing.
    static constexpr const char* FALLBACK_ROUTE = "ouest";

    struct Resident {
        std::string kind;
        std::string display_name;
        Vec2 place;
        std::vector<std::string> lines;
    };
    struct Walker {
        std::string kind;
        std::string display_name;
        std::string route;
        double speed = 16.0;   // px/s
        double offset = 0.0;   // s
        std::vector<std::string> lines;
    };
    // Where a walker is and its unit direction of travel.
    struct Pose {
        Vec2 point;
        Vec2 heading{1.0, 0.0};
        bool operator==(const Pose&) const = default;
    };

    // The residents with their built-in places.
    static const std::vector<Resident>& RESIDENT_DEFAULTS();
    // The same, each at the last "Habitants" marker named exactly after it;
    // a resident that no marker names keeps its built-in place. Read from the
    // hub map as the world context holds it, so a reset world reads it again.
    static std::vector<Resident> RESIDENTS();
    static const std::vector<Walker>& WALKERS();

    // The hub route of that name; when it is missing or empty the route
    // "ouest"; when that is missing too, one point at the hub's arrival.
    static std::vector<Vec2> route(std::string_view name);

    // Where a walker of that route, speed (px/s) and time offset (s) is at
    // the Unix time `time` (seconds with their fraction). It goes out along
    // the route and back, once every 2L / speed seconds for a route of
    // length L. Defined for any time, earlier ones included; a time (or a
    // speed or offset) that gives no finite distance puts it at the start.
    static Pose walker_at(const std::vector<Vec2>& points, double speed, double offset, double time);
};
