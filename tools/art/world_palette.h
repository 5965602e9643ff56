#pragma once

#include "engine/core/color.h"

// The colours of the village's things: timber, stone, leaves, metal, fire and
// the interface's own inks, kept in one place so every object, house and icon
// is painted from the same box and they sit together on the same ground.
namespace world_palette {

// A warm near-black contour: the interface's dark green outline would look
// cold around timber and stone.
inline const Color OUTLINE = Color::hex("2b1e18");

inline const Color WOOD = Color::hex("9c6a3e");
inline const Color WOOD_LIGHT = Color::hex("c28d55");
inline const Color WOOD_DARK = Color::hex("6b4428");
inline const Color WOOD_DEEP = Color::hex("4a2e1c");

inline const Color STONE = Color::hex("9c9a92");
inline const Color STONE_LIGHT = Color::hex("c4c2b8");
inline const Color STONE_DARK = Color::hex("6c6a66");
inline const Color STONE_DEEP = Color::hex("48474a");

inline const Color LEAF = Color::hex("5c9c3c");
inline const Color LEAF_LIGHT = Color::hex("83c055");
inline const Color LEAF_DARK = Color::hex("3d7131");
inline const Color PINE = Color::hex("3f7d4c");
inline const Color PINE_LIGHT = Color::hex("5a9e5e");
inline const Color PINE_DARK = Color::hex("295638");
inline const Color STRAW = Color::hex("e0c06a");
inline const Color STRAW_DARK = Color::hex("b8933f");

inline const Color IRON = Color::hex("b7bcc4");
inline const Color IRON_DARK = Color::hex("6f7580");
inline const Color RUST = Color::hex("c4734a");
inline const Color GOLD = Color::hex("eed19a");
inline const Color GOLD_MID = Color::hex("e0b04a");
inline const Color GOLD_DARK = Color::hex("a87a2a");
inline const Color COAL = Color::hex("34333a");

inline const Color FIRE_RED = Color::hex("d9502b");
inline const Color FIRE = Color::hex("f79a35");
inline const Color FIRE_HOT = Color::hex("ffe07a");

inline const Color WATER = Color::hex("2f87c8");
inline const Color WATER_LIGHT = Color::hex("5bb4e6");
inline const Color WATER_DEEP = Color::hex("236ca6");

inline const Color CLOTH_RED = Color::hex("b8473a");
inline const Color CLOTH_CREAM = Color::hex("efe3c4");
inline const Color PLASTER = Color::hex("eadfc6");
inline const Color SOIL = Color::hex("7a5234");
inline const Color SOIL_DARK = Color::hex("5a3a24");
inline const Color SOIL_LIGHT = Color::hex("946642");

// The interface's inks.
inline const Color INK = Color::hex("ecedd9");
inline const Color INK_GOLD = Color::hex("eed19a");
inline const Color INK_MUTED = Color::hex("a9c4b0");
inline const Color INK_OUTLINE = Color::hex("1d372f");
inline const Color BUTTON_INK = Color::hex("3a2a1a");

}  // namespace world_palette
