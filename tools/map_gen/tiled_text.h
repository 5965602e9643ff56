#pragma once

#include <string>

#include "engine/core/json.h"

// Writes a Tiled JSON document so that a person can read it and a diff shows
// what changed: small objects (a marker, a point, a property) on one line,
// larger ones opened up, and a tile layer's data one map row per line.
namespace tiled_text {

std::string dump(const Value& document);

}  // namespace tiled_text
