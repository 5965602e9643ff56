#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commerce/rule_result.h"
#include "engine/core/json.h"
#include "engine/core/ordered_map.h"
#include "engine/core/vec2.h"
#include "engine/scene/node_ref.h"

class Node;
class PrototypeProgress;
class Sprite2D;

// What build() put into the world: the nest and the hives in that order,
// and the nest apart.
struct FarmNodes {
    std::vector<Node*> nodes;
    Sprite2D* nest = nullptr;
};

// The hub village's farm: eggs at the nest, milk from each cow, honey from
// each hive, each collectable once per 1440 s period by every player. Also
// the one entry point for every collectable animal source: ranch sources
// ("pet:" ids) are passed on to TalvaneRanch, so callers treat both alike.
class TalvaneFarm {
public:
    TalvaneFarm() = delete;

    static constexpr double NEST_RANGE = 26.0;
    static constexpr double HIVE_RANGE = 26.0;
    // Radius around its marker within which each cow wanders.
    static constexpr double WANDER = 12.0;
    static constexpr double COW_RANGE = WANDER + 30.0;
    static constexpr int64_t EGGS = 3;
    static constexpr const char* FOLDER = "assets/licensed/sunnyside/furniture/";
    static constexpr Vec2 NEST_FALLBACK{968.0, 492.0};
    // Bigger bags than this are no stored farm record: every hub source, and
    // twice the animals a plot may hold ("pet:" and "fed:" each).
    static constexpr std::size_t RANCH_RECORDS = 80;
    // A cow is offered only while the player is this near the wandering cow
    // too (and within COW_RANGE of its marker).
    static constexpr double COW_TOUCH = 30.0;
    // The server allows this much beyond `reach` for a moving player.
    static constexpr double SERVER_SLACK = 12.0;

    static constexpr const char* NOTHING_HERE = "Rien à récolter ici.";
    static constexpr const char* TOO_FAR = "Approchez-vous.";
    static constexpr const char* SAVE_FAILED = "Sauvegarde impossible : récolte annulée.";
    static constexpr const char* SERVER_SAVE_FAILED = "Sauvegarde serveur impossible. Récolte annulée.";

    // Places from the hub map: "Nid", and the groups "Vaches" and "Ruches".
    static Vec2 NEST();
    static std::vector<Vec2> COWS();
    static std::vector<Vec2> HIVES();
    // "eggs", then "cow%d" per cow, then "hive%d" per hive.
    static std::vector<std::string> SOURCES();

    // The 1440 s period of a Unix time.
    static int64_t period(int64_t now);

    // Where the source stands; the no-point value for an id that names none
    // (or a ranch source without a progress to look in).
    static Vec2 point(std::string_view id, const PrototypeProgress* state = nullptr);
    static double reach(std::string_view id);
    static bool ready(const PrototypeProgress& state, std::string_view id, int64_t now);
    static std::string prompt(const PrototypeProgress& state, std::string_view id, int64_t now);
    // Collects (or, for a hungry ranch animal, feeds). A refusal changes nothing.
    static RuleResult collect(PrototypeProgress& state, std::string_view id, int64_t now);

    // Puts the nest ("Nid") and one solid hive per marker ("Ruche_%d", each
    // with two bees) under `parent`.
    static FarmNodes build(Node& parent);
    // Shows the full or the empty nest; nothing once the sprite is gone.
    static void show_nest(const NodeRef<Sprite2D>& nest, bool full);

    // A stored `farm` field: an object of at most SOURCES + RANCH_RECORDS
    // entries, each key a hub source or a well-formed ranch key, each value
    // a whole number within the revision bound. Read whole or not at all.
    static std::optional<OrderedMap<std::string, int64_t>> read_data(const Value& value);
    static bool valid_data(const Value& value) { return read_data(value).has_value(); }
    static Value to_data(const OrderedMap<std::string, int64_t>& farm);

    // Forgets the farm's pictures (after the game data changed).
    static void clear_textures();
};
