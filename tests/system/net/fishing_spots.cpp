/*
 * Searches outward from the hub's respawn point on a grid of 8 units for fishable water, and
 * recognises refused reels by text. The search ends after 399 rings, so the list can be short.
 */
#include "fishing_spots.h"

#include "professions/talvane_fishing.h"
#include "world/talvane_hub.h"

std::vector<std::pair<Vec2, std::string>> fishing_spots(std::size_t count) {
    std::vector<std::pair<Vec2, std::string>> spots;
    const Vec2 from = TalvaneHub::RESPAWN();
    for (int ring = 1; ring < 400 && spots.size() < count; ++ring) {
        for (int dx = -ring; dx <= ring && spots.size() < count; ++dx) {
            for (int dy : {-ring, ring}) {
                const Vec2 p{from.x + dx * 8.0, from.y + dy * 8.0};
                const std::string water = TalvaneFishing::water_near(p);
                if (water.empty() || !TalvaneFishing::kind_at(p).empty()) continue;
                // Well inside the reach, so the server's own check agrees.
                if (!TalvaneFishing::reachable(water, p, -4.0)) continue;
                bool apart = true;
                // Strictly more than 24: along a row, steps of 8, 16 and 24 fail, 32 passes.
                for (const auto& [q, w] : spots) apart = apart && q.distance_to(p) > 24.0;
                if (apart) spots.emplace_back(p, water);
            }
        }
    }
    return spots;
}

bool reel_was_refused(const std::string& message) {
    return message == TalvaneFishing::NO_WATER || message == "Lancez d'abord la ligne.";
}
