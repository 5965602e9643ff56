#pragma once

#include "engine/canvas/canvas.h"
#include "engine/core/rect2.h"

// How a control's background is drawn: a picture or a flat shape, with the
// margins that keep the content off its edges.
class StyleBox {
public:
    virtual ~StyleBox() = default;

    virtual void draw(Canvas& canvas, const Rect2& rect) const = 0;

    // left, top, right, bottom
    double content_margin(int side) const { return _content[side]; }
    void set_content_margins(double left, double top, double right, double bottom) {
        _content[0] = left;
        _content[1] = top;
        _content[2] = right;
        _content[3] = bottom;
    }
    Vec2 minimum_size() const { return {_content[0] + _content[2], _content[1] + _content[3]}; }
    // The part of `rect` the content may use.
    Rect2 content_rect(const Rect2& rect) const {
        return {rect.position.x + _content[0], rect.position.y + _content[1],
                std::max(0.0, rect.size.x - _content[0] - _content[2]),
                std::max(0.0, rect.size.y - _content[1] - _content[3])};
    }

private:
    double _content[4] = {0, 0, 0, 0};
};
