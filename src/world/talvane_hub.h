#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/rect2.h"
#include "engine/core/vec2.h"
#include "world/talvane_hub_layout.h"

class Image;
class Node;
class Node2D;
class Sprite2D;
class StaticBody2D;
class YSort;

// A hub tree as the world lists it: its sprite name and the marker's point.
struct HubTree {
    std::string sprite;
    Vec2 point;
};

// What build() puts into the world, for the world node to keep.
struct HubNodes {
    Sprite2D* ground = nullptr;
    YSort* relief = nullptr;
    StaticBody2D* collisions = nullptr;
};

// The hub village: its named places, its water, its small picture for the map
// view, and the nodes that put its ground, scenery and walls into the world.
// Every place is read from the hub map's markers, with the value below when
// the map does not name it (a warning says so); peers that lack a marker all
// use the same fallback.
class TalvaneHub {
public:
    TalvaneHub() = delete;

    static constexpr Vec2i SIZE = TalvaneHubLayout::SIZE;
    static constexpr Rect2 BOUNDS{0, 0, SIZE.x, SIZE.y};
    // The map view's picture is the hub at this fraction of its size.
    static constexpr int MINIMAP_SCALE = 4;
    static constexpr const char* SEA = "2f87c8";
    static constexpr const char* TERRAIN = "assets/licensed/sunnyside/tiles/terrain.png";
    // Ground layers the picture shows, bottom first.
    static constexpr const char* MINIMAP_LAYERS[] = {"Base", "Herbe", "Terre", "Paves", "Ponton"};
    // Depth of the ground: above the sea (-3), below plot visuals (-1) and actors (0).
    static constexpr int GROUND_Z = -2;
    static constexpr double TREE_FPS = 8.0;

    // Where players arrive and wake after a defeat.
    static Vec2 RESPAWN();     // "Arrivee"
    static Vec2 SIGN();        // "Panneau"
    static Vec2 MARKET();      // "Marche"
    static Vec2 SAWMILL();     // "Scierie"
    static Vec2 FURNACE();     // "Fonderie"
    static Vec2 KITCHEN();     // "Cuisine"
    static Vec2 APOTHECARY();  // "Apothicaire"
    static Vec2 LIORA();
    static Vec2 BERTIN();
    static Vec2 ALDER();
    // Ore veins ("Filons") and night glows ("Lueurs"), in map order.
    static std::vector<Vec2> ORES();
    static std::vector<Vec2> GLOWS();

    // Hub water: false anywhere outside BOUNDS, whatever the map holds there.
    static bool is_water(Vec2 point);
    // The nearest wet point of the 8 px lattice around `point` within `reach`
    // px (ties: the upper row, then the left), or Vec2::no_point().
    static Vec2 nearest_water(Vec2 point, double reach);

    // The hub at a quarter of its size: sea, ground tiles, relief pictures.
    // Made once and kept; null while the terrain atlas cannot be read (and
    // then tried again on the next call).
    static std::shared_ptr<const Image> minimap();
    // Forgets the picture and the loaded sprites (tests that change the
    // mounted game data).
    static void clear_cache();

    // Puts the ground ("SolHub") and the walls ("CollisionsHub") under
    // `world`, and the y-sorted relief under `actors`. Nothing is added, and
    // nothing returned, when the hub map lacks its ground, relief or
    // collision elements.
    static std::optional<HubNodes> build(Node& world, Node& actors);

    static Vec2 tree_base(const HubTree& entry);
    // A swaying, non-harvestable tree (a still picture for one-frame sprites)
    // added to `actors` with its trunk's foot on the entry's point.
    static Node2D* tree_decor(Node& actors, const HubTree& entry);
};
