#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "combat/talvane_enemy.h"
#include "commerce/board_state.h"
#include "engine/core/rect2.h"
#include "engine/core/vec2.h"
#include "engine/scene/node_2d.h"
#include "world/breach_state.h"
#include "world/crypt_state.h"
#include "world/minimap_world.h"
#include "world/talvane_hub_layout.h"
#include "world/wild_state.h"

class PointLight2D;
class PrototypeResource;
class Sprite2D;
class StaticBody2D;
class TalvaneArenaView;
class TalvaneBreachMarker;
class TalvaneColorGrade;
class TalvaneCritter;
class TalvaneCryptView;
class TalvaneDayCycle;
class TalvaneHousing;
class TalvaneNpc;
class TalvaneRunePedestal;
class TalvaneSeaView;
class TalvaneWeather;
class YSort;

// The world node: it assembles the whole playable world when it enters the
// tree, in one fixed order, and then holds what the game shares about it.
//
// The order is a contract between peers: the index of a resource node in
// `resources` and of an enemy in `enemies` is its network number on every
// peer, so every peer builds the same world from the same maps and tables
// and nothing is added or removed afterwards. A run without a display
// (the dedicated server, tests) builds the same world, collision included,
// and only skips what is seen: the colour grade and the island pictures.
class PrototypeWorld : public Node2D, public MinimapWorld {
public:
    static constexpr int WORLD_LEFT = 0;
    static constexpr int WORLD_TOP = 0;
    static constexpr int WORLD_WIDTH = TalvaneHubLayout::SIZE.x;
    static constexpr int WORLD_HEIGHT = TalvaneHubLayout::SIZE.y;
    static constexpr int WORLD_RIGHT = WORLD_WIDTH;
    static constexpr int WORLD_BOTTOM = WORLD_HEIGHT;
    static constexpr Rect2 BOUNDS{0, 0, WORLD_WIDTH, WORLD_HEIGHT};

    static constexpr int SEA_Z = -3;
    static constexpr int GROUND_Z = -2;
    static constexpr int OVERLAY_Z = -1;
    static constexpr Vec2 MARKET_OFFSET{0, 14};
    static constexpr Vec2 PIER_OFFSET{-16, -54};
    static constexpr Vec2 LANDED_BOAT_OFFSET{20, -40};
    static constexpr const char* PIER = "assets/licensed/sunnyside/tiles/pier.png";
    static constexpr const char* LANDED_BOAT =
        "assets/licensed/sunnyside/hub/objects/spr_deco_coracle_land.png";
    // Seconds between breach updates: the first frame at or after it.
    static constexpr double BREACH_INTERVAL = 0.25;
    static constexpr int NO_CYCLE = -2;
    // The hub's invisible walls: thickness, and the overlap past each corner.
    static constexpr double WALL = 24.0;
    static constexpr double WALL_OUTSIDE = 16.0;
    static constexpr double ARENA_WALL = 16.0;
    // Safe places: the hub is shrunk by this, solids grown by that, and no
    // closer than this to a resource node.
    static constexpr double SPAWN_EDGE = 8.0;
    static constexpr double SPAWN_SOLID_MARGIN = 4.0;
    static constexpr double SPAWN_NODE_CLEARANCE = 19.0;
    static constexpr int ENEMY_COUNT = 20;
    static constexpr int CRYPT_LORD_ID = 16;

    PrototypeWorld();
    ~PrototypeWorld() override;

    // --- what the build made (read by the controller, handlers, session) ---
    YSort* actors = nullptr;
    std::vector<PrototypeResource*> resources;
    std::vector<TalvaneEnemy*> enemies;
    TalvaneHousing* housing = nullptr;
    TalvaneDayCycle* day_cycle = nullptr;
    TalvaneWeather* weather = nullptr;
    // None in a run without a display.
    TalvaneColorGrade* color_grade = nullptr;
    BoardState board;
    CryptState crypt;
    BreachState breach;
    TalvaneEnemy* crypt_boss = nullptr;
    // Liora, Bertin, Maître Alder, the residents, the walkers, the keeper.
    std::vector<TalvaneNpc*> npcs;
    std::vector<TalvaneCritter*> critters;
    std::vector<TalvaneCritter*> cows;
    Sprite2D* nest = nullptr;
    std::vector<TalvaneRunePedestal*> rune_pedestals;
    Vec2 market_point;

    // --- the world's own upkeep ---------------------------------------------
    TalvaneCryptView* crypt_view = nullptr;
    TalvaneNpc* keeper = nullptr;
    std::array<TalvaneEnemy*, 3> breach_guards{};
    TalvaneBreachMarker* breach_view = nullptr;
    TalvaneArenaView* arena_view = nullptr;
    int64_t breach_shown_cycle = NO_CYCLE;
    double breach_clock = 0.0;
    std::vector<PointLight2D*> night_lights;
    PrototypeResource* furnace = nullptr;
    TalvaneSeaView* sea = nullptr;
    // By island slot, 0 to 19.
    std::vector<Sprite2D*> island_sprites;
    std::vector<StaticBody2D*> island_bodies;
    struct DockSprite {
        Sprite2D* sprite = nullptr;
        Vec2 offset;
    };
    std::vector<std::vector<DockSprite>> dock_sprites;
    struct WildContent {
        std::vector<PrototypeResource*> trees;
        std::vector<PrototypeResource*> ores;
        PrototypeResource* chest = nullptr;
        std::vector<TalvaneEnemy*> guards;
    };
    std::array<WildContent, WildState::ISLANDS> wild_content;

    // The wild-island rotation. Its seeds are the one list the island rules
    // read too: only the operations below change it, and each publishes it
    // to TalvaneIsland at once, so an island's shape, cell and dock never
    // lag behind its contents.
    const WildState& wild() const { return _wild; }

    // --- what the map view reads (MinimapWorld) ---------------------------------
    std::vector<Resource> map_resources() const override;
    std::vector<Vec2> living_enemies() const override;
    std::vector<Vec2> villagers() const override;
    BreachState map_breach() const override { return breach; }
    CryptState map_crypt() const override { return crypt; }
    std::optional<Vec2> crypt_guardian() const override;

    // --- state upkeep ---------------------------------------------------------
    void update_breach(double unix);
    int breach_guards_alive() const;
    // A state the crypt rules refuse is ignored.
    void apply_crypt(const CryptState& state, bool claimed = false);
    void reset_crypt();
    // Ignored unless "seeds" is a list of four whole seeds; the islands whose
    // seed changed are reshaped and their contents put on their new layout.
    void apply_wild(const Value& state);
    // The wild index renewed in this epoch, or -1.
    int advance_wild(double unix, std::span<const int> busy);
    void reseed_wild(int index, int64_t seed);
    std::vector<TalvaneEnemy::Hit> step_enemies(double delta,
                                                const std::vector<TalvaneEnemy::Target>& targets);

    // --- safe places -----------------------------------------------------------
    Vec2 safe_spawn(Vec2 point) const;
    struct Placement {
        Vec2 position;
        int level = 0;
        int slot = -1;
        bool operator==(const Placement&) const = default;
    };
    Placement safe_elevation(Vec2 point, int level, int slot) const;
    // Whether the housing view refuses feet at the point on that floor of
    // that house.
    bool blocked(Vec2 point, int level, int slot) const;
    // Grass or bridge in the island's current grid (outside it: sea).
    static bool on_island_ground(int slot, Vec2 point);

    // Reshapes one island from its current grid: its ground and docks move to
    // its cell, its coast body gets one rectangle per solid run, and (with a
    // display) its picture is drawn again. Nothing before the islands exist.
    void shape_island(int slot);

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    bool headless() const;
    PrototypeResource* add_resource(int kind, Vec2 point, const std::string& hub_tree = {});
    TalvaneEnemy* add_enemy(std::string_view kind, Vec2 point);
    void build_hub_walls();
    void build_housing();
    void build_hub_people();
    void build_farm_and_animals();
    void build_villagers();
    TalvaneNpc* add_npc(const std::string& kind, const std::string& name, std::vector<std::string> lines,
                        Vec2 point);
    void build_resources();
    void build_pedestals();
    void build_islands();
    void build_wild_contents();
    void build_crypt();
    void build_breach();
    void build_night_lights();
    void place_wild(int index);
    void publish_wild();

    WildState _wild;
    bool _built = false;
};
