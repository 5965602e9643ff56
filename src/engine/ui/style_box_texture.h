#pragma once

#include "engine/canvas/texture.h"
#include "engine/ui/style_box.h"

// A nine-patch picture: corners of `margin` texture pixels keep their size,
// edges stretch along their length, the middle stretches both ways. A
// margin of 0 stretches the whole picture (the rings). A missing picture
// draws nothing.
class StyleBoxTexture final : public StyleBox {
public:
    TextureRef texture;
    double margin = 0.0;
    Color modulate = Color::white();
    bool nearest = false;

    void draw(Canvas& canvas, const Rect2& rect) const override;
};
