#include "professions/talvane_fishing.h"

#include <algorithm>

#include <fmt/printf.h>

#include "commerce/item_names.h"
#include "engine/core/det.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_hub.h"

namespace {

constexpr int64_t MODULUS = det::PARK_MILLER_MODULUS;
constexpr int64_t DRAWS = 100'000;
// The expert's trout comes on a roll below 0.25.
constexpr int64_t EXPERT_DRAW = DRAWS / 4;
// Experience for a fish the profession's table does not list.
constexpr int64_t OTHER_FISH_XP = 6;
// How far the bobber is pushed on past the shore point, in steps.
constexpr int PUSH_STEPS = 6;
constexpr double PUSH_STEP = 4.0;
// Open water around a point: at least this many of the probes below are
// water (or off the hub, where the sea begins).
constexpr int LAKE_PROBES = 7;
constexpr Vec2 SHORE_PROBES[] = {{-24, 0},   {24, 0},  {0, -24},  {0, 24},
                                 {-17, -17}, {17, 17}, {-17, 17}, {17, -17}};

constexpr const char* CAUGHT = "%s pêché%s !";
constexpr const char* TOO_EARLY = "Trop tôt : le poisson a fui.";
constexpr const char* ESCAPED = "Le poisson s'est échappé.";

// Every reel that changes the record moves the rolls to the next cast; the
// count stops where the save reader's bound does.
void count_cast(PrototypeProgress& state) {
    state.fish_casts = std::min(state.fish_casts + 1, PrototypeProgress::MAX_COUNT);
}

}  // namespace

const OrderedMap<std::string, TalvaneFishing::Water>& TalvaneFishing::WATERS() {
    static const OrderedMap<std::string, Water> waters{
        {"pond", {"la rivière", {65, 30, 5}}},
        {"lake", {"la mer", {35, 35, 30}}},
    };
    return waters;
}

int64_t TalvaneFishing::_draw(int64_t casts, int64_t salt) {
    // Operands are reduced first, so no count of casts can overflow.
    const int64_t seed = det::pos_mod(
        det::pos_mod(casts, MODULUS) * 7919 + det::pos_mod(salt, MODULUS) * 104729 + 12345, MODULUS);
    return det::park_miller(det::park_miller(seed)) % DRAWS;
}

double TalvaneFishing::_roll(int64_t casts, int64_t salt) {
    return static_cast<double>(_draw(casts, salt)) / DRAWS;
}

std::string TalvaneFishing::kind_at(Vec2 point) {
    if (!TalvaneHub::is_water(point)) return {};
    int open = 0;
    for (Vec2 offset : SHORE_PROBES) {
        const Vec2 probe = point + offset;
        if (!TalvaneHub::BOUNDS.has_point(probe) || TalvaneHub::is_water(probe)) ++open;
    }
    return open >= LAKE_PROBES ? "lake" : "pond";
}

Vec2 TalvaneFishing::bobber_point(std::string_view /*water*/, Vec2 from, double reach) {
    const Vec2 shore = TalvaneHub::nearest_water(from, reach);
    if (shore.is_no_point()) return from;
    // Standing on the water point itself gives no direction to throw in.
    if (shore == from) return shore;
    const Vec2 direction = (shore - from) / (shore - from).length();
    Vec2 bobber = shore;
    for (int step = 1; step <= PUSH_STEPS; ++step) {
        const Vec2 probe = shore + direction * (PUSH_STEP * step);
        if (!TalvaneHub::is_water(probe)) break;
        bobber = probe;
    }
    return bobber;
}

std::string TalvaneFishing::water_near(Vec2 point, int64_t level) {
    if (level != 0 || TalvaneHub::is_water(point)) return {};
    if (TalvaneHub::nearest_water(point, REACH).is_no_point()) return {};
    return kind_at(bobber_point({}, point, REACH));
}

bool TalvaneFishing::reachable(std::string_view water, Vec2 point, double slack) {
    if (TalvaneHub::is_water(point)) return false;
    const double reach = REACH + slack;
    if (TalvaneHub::nearest_water(point, reach).is_no_point()) return false;
    return kind_at(bobber_point(water, point, reach)) == water;
}

double TalvaneFishing::bite_delay(int64_t casts) {
    return MIN_DELAY + (MAX_DELAY - MIN_DELAY) * _roll(casts, 1);
}

std::string TalvaneFishing::fish_for(int64_t casts, std::string_view water, bool expert) {
    const Water* found = WATERS().find(water);
    const Water& weights = found ? *found : *WATERS().find("pond");
    // The roll times 100 against percent weights, in thousandths of a percent
    // so that every peer compares the same whole numbers.
    int64_t left = _draw(casts, 2);
    std::string fish{FISH[0]};
    for (std::size_t i = 0; i < FISH.size(); ++i) {
        left -= weights.weights[i] * (DRAWS / 100);
        if (left < 0) {
            fish = FISH[i];
            break;
        }
    }
    if (expert && fish == "roach" && _draw(casts, 3) < EXPERT_DRAW) fish = "trout";
    return fish;
}

std::string TalvaneFishing::timing(int64_t casts, double waited, double slack) {
    const double delay = bite_delay(casts);
    if (waited < delay - slack) return EARLY;
    if (waited <= delay + WINDOW + slack) return CATCH;
    return LATE;
}

FishingResult TalvaneFishing::reel(PrototypeProgress& state, std::string_view water, double waited,
                                   double slack) {
    if (!WATERS().contains(water)) return {{false, NO_WATER}, {}};
    const std::string moment = timing(state.fish_casts, waited, slack);
    if (moment != CATCH) {
        count_cast(state);
        return {{true, moment == EARLY ? TOO_EARLY : ESCAPED}, {}};
    }

    const bool expert = TalvaneJobs::level(state, "fisher") >= EXPERT_LEVEL;
    const std::string fish = fish_for(state.fish_casts, water, expert);
    const ItemCounts landed{{fish, 1}};
    // A full bag keeps the fish in the water and the count where it was, so
    // the next cast rolls the same bite and the same fish.
    std::string refusal = state.transaction_error({}, landed);
    if (!refusal.empty()) return {{false, std::move(refusal)}, {}};
    state.transact({}, landed);
    count_cast(state);
    state.fished_total = std::min(state.fished_total + 1, PrototypeProgress::MAX_COUNT);
    TalvaneJobs::add(state, "fisher", TalvaneJobs::grant(TalvaneJobs::FISH_XP, fish, OTHER_FISH_XP));
    const bool feminine = fish == "perch" || fish == "trout";
    return {{true, fmt::sprintf(CAUGHT, item_names::display(fish), feminine ? "e" : "")}, fish};
}
