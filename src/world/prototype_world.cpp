/*
 * Builds the world's node tree once, when the node enters the scene tree, and leaves plain
 * pointers and lists behind for the rest of the class to work on. The build steps share state
 * through those members, so their sequence matters: the actor layer comes before whatever is
 * placed on it, and the furnace before the light that hangs over it. Two small helpers create the
 * resources and the enemies and number them by their place in their list, so moving a build step
 * renumbers what follows it. Per-frame work is done elsewhere, on the nodes made here.
 */
#include "world/prototype_world.h"

#include <memory>

#include <fmt/format.h>

#include "commerce/talvane_board.h"
#include "engine/canvas/texture_cache.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/point_light_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"
#include "engine/scene/y_sort.h"
#include "engine/vfs/cache_registry.h"
#include "housing/talvane_housing.h"
#include "professions/talvane_runes.h"
#include "world/map_records.h"
#include "world/prototype_resource.h"
#include "world/talvane_arena_view.h"
#include "world/talvane_breach.h"
#include "world/talvane_breach_marker.h"
#include "world/talvane_color_grade.h"
#include "world/talvane_critter.h"
#include "world/talvane_crypt.h"
#include "world/talvane_crypt_lever.h"
#include "world/talvane_crypt_view.h"
#include "world/talvane_day_cycle.h"
#include "world/talvane_farm.h"
#include "world/talvane_hub.h"
#include "world/talvane_hub_people.h"
#include "world/talvane_maps.h"
#include "world/talvane_npc.h"
#include "world/talvane_ruins.h"
#include "world/talvane_rune_pedestal.h"
#include "world/talvane_sea_view.h"
#include "world/talvane_village.h"
#include "world/talvane_weather.h"

namespace {

constexpr int RUNE_SYMBOLS = static_cast<int>(TalvaneRunes::SYMBOLS.size());
// The second marker, index 1, is the one that gets a light, while the forge light takes its place
// from the furnace. The list must therefore hold at least two markers.
constexpr int NIGHT_GLOWS = 2;
constexpr Vec2 FORGE_GLOW_LIFT{0, -6};
constexpr double FORGE_GLOW_SCALE = 1.3;
constexpr double SECOND_GLOW_SCALE = 1.0;
constexpr int GLOW_TEXTURE = 128;
constexpr const char* DEFAULT_TREE = "spr_deco_tree_01";

TextureCache& pictures() {
    static TextureCache cache;
    // The static flag makes the registration run once, on the first call. The callback reaches the
    // cache through the function itself and so captures nothing.
    [[maybe_unused]] static const bool registered =
        CacheRegistry::add("night glow", [] { pictures().clear(); });
    return cache;
}

// A 128 x 128 radial gradient, warm white in the middle to clear orange at
// the edge, made once for both night lights.
TextureRef glow_texture() {
    // The lambda runs on the first call only, and its result is kept even when the image could not
    // be created: later calls then return the same empty reference without trying again.
    static const TextureRef made = [] {
        std::optional<Image> image = Image::create(GLOW_TEXTURE, GLOW_TEXTURE);
        if (!image) return TextureRef();
        const double half = GLOW_TEXTURE / 2.0;
        for (int y = 0; y < GLOW_TEXTURE; ++y) {
            for (int x = 0; x < GLOW_TEXTURE; ++x) {
                // Distance of the pixel's centre from the image's centre, as a share of the 64
                // pixel radius. Pixel (64, 64) gives about 0.01, nearly the inner colour. Pixel
                // (0, 0) gives about 1.4, which the clamp turns into 1, so the corners are fully
                // clear and the light shows no square outline.
                const double t = std::min(1.0, Vec2{x + 0.5 - half, y + 0.5 - half}.length() / half);
                const Color inner{1.0f, 0.9f, 0.6f, 0.8f};
                const Color outer{1.0f, 0.6f, 0.3f, 0.0f};
                image->set_pixel(x, y, inner.lerp(outer, static_cast<float>(t)));
            }
        }
        return pictures().from_image(std::move(*image));
    }();
    return made;
}

}  // namespace

PrototypeWorld::PrototypeWorld() : Node2D("World") {}

PrototypeWorld::~PrototypeWorld() = default;

// Asks the platform through the scene tree, so it needs the node to be in one; the constructor is
// too early.
bool PrototypeWorld::headless() const {
    return !tree()->platform().display;
}

void PrototypeWorld::_enter_tree() {
    // Entering the tree a second time must not build again: a second pass would append to the same
    // lists and give the new nodes numbers of their own.
    if (_built) return;
    _built = true;
    if (!headless()) {
        TalvaneColorGrade::load_setting();
        color_grade = emplace_child<TalvaneColorGrade>();
    }
    day_cycle = emplace_child<TalvaneDayCycle>("DayCycle");
    // Must exist before the hub, housing, people, resources and enemies, which are built onto it
    // or keep a reference to it.
    actors = emplace_child<YSort>("Actors");
    TalvaneHub::build(*this, *actors);
    sea = emplace_child<TalvaneSeaView>();
    build_housing();
    build_hub_walls();
    build_hub_people();
    build_farm_and_animals();
    build_villagers();
    build_resources();
    TalvaneRuins::build(*actors);
    build_pedestals();
    build_islands();
    // Enemy numbers follow from these three calls: the wild guards come first, then the crypt
    // lord, then the three breach guards. With 16 wild guards the lord is number 16 and the total
    // is 16 + 1 + 3 = 20, as CRYPT_LORD_ID and ENEMY_COUNT expect.
    build_wild_contents();
    build_crypt();
    build_breach();
    // Reads the furnace's position, so it has to come after build_resources.
    build_night_lights();
    board = TalvaneBoard::empty();
    market_point = TalvaneHub::MARKET() + MARKET_OFFSET;
}

// The number is the list's size before the append, so the first resource gets 0 and number and
// index stay equal. The actor layer takes ownership and the list keeps a plain pointer. The wild
// islands' resources are made here as well, so they carry the hub flag too.
PrototypeResource* PrototypeWorld::add_resource(int kind, Vec2 point, const std::string& hub_tree) {
    auto node = std::make_unique<PrototypeResource>();
    node->kind = static_cast<PrototypeResource::Kind>(kind);
    node->hub = true;
    node->hub_tree = hub_tree;
    node->net_id = static_cast<int64_t>(resources.size());
    node->set_position(point);
    PrototypeResource* added = actors->add_child(std::move(node));
    resources.push_back(added);
    return added;
}

// Numbers enemies the same way as resources. Only the position is set here, not the spawn point:
// build_crypt, place_wild and update_breach write that themselves.
TalvaneEnemy* PrototypeWorld::add_enemy(std::string_view kind, Vec2 point) {
    auto enemy = std::make_unique<TalvaneEnemy>();
    enemy->configure(kind);
    enemy->net_id = static_cast<int64_t>(enemies.size());
    enemy->set_position(point);
    TalvaneEnemy* added = actors->add_child(std::move(enemy));
    enemies.push_back(added);
    return added;
}

void PrototypeWorld::build_hub_walls() {
    const double w = WORLD_WIDTH;
    const double h = WORLD_HEIGHT;
    // A wall is 24 thick and starts 16 outside the hub, so it reaches 8 into it: the top one
    // covers y from -16 to 8, the bottom one from h - 8 to h + 16. The two horizontal walls run 16
    // past both ends and so close the corners.
    const std::array<Rect2, 4> walls{{
        {-WALL_OUTSIDE, -WALL_OUTSIDE, w + 2 * WALL_OUTSIDE, WALL},
        {-WALL_OUTSIDE, h - 8, w + 2 * WALL_OUTSIDE, WALL},
        {-WALL_OUTSIDE, 0, WALL, h},
        {w - 8, 0, WALL, h},
    }};
    for (const Rect2& wall : walls) {
        auto* body = emplace_child<StaticBody2D>("BordHub");
        // The boundaries also stop what moves on the ground layer itself.
        body->set_collision_layer(1);
        body->set_collision_mask(1);
        body->add_collision_shape(Shape2D::rectangle(wall.size), wall.center());
    }
}

void PrototypeWorld::build_housing() {
    housing = emplace_child<TalvaneHousing>();
    housing->actors = actors->ref();
    housing->set_z_index(OVERLAY_Z);
    // Added land changes an island's shape; before the islands exist there
    // is nothing to reshape.
    housing->land_changed.connect([this](int slot) { shape_island(slot); }, this);
}

TalvaneNpc* PrototypeWorld::add_npc(const std::string& kind, const std::string& name,
                                    std::vector<std::string> lines, Vec2 point) {
    auto npc = std::make_unique<TalvaneNpc>();
    npc->setup(kind, name, std::move(lines));
    npc->set_position(point);
    TalvaneNpc* added = actors->add_child(std::move(npc));
    npcs.push_back(added);
    return added;
}

void PrototypeWorld::build_hub_people() {
    // Speakers and places are paired by index, so this order has to match the table in
    // TalvaneHubPeople, and a fourth speaker there needs a fourth place here.
    const std::vector<Vec2> places{TalvaneHub::LIORA(), TalvaneHub::BERTIN(), TalvaneHub::ALDER()};
    const std::vector<TalvaneHubPeople::Speaker>& people = TalvaneHubPeople::HUB();
    for (size_t i = 0; i < people.size(); ++i) {
        add_npc(people[i].kind, people[i].display_name, people[i].lines, places[i]);
    }
}

void PrototypeWorld::build_farm_and_animals() {
    const FarmNodes farm = TalvaneFarm::build(*actors);
    nest = farm.nest;
    const size_t farm_cows = TalvaneFarm::COWS().size();
    for (const CritterSpawn& spawn : TalvaneCritter::hub_spawns()) {
        auto* critter = actors->emplace_child<TalvaneCritter>();
        critter->setup(spawn.kind, spawn.home, spawn.wander, spawn.seed);
        critters.push_back(critter);
        // Tested after the append, so with 3 cows the sizes 1 to 3 pass and the fourth critter
        // does not. This relies on the spawn list naming the cows first.
        if (critters.size() <= farm_cows) cows.push_back(critter);
    }
    weather = emplace_child<TalvaneWeather>();
    weather->day_cycle = day_cycle->ref_as<TalvaneDayCycle>();
}

void PrototypeWorld::build_villagers() {
    for (const TalvaneVillage::Resident& resident : TalvaneVillage::RESIDENTS()) {
        add_npc(resident.kind, resident.display_name, resident.lines, resident.place);
    }
    for (const TalvaneVillage::Walker& walker : TalvaneVillage::WALKERS()) {
        const std::vector<Vec2> route = TalvaneVillage::route(walker.route);
        TalvaneNpc* npc =
            add_npc(walker.kind, walker.display_name, walker.lines, route.empty() ? Vec2{} : route.front());
        npc->walk_along(route, walker.speed, walker.offset);
    }
}

void PrototypeWorld::build_resources() {
    using Kind = PrototypeResource::Kind;
    add_resource(static_cast<int>(Kind::WORKBENCH), TalvaneHub::SAWMILL());
    add_resource(static_cast<int>(Kind::SIGN), TalvaneHub::SIGN());
    // The workbench and the sign hold numbers 0 and 1, so the first tree kept gets 2. If the
    // second of three markers lies in the ruins, the first and third trees get 2 and 3, with no
    // gap. Moving a marker across the ruins' edge therefore shifts the numbers of what comes after
    // it.
    for (const MapMarker& marker : TalvaneMaps::group("Arbres")) {
        // A marker without a "sprite" entry, or with one that is not a string, falls back to the
        // default tree.
        const Value* given = json_field(marker.metadata, "sprite");
        const std::string sprite = given && given->is_string() ? given->get<std::string>() : DEFAULT_TREE;
        const HubTree entry{sprite, marker.position};
        // A tree standing in the ruins is scenery and takes no number.
        if (TalvaneRuins::inside(TalvaneHub::tree_base(entry))) {
            TalvaneHub::tree_decor(*actors, entry);
            continue;
        }
        add_resource(static_cast<int>(Kind::TREE), TalvaneHub::tree_base(entry), sprite);
    }
    furnace = add_resource(static_cast<int>(Kind::FURNACE), TalvaneHub::FURNACE());
    add_resource(static_cast<int>(Kind::KITCHEN), TalvaneHub::KITCHEN());
    add_resource(static_cast<int>(Kind::APOTHECARY), TalvaneHub::APOTHECARY());
    for (const Vec2& ore : TalvaneHub::ORES()) add_resource(static_cast<int>(Kind::ORE), ore);
}

void PrototypeWorld::build_pedestals() {
    const std::vector<Vec2> places = TalvaneRunes::PEDESTALS();
    if (static_cast<int>(places.size()) < RUNE_SYMBOLS) {
        logging::error(fmt::format("the hub map has {} \"Socles\" markers for {} rune symbols", places.size(),
                                   RUNE_SYMBOLS));
    }
    // A shortage of markers is logged but does not stop the build. With 5 symbols and 3 markers
    // the first 3 symbols get a pedestal and the others none; surplus markers are ignored.
    const size_t count = std::min(places.size(), TalvaneRunes::SYMBOLS.size());
    for (size_t i = 0; i < count; ++i) {
        auto* pedestal = actors->emplace_child<TalvaneRunePedestal>();
        pedestal->setup(TalvaneRunes::SYMBOLS[i]);
        pedestal->set_position(places[i]);
        rune_pedestals.push_back(pedestal);
    }
}

// Creates one or two lights, dark and hidden at first; _process then sets their energy and
// visibility each frame. Without a display they still exist and merely lack a texture, so code
// walking the list needs no special case.
void PrototypeWorld::build_night_lights() {
    const std::vector<Vec2> glows = TalvaneHub::GLOWS();
    struct Glow {
        Vec2 point;
        const char* tint;
        double scale;
    };
    std::vector<Glow> wanted{{furnace->position() + FORGE_GLOW_LIFT, "ff9a4a", FORGE_GLOW_SCALE}};
    if (glows.size() < NIGHT_GLOWS) {
        logging::error(fmt::format("the hub map has {} \"Lueurs\" markers where {} are needed", glows.size(),
                                   NIGHT_GLOWS));
    } else {
        wanted.push_back({glows[1], "ffd7a0", SECOND_GLOW_SCALE});
    }
    for (const Glow& glow : wanted) {
        auto* light = emplace_child<PointLight2D>("LueurNuit");
        light->set_position(glow.point);
        light->set_color(Color::hex(glow.tint));
        light->set_texture_scale(glow.scale);
        light->set_energy(0.0);
        light->set_visible(false);
        if (!headless()) light->set_texture(glow_texture());
        night_lights.push_back(light);
    }
}

void PrototypeWorld::build_crypt() {
    crypt_view = TalvaneCryptView::build(*this, *actors);
    const TalvaneHubPeople::Speaker& watcher = TalvaneHubPeople::KEEPER();
    keeper = add_npc(watcher.kind, watcher.display_name, watcher.lines,
                     TalvaneCrypt::center(TalvaneCrypt::KEEPER()));
    const Vec2 post = TalvaneCrypt::center(TalvaneCrypt::BOSS());
    crypt_boss = add_enemy("crypt_lord", post);
    // add_enemy sets only the position, so the boss's spawn point is given here, before any
    // reset_crypt can reset it.
    crypt_boss->spawn = post;
    // Comes last so that the view made above receives the starting state along with the member.
    apply_crypt(TalvaneCrypt::fresh(), false);
}

void PrototypeWorld::build_breach() {
    breach = TalvaneBreach::fresh(tree()->clock().unix_time());
    // The loop variable is a reference to the pointer, so the assignment fills the array itself.
    // The guards wait dormant at the origin until update_breach gives them a spawn point and wakes
    // them; creating them now fixes their numbers.
    for (TalvaneEnemy*& guard : breach_guards) {
        guard = add_enemy("abyssal", {});
        guard->set_dormant(true);
    }
    breach_view = emplace_child<TalvaneBreachMarker>();
    arena_view = emplace_child<TalvaneArenaView>();
    auto* walls = emplace_child<StaticBody2D>("MursArene");
    walls->set_collision_layer(1);
    walls->set_collision_mask(0);
    const Rect2 a = TalvaneBreach::ARENA;
    const double t = ARENA_WALL;
    // These walls lie wholly outside the arena and leave its full area free. For an arena from x =
    // 100 to 300, the top wall runs from 84 to 316 and so covers both corners, and the right one
    // fills 300 to 316.
    const std::array<Rect2, 4> sides{{
        {a.position.x - t, a.position.y - t, a.size.x + 2 * t, t},
        {a.position.x - t, a.end().y, a.size.x + 2 * t, t},
        {a.position.x - t, a.position.y, t, a.size.y},
        {a.end().x, a.position.y, t, a.size.y},
    }};
    for (const Rect2& side : sides) walls->add_collision_shape(Shape2D::rectangle(side.size), side.center());
}
