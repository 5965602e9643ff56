#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/scene/node_2d.h"

// The symbol painted above a rune pedestal, about 10 px across in thin
// lines, centred on this node: "sun" a disc with eight rays, "moon" a
// crescent of two arcs, "star" a five-pointed outline from its top point,
// "wave" two wavy lines. A halo lies behind it while it shines.
class RuneSymbol : public Node2D {
public:
    static constexpr double LINE = 1.0;
    static constexpr double HALO_RADIUS = 7.5;
    static constexpr float HALO_ALPHA = 0.22f;

    RuneSymbol() : Node2D("Symbole") {}

    // What to paint next; redraws.
    void show(std::string symbol, Color color, bool shining);

    const std::string& symbol() const { return _symbol; }
    Color color() const { return _color; }
    bool shining() const { return _shining; }

protected:
    void _draw(Canvas& canvas) override;

private:
    std::string _symbol = "sun";
    Color _color;
    bool _shining = false;
};
