/*
 * Paints one walking frame of a cow, sheep or pig from a table of colours and proportions. The
 * body's centre is worked out upwards from the hoof row, and the legs, tail and head are placed
 * from that centre. Painting runs from back to front, since later shapes cover earlier ones, and
 * the contour closes the frame.
 */
#include "quadruped_painter.h"

#include "figure_layers.h"
#include "sketch.h"

namespace quadruped_painter {

namespace {

Color hex(const char* t) { return Color::hex(t); }

// Filled by position in look(), so the order of the fields is part of the contract: swapping two
// colours here would recolour the animals without an error.
struct Look {
    Color body, body_shade, patch, leg, leg_far, hoof, head, snout, ear, horn;
    double rx, ry;    // body half-sizes
    int leg_height;
};

Look look(Kind kind) {
    switch (kind) {
        case Kind::COW:
            return {hex("f3f0e8"), hex("d4cfc4"), hex("3b3538"), hex("e8e4da"), hex("c8c2b6"), hex("4a3a34"),
                    hex("f3f0e8"), hex("eaa8a0"), hex("3b3538"), hex("e9dcbc"), 9.5, 5.2, 4};
        case Kind::SHEEP:
            return {hex("f6f3ec"), hex("d8d2c6"), hex("ffffff"), hex("4a4048"), hex("3a3238"), hex("2e282c"),
                    hex("4a4048"), hex("5e5460"), hex("3a3238"), hex("4a4048"), 8.5, 5.5, 3};
        case Kind::PIG:
            return {hex("f2aab2"), hex("d88a94"), hex("e898a2"), hex("e89aa4"), hex("c8808a"), hex("8a5a5e"),
                    hex("f2aab2"), hex("e88a9a"), hex("d88a94"), hex("f2aab2"), 8.0, 5.0, 3};
    }
    // Reached only by a value outside the three kinds; the sizes are then zero.
    return {};
}

// The leg spans rows `top` to `foot - lift`, and the hoof repaints the lowest of them. Lifting
// therefore shortens the leg from below and leaves its upper end in place.
void leg(Sketch& s, int x, int top, int foot, int lift, Color c, Color hoof) {
    s.fill_rect(x, top, 2, foot - top + 1 - lift, c);
    s.fill_rect(x, foot - lift, 2, 1, hoof);
}

}  // namespace

void paint(Image& frame, Kind kind, int foot, int step) {
    const Look k = look(kind);
    Sketch s(frame, {0, 0}, frame.size());
    const int bob = step % 2;                        // up on the passing frames
    const int swing = step == 0 ? 1 : step == 2 ? -1 : 0;
    // Rows grow downwards, so subtracting bob raises the body. For the pig on row 24, cy is 24 - 3
    // - 5 + 1 = 17 at step 0 and 16 at step 1, which puts `top` at 21 and then 20.
    const double cy = foot - k.leg_height - k.ry + 1 - bob;
    const double cx = 15.0;
    const int top = static_cast<int>(cy + k.ry) - 1;

    // Far legs first, darker; near legs over the body's underside.
    leg(s, 9 - swing, top, foot, step == 3 ? 1 : 0, k.leg_far, k.hoof);
    // The far front leg shares its swing and lift with the near back leg, and the far back leg
    // with the near front one; that makes the diagonal pairs.
    leg(s, 19 + swing, top, foot, step == 1 ? 1 : 0, k.leg_far, k.hoof);

    if (kind == Kind::SHEEP) {
        // A cloud of wool: overlapping puffs, lit from above.
        const double puffs[][3] = {{-6, 0, 3.2}, {-3, -2.5, 3.4}, {1, -3, 3.4}, {5, -2, 3.2}, {6, 1, 3.0},
                                   {2, 1.5, 3.6}, {-3, 1.5, 3.6}};
        // All the shaded puffs come before the first light one. In a single loop, the shade of a
        // later puff would cover the light of its neighbour.
        for (const auto& p : puffs) s.fill_ellipse(cx + p[0], cy + p[1], p[2], p[2], k.body_shade);
        for (const auto& p : puffs) s.fill_ellipse(cx + p[0], cy + p[1] - 0.8, p[2] - 0.9, p[2] - 0.9, k.body);
    } else {
        s.fill_ellipse(cx, cy, k.rx, k.ry, k.body_shade);
        s.fill_ellipse(cx - 0.5, cy - 0.8, k.rx - 0.8, k.ry - 1.0, k.body);
    }
    if (kind == Kind::COW) {
        s.fill_ellipse(cx - 3, cy - 1.5, 2.6, 2.0, k.patch);
        s.fill_ellipse(cx + 3.5, cy + 1, 2.0, 1.6, k.patch);
    }

    leg(s, 11 + swing, top + 1, foot, step == 1 ? 1 : 0, k.leg, k.hoof);
    leg(s, 21 - swing, top + 1, foot, step == 3 ? 1 : 0, k.leg, k.hoof);

    // Tail at the back, swishing with the steps.
    const Vec2 rump{cx - k.rx + 0.5, cy - 1};
    if (kind == Kind::PIG) {
        // Adding bob cancels the rise already in cy, so the curl stays on the same rows while the
        // body moves.
        s.put(static_cast<int>(rump.x) - 1, static_cast<int>(rump.y) - 1 + bob, k.body_shade);
        s.put(static_cast<int>(rump.x) - 2, static_cast<int>(rump.y) - 2 + bob, k.body_shade);
        s.put(static_cast<int>(rump.x) - 1, static_cast<int>(rump.y) - 3 + bob, k.body_shade);
    } else {
        figure_layers::stroke(frame, rump, rump + Vec2{-1.5 - swing * 0.5, 4.5}, 0.5,
                              kind == Kind::COW ? k.leg_far : k.body_shade);
        if (kind == Kind::COW) s.put(static_cast<int>(rump.x - 2 - swing * 0.5), static_cast<int>(rump.y + 5), k.patch);
    }

    // Head forward and a little up, nodding on the passing frames.
    const int hx = static_cast<int>(cx + k.rx) - 2;
    // The same cancelling holds the head still as the body lifts: for the pig, 17 - 5 + 0 and 16 -
    // 5 + 1 both give 12.
    const int hy = static_cast<int>(cy) - 5 + bob;
    if (kind == Kind::COW) {
        // Horn and ear go in before the head, which then overlaps their inner ends.
        s.fill_rect(hx + 4, hy - 1, 1, 2, k.horn);
        s.fill_rect(hx, hy + 1, 2, 2, k.ear);
    }
    s.fill_ellipse(hx + 4.5, hy + 3.5, 3.5, 3.5, k.head);
    s.fill_rect(hx + 2, hy + 1, 1, 1, kind == Kind::SHEEP ? k.body : k.ear);
    if (kind == Kind::SHEEP) s.fill_ellipse(hx + 3, hy + 1.5, 2.4, 1.8, k.body);  // a woolly cap
    if (kind == Kind::PIG) {
        s.fill_rect(hx + 2, hy, 2, 2, k.ear);
        s.fill_rect(hx + 7, hy + 3, 2, 3, k.snout);
        s.put(hx + 8, hy + 4, hex("9a5a64"));
    } else {
        s.fill_rect(hx + 6, hy + 4, 3, 3, k.snout);
        s.put(hx + 8, hy + 5, kind == Kind::COW ? hex("b87a74") : hex("2e282c"));
    }
    s.put(hx + 5, hy + 2, hex("1e1a1c"));
    // Must stay last, as it outlines whatever is opaque by now; a part painted later would get no
    // outline.
    figure_layers::contour(frame, Color::hex("1d372f"));
}

}  // namespace quadruped_painter
