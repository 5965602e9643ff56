#pragma once

#include "engine/ui/control.h"

// A plain colour over the whole rect: the veils that dim the game behind a
// panel and catch the pointer.
class ColorRect : public Control {
public:
    explicit ColorRect(std::string name = "ColorRect", Color color = Color::white())
        : Control(std::move(name)), _color(color) {}

    Color color() const { return _color; }
    void set_color(Color color) {
        _color = color;
        queue_redraw();
    }

protected:
    void _engine_draw(Canvas& canvas) override { canvas.draw_rect({{}, size()}, _color); }

private:
    Color _color;
};
