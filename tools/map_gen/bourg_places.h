#pragma once

#include "engine/core/json.h"
#include "tiled_document.h"

// Everything of the hub map that is not ground: its scenery pieces, the
// fence walls, the named places and groups the world reads, and the
// villagers' walking routes. Each function makes one layer.
namespace bourg_places {

Value relief(TiledDocument& map);
Value collisions(TiledDocument& map);
Value markers(TiledDocument& map);
Value routes(TiledDocument& map);

}  // namespace bourg_places
