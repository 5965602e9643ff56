/*
 * Draws one picture into a rectangle, either as a single stretch or cut into a three by three
 * grid. The canvas filter is shared state, so it is read first and put back after the last patch.
 */
#include "engine/ui/style_box_texture.h"

#include <algorithm>

void StyleBoxTexture::draw(Canvas& canvas, const Rect2& rect) const {
    if (!texture || texture->width <= 0 || texture->height <= 0 || !rect.has_area()) return;
    const bool was_nearest = canvas.texture_nearest();
    if (nearest) canvas.set_texture_nearest(true);
    const double tw = texture->width, th = texture->height;
    // A margin never takes more than half the picture or half the box.
    const double m = std::clamp(margin, 0.0, std::min(tw, th) / 2.0);
    if (m <= 0.0) {
        canvas.draw_texture_rect_region(texture, rect, {0, 0, tw, th}, modulate);
    } else {
        // The drawn corners shrink when the box is small: m = 12 in a 100 by 16 box gives dm =
        // min(12, 50, 8) = 8, so opposite corners meet but never overlap.
        const double dm = std::min({m, rect.size.x / 2.0, rect.size.y / 2.0});
        const double sx[4] = {0, m, tw - m, tw};
        const double sy[4] = {0, m, th - m, th};
        const double dx[4] = {rect.position.x, rect.position.x + dm, rect.end().x - dm, rect.end().x};
        const double dy[4] = {rect.position.y, rect.position.y + dm, rect.end().y - dm, rect.end().y};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const Rect2 dest{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
                const Rect2 src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
                // With m at half the picture the middle column or row is empty and gets skipped.
                if (dest.has_area() && src.has_area()) canvas.draw_texture_rect_region(texture, dest, src, modulate);
            }
        }
    }
    canvas.set_texture_nearest(was_nearest);
}
