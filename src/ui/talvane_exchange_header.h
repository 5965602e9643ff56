#pragma once

#include <string>

#include "engine/canvas/texture.h"

class Label;
class TalvanePanel;

// The header the shop and the gift panels share: an optional portrait, the
// panel's title with one line of text below it, the purse, then "Fermer".
// It rearranges the header the panel base built, so the title and "Fermer"
// stay the base's own controls.
class TalvaneExchangeHeader {
public:
    TalvaneExchangeHeader() = delete;

    static constexpr double PORTRAIT = 64.0;
    static constexpr const char* PURSE = "%d pièces";

    // Returns the purse line, empty until the panel's first refresh.
    static Label* build(TalvanePanel& panel, TextureRef portrait, std::string line);
};
