#include "bird_painter.h"

#include "figure_layers.h"
#include "sketch.h"

namespace bird_painter {

namespace {

Color hex(const char* t) { return Color::hex(t); }

}  // namespace

void chicken(Image& frame, int foot, int step) {
    Sketch s(frame, {0, 0}, frame.size());
    const Color white = hex("f7f3ea"), shade = hex("d9d1c2"), comb = hex("d8392e"), beak = hex("eab440"),
                legs = hex("d89a30"), eye = hex("1e1a1c");
    const int bob = step % 2;
    const int peck = step == 2 ? 2 : 0;   // the head dips to the ground once a cycle
    // Legs: one steps forward while the other holds.
    const int a = step == 1 ? 1 : 0, b = step == 3 ? 1 : 0;
    s.vline(14 + a, foot - 3, foot, legs);
    s.hline(14 + a, 15 + a, foot, legs);
    s.vline(17 - b, foot - 3, foot, legs);
    s.hline(17 - b, 18 - b, foot, legs);
    const double cy = foot - 6.5 - bob;
    s.fill_ellipse(15.5, cy, 5.5, 4.2, shade);
    s.fill_ellipse(15.2, cy - 0.6, 4.8, 3.6, white);
    // Tail feathers up at the back, a wing fold on the side.
    s.fill_rect(10, static_cast<int>(cy) - 5, 2, 4, white);
    s.put(9, static_cast<int>(cy) - 5, shade);
    s.hline(13, 17, static_cast<int>(cy) + 1, shade);
    const int hx = 19, hy = static_cast<int>(cy) - 7 + peck;
    s.fill_ellipse(hx + 1.5, hy + 2.5, 2.6, 2.6, white);
    s.fill_rect(hx, hy - 1, 3, 1, comb);
    s.put(hx + 1, hy - 2, comb);
    s.fill_rect(hx + 4, hy + 2, 2, 1, beak);
    s.put(hx + 3, hy + 4, comb);
    s.put(hx + 2, hy + 1, eye);
    figure_layers::contour(frame, hex("1d372f"));
}

void duck(Image& frame, int waterline, int step) {
    Sketch s(frame, {0, 0}, frame.size());
    const Color body = hex("9a7450"), body_light = hex("b89068"), head = hex("3f8a52"), ring = hex("f4f1ea"),
                beak = hex("eab440"), tail = hex("f4f1ea"), eye = hex("1e1a1c");
    const int bob = step == 1 || step == 2 ? 1 : 0;   // rides the ripples
    const int wag = step >= 2 ? 1 : 0;
    const int y = waterline - bob;
    // Only what floats above the water: the body's top half and the neck.
    s.fill_ellipse(7.5, y, 5.5, 3.5, body);
    s.fill_ellipse(7.0, y - 1.0, 4.0, 2.0, body_light);
    for (int x = 0; x < 16; ++x) {
        for (int j = y + 1; j < 16; ++j) s.put(x, j, Color::transparent());
    }
    s.put(1 + wag, y - 2, tail);
    s.put(2, y - 1, tail);
    s.fill_rect(10, y - 4, 2, 2, ring);
    s.fill_ellipse(11.5, y - 6.0, 2.2, 2.2, head);
    s.fill_rect(13, y - 6, 2, 1, beak);
    s.put(12, y - 7, eye);
    figure_layers::contour(frame, hex("1d372f"));
}

}  // namespace bird_painter
