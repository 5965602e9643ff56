/*
 * Handles what players gather on the farm, by string id, and builds the nest and the hives. Ids
 * that TalvaneRanch recognises are passed on to it; the rest are looked up in a list made from the
 * map's points. ready compares the period stored under the id in state.farm with the current one,
 * and collect asks it before paying out and storing the new period. read_data and to_data turn
 * those stored periods from and to plain data.
 */
#include "world/talvane_farm.h"

#include <algorithm>
#include <memory>

#include <fmt/printf.h>

#include "commerce/talvane_commission.h"
#include "engine/canvas/texture_cache.h"
#include "engine/physics/shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/sprite_2d.h"
#include "engine/vfs/cache_registry.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_jobs.h"
#include "world/talvane_bee.h"
#include "world/talvane_maps.h"
#include "world/talvane_ranch.h"

namespace {

constexpr Vec2 HIVE_BOX{16.0, 8.0};
// Centred 4 px up, the 8 px tall box spans -8 to 0, so its lower edge lies on the hive's point.
constexpr Vec2 HIVE_BOX_CENTRE{0.0, -4.0};
// The nest picture is drawn this far above its point.
constexpr double NEST_LIFT = 6.0;
// The crate stands with its bottom this far below the hive's point.
constexpr double CRATE_DROP = 1.0;
constexpr uint32_t OBSTACLE_LAYER = 1;

enum class Kind { none, eggs, cow, hive };

struct HubSource {
    Kind kind = Kind::none;
    std::size_t index = 0;
};

// Sorts an id into the farm's sources by its place in SOURCES, so an id that
// only looks like one ("cow7" with three cows) is none.
HubSource hub_source(std::string_view id) {
    const std::vector<std::string> sources = TalvaneFarm::SOURCES();
    const auto found = std::find(sources.begin(), sources.end(), id);
    if (found == sources.end()) return {};
    const auto at = static_cast<std::size_t>(found - sources.begin());
    const std::size_t cows = TalvaneFarm::COWS().size();
    if (at == 0) return {Kind::eggs, 0};
    if (at <= cows) return {Kind::cow, at - 1};
    // With 3 cows the list runs eggs, cow0 to cow2, then hive0 and on: hive0 is at 4, and 4 - 1 -
    // 3 gives index 0.
    return {Kind::hive, at - 1 - cows};
}

TextureCache& pictures() {
    static TextureCache cache;
    [[maybe_unused]] static const bool registered = CacheRegistry::add("farm", &TalvaneFarm::clear_textures);
    return cache;
}

TextureRef picture(const char* file) {
    return pictures().load(std::string(TalvaneFarm::FOLDER) + file);
}

}  // namespace

Vec2 TalvaneFarm::NEST() {
    return TalvaneMaps::point("Nid", NEST_FALLBACK);
}

std::vector<Vec2> TalvaneFarm::COWS() {
    return TalvaneMaps::positions("Vaches");
}

std::vector<Vec2> TalvaneFarm::HIVES() {
    return TalvaneMaps::positions("Ruches");
}

std::vector<std::string> TalvaneFarm::SOURCES() {
    // hub_source counts on this order of eggs, cows, hives. The numbers are places in the map's
    // lists, so reordering those points hands a saved record to another cow or hive.
    std::vector<std::string> sources{"eggs"};
    const std::size_t cows = COWS().size();
    const std::size_t hives = HIVES().size();
    for (std::size_t i = 0; i < cows; ++i) sources.push_back(fmt::sprintf("cow%d", i));
    for (std::size_t i = 0; i < hives; ++i) sources.push_back(fmt::sprintf("hive%d", i));
    return sources;
}

int64_t TalvaneFarm::period(int64_t now) {
    // Shares the commissions' period, so a source refills when that period changes, not a fixed
    // time after it was gathered.
    return TalvaneCommission::period(now);
}

Vec2 TalvaneFarm::point(std::string_view id, const PrototypeProgress* state) {
    // Ranch points are worked out from the player's progress, so without a state there is no point
    // to give.
    if (TalvaneRanch::is_source(id)) return state ? TalvaneRanch::point(*state, id) : Vec2::no_point();
    const HubSource source = hub_source(id);
    switch (source.kind) {
        case Kind::eggs: return NEST();
        case Kind::cow: return COWS()[source.index];
        case Kind::hive: return HIVES()[source.index];
        case Kind::none: break;
    }
    return Vec2::no_point();
}

double TalvaneFarm::reach(std::string_view id) {
    if (TalvaneRanch::is_source(id)) return TalvaneRanch::REACH;
    if (id == "eggs") return NEST_RANGE;
    if (id.substr(0, 4) == "hive") return HIVE_RANGE;
    // Judges by the id's spelling alone, so an unknown id also gets the cow's range; whether a
    // source exists is for ready and collect to decide.
    return COW_RANGE;
}

bool TalvaneFarm::ready(const PrototypeProgress& state, std::string_view id, int64_t now) {
    if (TalvaneRanch::is_source(id)) {
        // A ranch source offers two actions, feeding and collecting, and stays ready until both
        // are done.
        return TalvaneRanch::exists(state, id) &&
               !(TalvaneRanch::fed(state, id, now) && TalvaneRanch::collected(state, id, now));
    }
    if (hub_source(id).kind == Kind::none) return false;
    const int64_t* last = state.farm.find(id);
    // A source never gathered has no record and is ready. One recorded in period 41 is closed
    // while period(now) is 41 and opens again at 42.
    return last == nullptr || *last != period(now);
}

std::string TalvaneFarm::prompt(const PrototypeProgress& state, std::string_view id, int64_t now) {
    if (TalvaneRanch::is_source(id)) return TalvaneRanch::prompt(state, id, now);
    const bool can = ready(state, id, now);
    const int64_t minutes = TalvaneCommission::minutes_left(now);
    switch (hub_source(id).kind) {
        case Kind::eggs: return can ? "Ramasser les œufs" : fmt::sprintf("Nid vide (%d min)", minutes);
        case Kind::hive: return can ? "Récolter le miel" : fmt::sprintf("Ruche vide (%d min)", minutes);
        case Kind::cow: return can ? "Traire la vache" : fmt::sprintf("Vache déjà traite (%d min)", minutes);
        case Kind::none: break;
    }
    return {};
}

RuleResult TalvaneFarm::collect(PrototypeProgress& state, std::string_view id, int64_t now) {
    if (TalvaneRanch::is_source(id)) return TalvaneRanch::act(state, id, now);
    const Kind kind = hub_source(id).kind;
    if (kind == Kind::none) return {false, NOTHING_HERE};

    const int64_t minutes = TalvaneCommission::minutes_left(now);
    if (!ready(state, id, now)) {
        switch (kind) {
            case Kind::eggs: return {false, fmt::sprintf("Le nid est vide. Les poules pondront dans %d min.", minutes)};
            case Kind::hive:
                return {false,
                        fmt::sprintf("Les abeilles n'ont pas encore refait leur miel. Revenez dans %d min.", minutes)};
            // Kind::none has already been turned away, so the default stands for a cow here and in
            // the next switch.
            default: return {false, fmt::sprintf("Cette vache a déjà été traite. Revenez dans %d min.", minutes)};
        }
    }

    ItemCounts gain;
    std::string_view grant;
    std::string message;
    switch (kind) {
        case Kind::eggs: {
            // The perk is read before this gathering's experience is added, so a perk earned by it
            // pays its extra egg from the next one.
            const int64_t eggs = EGGS + (TalvaneJobs::has_perk(state, "breeder", 3) ? 1 : 0);
            gain.set("egg", eggs);
            grant = "eggs";
            message = fmt::sprintf("+%d œufs frais", eggs);
            break;
        }
        case Kind::hive:
            gain.set("honey", 1);
            grant = "hive";
            message = "+1 rayon de miel. Les abeilles bourdonnent, mais vous laissent faire.";
            break;
        default:
            gain.set("milk", 1);
            grant = "cow";
            message = "+1 bouteille de lait";
            break;
    }
    // Everything that can refuse comes before the first change. A full bag therefore returns with
    // the period not yet stored, and the source can still be gathered once there is room.
    if (!state.transaction_error(ItemCounts{}, gain).empty()) return {false, "Votre sac est plein."};
    state.transact(ItemCounts{}, gain);
    state.farm.set(std::string(id), period(now));
    TalvaneJobs::add(state, "breeder", TalvaneJobs::grant(TalvaneJobs::FARM_XP, grant));
    return {true, message};
}

FarmNodes TalvaneFarm::build(Node& parent) {
    FarmNodes built;
    auto nest = std::make_unique<Sprite2D>("Nid");
    nest->set_position(NEST());
    nest->set_texture(picture("nest_full.png"));
    nest->set_offset({0.0, -NEST_LIFT});
    nest->set_texture_nearest(true);
    built.nest = parent.add_child(std::move(nest));
    built.nodes.push_back(built.nest);

    const std::vector<Vec2> hives = HIVES();
    for (std::size_t i = 0; i < hives.size(); ++i) {
        auto hive = std::make_unique<StaticBody2D>(fmt::sprintf("Ruche_%d", i));
        hive->set_position(hives[i]);
        hive->set_collision_layer(OBSTACLE_LAYER);
        hive->set_collision_mask(0);
        hive->add_collision_shape(Shape2D::rectangle(HIVE_BOX), HIVE_BOX_CENTRE);

        auto crate = std::make_unique<Sprite2D>("Caisse");
        const TextureRef texture = picture("crate.png");
        crate->set_texture(texture);
        crate->set_centered(false);
        // Needs the picture's size, so it is skipped when the picture is missing. A crate 20 wide
        // and 24 tall gets (-10, -23): centred across, with its bottom 1 px below the point.
        if (texture) crate->set_offset({-texture->width / 2.0, CRATE_DROP - texture->height});
        crate->set_texture_nearest(true);
        hive->add_child(std::move(crate));

        const std::string bee_sheet = std::string(FOLDER) + "bee.png";
        // Two seeds per hive, 0 and 1 for the first, 2 and 3 for the next, so no two bees share
        // one.
        const auto first_seed = static_cast<int64_t>(2 * i);
        hive->add_child(std::make_unique<TalvaneBee>("Abeille"))->setup(bee_sheet, first_seed);
        hive->add_child(std::make_unique<TalvaneBee>("Abeille"))->setup(bee_sheet, first_seed + 1);
        built.nodes.push_back(parent.add_child(std::move(hive)));
    }
    return built;
}

void TalvaneFarm::show_nest(const NodeRef<Sprite2D>& nest, bool full) {
    if (Sprite2D* sprite = nest.get()) sprite->set_texture(picture(full ? "nest_full.png" : "nest_empty.png"));
}

std::optional<OrderedMap<std::string, int64_t>> TalvaneFarm::read_data(const Value& value) {
    if (!value.is_object()) return std::nullopt;
    const std::vector<std::string> sources = SOURCES();
    // The size is checked before any entry is read, so an oversized object is refused without
    // walking through it.
    if (value.size() > sources.size() + RANCH_RECORDS) return std::nullopt;
    OrderedMap<std::string, int64_t> farm;
    for (const auto& [key, number] : value.items()) {
        const bool hub = std::find(sources.begin(), sources.end(), key) != sources.end();
        // One bad entry refuses the whole object, be it an unknown key or a number that is not
        // whole or lies outside 0 to MAX_REVISION. The caller gets the complete map or nothing.
        if (!hub && !TalvaneRanch::valid_key(key)) return std::nullopt;
        const std::optional<int64_t> whole = num::whole(number, 0, num::MAX_REVISION);
        if (!whole) return std::nullopt;
        farm.set(key, *whole);
    }
    return farm;
}

Value TalvaneFarm::to_data(const OrderedMap<std::string, int64_t>& farm) {
    Value out = Value::object();
    for (const auto& [key, number] : farm) out[key] = number;
    return out;
}

void TalvaneFarm::clear_textures() {
    pictures().clear();
}
