#pragma once

#include "engine/ui/style_box.h"

// A filled rectangle with an optional border and rounded corners.
class StyleBoxFlat final : public StyleBox {
public:
    Color bg_color{0.6f, 0.6f, 0.6f, 1.0f};
    Color border_color{0.8f, 0.8f, 0.8f, 1.0f};
    double border_width = 0.0;
    double corner_radius = 0.0;

    void draw(Canvas& canvas, const Rect2& rect) const override;
};
