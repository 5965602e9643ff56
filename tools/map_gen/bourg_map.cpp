/*
 * Assembles the hub map: the ground grids are worked out first and turned into tile layers, the
 * object layers follow, and one TiledDocument makes them and wraps them up.
 */
#include "bourg_map.h"

#include "bourg_ground.h"
#include "bourg_places.h"
#include "bourg_plan.h"
#include "hub_tilesets.h"
#include "tiled_document.h"

namespace bourg_map {

Value document() {
    TiledDocument map(bourg_plan::TILES);
    map.tileset(hub_tilesets::TERRAIN_FIRST_GID, hub_tilesets::TERRAIN_FILE);
    map.tileset(hub_tilesets::RELIEF_FIRST_GID, hub_tilesets::RELIEF_FILE);
    // Built once, since the constructor works out the grids that the five calls below read.
    const BourgGround ground;
    std::vector<Value> layers;
    // The view draws the ground layers in this order.
    layers.push_back(map.group_layer("Sol", {
        map.tile_layer("Base", ground.base()),
        map.tile_layer("Herbe", ground.grass()),
        map.tile_layer("Terre", ground.dirt()),
        map.tile_layer("Paves", ground.paving()),
        map.tile_layer("Ponton", ground.pontoon()),
    }));
    layers.push_back(bourg_places::relief(map));
    layers.push_back(bourg_places::collisions(map));
    layers.push_back(bourg_places::markers(map));
    layers.push_back(bourg_places::routes(map));
    // The vector is given up here, so push a new layer before this line.
    return map.map(std::move(layers));
}

}  // namespace bourg_map
