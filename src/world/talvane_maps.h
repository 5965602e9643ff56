#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rect2.h"
#include "engine/core/vec2.h"
#include "world/map_records.h"
#include "world/talvane_island_gen.h"

// The one reader of the game's hand-made maps (Tiled files, written as
// game/scenes/maps/README.md explains). Each map is read once, on its first
// request, and kept in the world context; every place of the world is asked
// for here by name.
//
// References handed out stay valid until the world context is reset.
//
// A required map that cannot be read logs an error, reads as empty and sets
// load_error(): the program checks it at start-up and refuses to run, since
// a world without its solids would let players walk through walls.
class TalvaneMaps {
public:
    TalvaneMaps() = delete;

    // Map paths in the game data, without the file extension.
    static constexpr const char* BOURG = "scenes/maps/bourg";
    static constexpr const char* ISLAND = "scenes/maps/ile_modele";
    static constexpr const char* CRYPT = "scenes/maps/crypte";
    // Optional ground of one player island slot, 00 to 15.
    static constexpr const char* ISLAND_SCENES = "scenes/maps/iles/ile_%02d";
    static constexpr int ISLAND_SCENE_COUNT = 16;
    static constexpr const char* EXTENSION = ".tmj";

    // The model island's places when its map does not name them.
    static constexpr Vec2 PLOT_FALLBACK{96, 80};
    static constexpr Vec2 DOCK_FALLBACK{224, 40};
    // Ambient animal kinds; an "Animaux" marker of another kind is a bird.
    static constexpr std::array<const char*, 5> ANIMAL_KINDS{"duck", "bird", "cow", "sheep", "pig"};
    static constexpr const char* DEFAULT_ANIMAL = "bird";
    static constexpr const char* DEFAULT_TREE = "spr_deco_tree_01";

    static const HubMap& hub();
    static const IslandMap& island();
    static const CryptMap& crypt();

    // Reads the three required maps now; the error of the first that cannot
    // be read, or the empty text.
    static std::string load();
    static const std::string& load_error();

    // The hub point of that name, else `fallback` (with a warning, once).
    static Vec2 point(std::string_view name, Vec2 fallback = Vec2{});
    // The hub group's markers in map order; empty when the map has no such group.
    static const MapGroup& group(std::string_view name);
    static std::vector<Vec2> positions(std::string_view name);
    // The hub route's points; empty when the map has no such route.
    static const std::vector<Vec2>& route(std::string_view name);
    static const std::vector<Rect2>& hub_solids();
    // Whether the hub's ground marks the quarter of its 16 px tile under the
    // point as water. Points off the hub are not checked against its bounds.
    static bool water_at(Vec2 point);

    // The map file of an island slot; empty outside 0 to 15.
    static std::string island_scene(int slot);
    // The slot's island class grid from the "Classes" layer of its island
    // map: the tile's "classe" where it is 0, 2 or 3, else 0 (sea). Nothing
    // when the slot has no such map or layer.
    static const std::optional<IslandGrid>& island_classes(int slot);
};
