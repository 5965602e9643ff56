#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commerce/rule_result.h"
#include "engine/core/ordered_map.h"
#include "engine/core/vec2.h"

class PrototypeProgress;

// One kind of producer a player keeps on the own island.
struct RanchAnimal {
    std::string label;    // French, for the messages ("la poule")
    int64_t feed = 0;     // grains needed once per cycle before collecting; 0 for none
    std::string product;  // item id
    int64_t amount = 0;
    std::string verb;     // the prompt while ready
    int64_t cycle = 0;    // seconds
    std::string job;      // profession that gains on collecting
    int64_t xp = 0;
    std::string spent;    // the prompt while collected; empty for none
};

// The producers players place as furniture on their own island's ground
// floor: fed and collected once per cycle of their kind, their records kept
// in the progress's `farm` map. Source ids are "pet:" + the furniture key;
// feeding is recorded under "fed:" + the same key. Also seeds a new island
// with its starter furniture.
class TalvaneRanch {
public:
    TalvaneRanch() = delete;

    static constexpr const char* FEED = "animal_feed";
    // Veterinarian experience per grain fed.
    static constexpr int64_t FEED_XP = 6;
    static constexpr double REACH = 26.0;
    static constexpr std::string_view SOURCE_PREFIX = "pet:";
    static constexpr std::string_view FED_PREFIX = "fed:";

    // Furniture kind -> producer.
    static const OrderedMap<std::string, RanchAnimal>& ANIMALS();
    // The model island's starter furniture: kind and plot cell, in map order.
    static const std::vector<std::pair<std::string, Vec2i>>& STARTER();

    static std::string source_for(std::string_view furniture_key);
    // What follows "pet:"; empty for any other id.
    static std::string furniture_key(std::string_view source);
    // The furniture key's part before its first colon.
    static std::string kind_of(std::string_view source);
    static bool is_source(std::string_view id);

    // The producer stands on the ground floor of the player's plot.
    static bool exists(const PrototypeProgress& state, std::string_view source);
    // Centre of the producer's footprint in world pixels; the no-point value
    // when it does not exist.
    static Vec2 point(const PrototypeProgress& state, std::string_view source);
    // Cycle number and whole minutes (rounded up) to the next cycle; a kind
    // that is no producer follows the 1440 s period.
    static int64_t cycle(std::string_view kind, int64_t now);
    static int64_t minutes_left(std::string_view kind, int64_t now);
    static bool fed(const PrototypeProgress& state, std::string_view source, int64_t now);
    static bool collected(const PrototypeProgress& state, std::string_view source, int64_t now);

    static std::string prompt(const PrototypeProgress& state, std::string_view source, int64_t now);
    // Feeds an unfed producer, else collects its product. A refusal changes
    // nothing.
    static RuleResult act(PrototypeProgress& state, std::string_view source, int64_t now);
    // Drops the "pet:" and "fed:" records of pieces no longer on the ground
    // floor (all of them without a plot). Hub farm records stay.
    static void prune(PrototypeProgress& state);
    // A well-formed stored key: "pet:" or "fed:", a producer kind, a colon,
    // a canonical ground-floor cell key.
    static bool valid_key(std::string_view key);
    // Places each starter piece the plot lacks and accepts, once per record;
    // true when it ran. The caller saves.
    static bool seed_island(PrototypeProgress& state);
};
