#pragma once

#include "engine/core/json.h"

// The layout every island shares: where the house plot and the dock lie, and
// the furniture a new island starts with.
namespace ile_modele_map {

Value document();

}  // namespace ile_modele_map
