#pragma once

#include "engine/core/color.h"

// The land and shore colours that the hub ground and the islands share, taken
// from the map view's grass and sea so the painted tiles match its picture.
namespace land_palette {

inline const Color SEA_LIGHT = Color::hex("5bb4e6");
inline const Color FOAM = Color::hex("eef9ff");
inline const Color GRASS = Color::hex("8fc35f");
inline const Color GRASS_LIGHT = Color::hex("a4d672");
inline const Color GRASS_DARK = Color::hex("7cb24f");
inline const Color GRASS_EDGE = Color::hex("6c9f44");
inline const Color GRASS_LIP = Color::hex("5f8f3b");
inline const Color GRASS_LIP_DARK = Color::hex("46702f");
inline const Color SAND = Color::hex("ead59c");
inline const Color SAND_DARK = Color::hex("d8bf83");
inline const Color SAND_WET = Color::hex("c9ae74");

}  // namespace land_palette
