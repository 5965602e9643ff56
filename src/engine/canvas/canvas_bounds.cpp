/*
 * Estimates the area a canvas's commands can cover, without drawing them. Each command becomes one
 * or more local boxes, widened for line width and a small margin, and Box takes in their corners
 * after the command's transform. The result is the upright rectangle round all those corners, or
 * nothing if no corner was added.
 */
#include "engine/canvas/canvas_bounds.h"

#include <algorithm>
#include <cmath>

namespace {

// Grows round the corners of local boxes placed by each command's transform.
class Box {
public:
    void add(const Transform2D& t, const Rect2& local) {
        const Vec2 corners[] = {local.position, {local.end().x, local.position.y}, local.end(),
                                {local.position.x, local.end().y}};
        // All four corners are needed: under a rotation any of them can become the leftmost or the
        // lowest.
        for (Vec2 c : corners) add_point(t.xform(c));
    }
    std::optional<Rect2> rect() const {
        if (!_any) return std::nullopt;
        return Rect2{_min, _max - _min};
    }

private:
    void add_point(Vec2 p) {
        // One NaN or infinite coordinate would spoil the minimum and maximum for the whole canvas,
        // so such a point is left out.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        _min = _any ? Vec2{std::min(_min.x, p.x), std::min(_min.y, p.y)} : p;
        _max = _any ? Vec2{std::max(_max.x, p.x), std::max(_max.y, p.y)} : p;
        _any = true;
    }
    Vec2 _min, _max;
    bool _any = false;
};

// Callers pass a reach of at least 1, so the box never has a negative size.
Rect2 around(Vec2 centre, double reach) { return {centre.x - reach, centre.y - reach, 2 * reach, 2 * reach}; }

Rect2 text_box(const DrawCommand& c, const std::string& text) {
    size_t longest = 0, current = 0, lines = 1;
    for (unsigned char byte : text) {
        if (byte == '\n') {
            ++lines;
            current = 0;
        } else if ((byte & 0xC0) != 0x80) {  // a character starts here
            // UTF-8 continuation bytes don't get here, so a two-byte letter counts once.
            longest = std::max(longest, ++current);
        }
    }
    double width = static_cast<double>(longest) * c.font_size;
    if (c.max_width > 0.0) width = std::min(width, c.max_width);
    const double reach = c.width > 0.0 ? c.width : 0.0;  // the outline
    // A line is taken as 1.5 font sizes high, with half a line to spare below. One line at size 20
    // starts 30 above the baseline and is 45 high, so it ends 15 below it, before the final grow.
    const double height = (static_cast<double>(lines) + 0.5) * c.font_size * 1.5;
    return Rect2{c.point.x, c.point.y - c.font_size * 1.5, width, height}.grow(reach + 1.0);
}

}  // namespace

std::optional<Rect2> drawn_bounds(const Canvas& canvas) {
    Box box;
    const std::vector<Vec2>& points = canvas.points();
    for (const DrawCommand& c : canvas.commands()) {
        // Half of a stroke lies outside its shape, plus 1 for the margin: width 4 gives 3.
        const double half_width = std::abs(c.width) / 2.0 + 1.0;
        switch (c.kind) {
            case DrawKind::rect:
            case DrawKind::texture_rect:
                box.add(c.transform, c.rect);
                break;
            case DrawKind::rect_outline:
                box.add(c.transform, c.rect.grow(half_width));
                break;
            case DrawKind::circle:
                box.add(c.transform, around(c.point, std::abs(c.radius) + 1.0));
                break;
            case DrawKind::arc:
                box.add(c.transform, around(c.point, std::abs(c.radius) + half_width));
                break;
            case DrawKind::polyline:
            case DrawKind::polygon: {
                // A sharp turn's mitre reaches up to four half widths out.
                const double reach = std::abs(c.width) * 2.0 + 1.0;
                // Stops at the end of the pool whatever the command says. The count covers the
                // points alone, so a textured polygon's UVs stay out of the box.
                const size_t end = std::min(points.size(), static_cast<size_t>(c.first_point) + c.point_count);
                for (size_t i = c.first_point; i < end; ++i) box.add(c.transform, around(points[i], reach));
                break;
            }
            case DrawKind::text:
                if (c.text >= 0 && static_cast<size_t>(c.text) < canvas.texts().size())
                    box.add(c.transform, text_box(c, canvas.texts()[static_cast<size_t>(c.text)]));
                break;
        }
    }
    return box.rect();
}
