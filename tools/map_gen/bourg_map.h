#pragma once

#include "engine/core/json.h"

// The hub village map, from its plan (bourg_plan.h), its ground
// (BourgGround) and its places (bourg_places).
namespace bourg_map {

Value document();

}  // namespace bourg_map
