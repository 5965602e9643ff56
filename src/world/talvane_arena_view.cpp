/*
 * Paints the breach arena anew each frame, from the void up to the exit label, so later shapes lie
 * over earlier ones. The core and exit positions come from TalvaneBreach, whose reach checks
 * measure to the same points, while glow and spin follow the tree's clock. Only the core depends
 * on the active flag.
 */
#include "world/talvane_arena_view.h"

#include <cmath>
#include <numbers>

#include "engine/canvas/canvas.h"
#include "engine/canvas/texture_cache.h"
#include "engine/scene/scene_tree.h"
#include "engine/vfs/cache_registry.h"
#include "ui/talvane_world_text.h"
#include "world/talvane_breach.h"

namespace {

constexpr Color VIOLET{0.62f, 0.36f, 0.95f};
constexpr Color DEEP{0.16f, 0.05f, 0.26f};
constexpr Color FLOOR_TINT{0.62f, 0.45f, 0.85f};
constexpr Color EXIT{0.62f, 0.85f, 1.0f};
constexpr int ARC_SEGMENTS = 18;
constexpr double ARC_SWEEP = 1.3 * std::numbers::pi;

TextureCache& pictures() {
    static TextureCache cache;
    // Runs once, on first use, and hands the registry a function that empties this cache.
    [[maybe_unused]] static const bool registered =
        CacheRegistry::add("arena pictures", [] { pictures().clear(); });
    return cache;
}

}  // namespace

TalvaneArenaView::TalvaneArenaView() : Node2D("AreneAbysse") {
    set_z_index(-2);
}

void TalvaneArenaView::_process(double) {
    queue_redraw();
}

void TalvaneArenaView::_draw(Canvas& canvas) {
    const double ms = static_cast<double>(tree()->clock().ticks_msec());
    const double pulse = 0.5 + 0.5 * std::sin(ms / PULSE_MS);
    const Rect2 arena = TalvaneBreach::ARENA;
    canvas.draw_rect(arena.grow(VOID_MARGIN), Color::hex("0d0614"));
    canvas.set_texture_nearest(true);
    // When no tile sheet comes back, the floor is skipped and the void's colour shows inside the
    // border.
    if (const TextureRef tiles = pictures().load(TILES)) {
        for (int y = 0; y < FLOOR_ROWS; ++y) {
            for (int x = 0; x < FLOOR_COLUMNS; ++x) {
                // 20 columns and 14 rows of 16 px cover 320 by 224 px, exactly ARENA's size;
                // changing one means changing the other.
                canvas.draw_texture_rect_region(tiles,
                                                {arena.position + Vec2{x * TILE, y * TILE}, {TILE, TILE}},
                                                {FLOOR_TILE_X, 0, TILE, TILE}, FLOOR_TINT);
            }
        }
    }
    canvas.draw_rect_outline(arena.grow(4.0), VIOLET, 4.0);
    if (active) {
        const Vec2 core = TalvaneBreach::core();
        canvas.draw_circle(core, 26.0, VIOLET.with_alpha(static_cast<float>(0.2 + 0.15 * pulse)));
        canvas.draw_circle(core, 18.0, DEEP);
        for (int ring = 0; ring < 3; ++ring) {
            // Each ring starts one radian after the one outside it, so the gaps in the arcs do not
            // line up.
            const double start = ms / SPIN_MS + ring;
            canvas.draw_arc(core, 16.0 - 4.0 * ring, start, start + ARC_SWEEP, ARC_SEGMENTS, VIOLET, 1.5);
        }
    }
    const Vec2 exit = TalvaneBreach::arrival();
    canvas.draw_circle(exit, 12.0, EXIT.with_alpha(static_cast<float>(0.25 + 0.2 * pulse)));
    canvas.draw_ring(exit, 10.0, EXIT);
    TalvaneWorldText::draw(canvas, exit + Vec2{-40.0, 14.0}, "Sortie", 7.0, Color::hex("dff4ff"), 80.0);
}
