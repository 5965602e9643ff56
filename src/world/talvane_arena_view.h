#pragma once

#include "engine/scene/node_2d.h"

// The breach arena, far from the hub: a dark violet void, a tiled floor, a
// glowing border, the breach's core while the breach is active, and the way
// out ("Sortie") always.
class TalvaneArenaView : public Node2D {
public:
    static constexpr double VOID_MARGIN = 300.0;
    static constexpr int FLOOR_COLUMNS = 20;
    static constexpr int FLOOR_ROWS = 14;
    static constexpr double TILE = 16.0;
    static constexpr double FLOOR_TILE_X = 192.0;
    static constexpr const char* TILES = "assets/licensed/sunnyside/crypt/tiles.png";
    static constexpr double PULSE_MS = 300.0;
    static constexpr double SPIN_MS = 350.0;

    TalvaneArenaView();

    // Set by the world on each breach update.
    bool active = false;

protected:
    void _process(double delta) override;
    void _draw(Canvas& canvas) override;
};
