#pragma once

#include "engine/core/color.h"

// Colours of people, monsters and animals. The contour is the interface's
// dark outline, so figures sit in the same world as the panels; clothes and
// skins are mid-tones that stand out from the grass ("8fc35f") and still show
// a tint or a white flash.
namespace figure_palette {

inline const Color CONTOUR = Color::hex("1d372f");

inline const Color SKIN = Color::hex("f1c29a");
inline const Color SKIN_SHADE = Color::hex("d39a72");
inline const Color BLUSH = Color::hex("e8998a");
inline const Color EYE = Color::hex("2a2226");

inline const Color TUNIC = Color::hex("4a7cc0");
inline const Color TUNIC_LIGHT = Color::hex("6d9fdd");
inline const Color TUNIC_DARK = Color::hex("355a96");
inline const Color TROUSERS = Color::hex("6e4c33");
inline const Color TROUSERS_DARK = Color::hex("533824");
inline const Color SHOES = Color::hex("3b2b22");
inline const Color BELT = Color::hex("8a5a2e");
inline const Color BUCKLE = Color::hex("eed19a");

inline const Color WOOD = Color::hex("9a6a3a");
inline const Color WOOD_DARK = Color::hex("6e4526");
inline const Color STEEL = Color::hex("aab4bf");
inline const Color STEEL_LIGHT = Color::hex("e6ecf1");
inline const Color STEEL_DARK = Color::hex("6c7682");
inline const Color GOLD = Color::hex("e0b040");
inline const Color GOLD_LIGHT = Color::hex("f6dc84");
inline const Color GOLD_DARK = Color::hex("a67a24");
inline const Color CAN = Color::hex("5f9fae");
inline const Color CAN_LIGHT = Color::hex("8cc6d2");
inline const Color CAN_DARK = Color::hex("3f717e");
inline const Color WATER = Color::hex("4aa6e0");
inline const Color WATER_LIGHT = Color::hex("c8ecff");
inline const Color FISH = Color::hex("9cc0d4");
inline const Color FISH_LIGHT = Color::hex("d8ecf4");
inline const Color FISH_DARK = Color::hex("5f8aa4");

// Hair colours, each a ramp of light, base and dark.
struct Ramp {
    Color light;
    Color base;
    Color dark;
};
inline const Ramp HAIR_BRUN{Color::hex("a56c40"), Color::hex("7a4a2a"), Color::hex("553119")};
inline const Ramp HAIR_BLOND{Color::hex("f7df8a"), Color::hex("e3bd55"), Color::hex("b98f34")};
inline const Ramp HAIR_NOIR{Color::hex("57505e"), Color::hex("35303b"), Color::hex("1f1b24")};
inline const Ramp HAIR_ROUX{Color::hex("ea8a4e"), Color::hex("c9582c"), Color::hex("943a1b")};
inline const Ramp HAIR_ROSE{Color::hex("f5a9c8"), Color::hex("e07aa8"), Color::hex("b05482")};

}  // namespace figure_palette
