#pragma once

#include <compare>
#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/rect2.h"
#include "engine/core/transform2d.h"
#include "engine/core/vec2.h"

// The primitives a canvas records. Every one is a plain value so a batcher
// can walk a frame's list without a virtual call per primitive.
enum class DrawKind : uint8_t {
    rect,          // filled `rect`
    rect_outline,  // `rect` outlined `width` px wide
    circle,        // filled disc at `point`, `radius`
    arc,           // outline from `start_angle` to `end_angle`, `width` wide; a full turn is a ring
    polyline,      // `point_count` points, `width` wide, `closed` joins the last to the first
    polygon,       // filled; outlined when `outline_color` has alpha; textured when `texture` >= 0
    texture_rect,  // `source` of the texture (pixels) stretched over `rect`, tinted by `color`
    text,          // `text` from `point` on its baseline, `font_size` px, cut at `max_width` when > 0;
                   // outlined `width` px wide when `outline_color` has alpha
};

// Where a draw item lands in a frame: canvas layer, then world before screen
// within a layer, then z-index, then tree order (y order inside y-sorted parents).
struct DrawSortKey {
    int32_t layer = 0;
    bool screen = false;  // under a CanvasLayer: drawn without the camera and the world tint
    int32_t z = 0;
    uint32_t order = 0;

    constexpr auto operator<=>(const DrawSortKey&) const = default;
};

struct DrawCommand {
    DrawKind kind = DrawKind::rect;
    bool nearest = false;  // nearest-pixel sampling of the texture
    bool flip_h = false;
    bool flip_v = false;
    bool closed = false;
    int32_t segments = 0;  // circles and arcs; 0 lets the renderer choose
    int32_t texture = -1;  // index into the owner's textures
    int32_t text = -1;     // index into the owner's texts
    // Index and count into the owner's points. A textured polygon's UVs (in
    // texture pixels) follow its points, `point_count` more of them.
    uint32_t first_point = 0;
    uint32_t point_count = 0;
    uint32_t item = 0;  // index of the draw item in a frame; 0 while recorded
    // Nothing outside `clip` shows when `clipped` is set: a scrolled list's
    // rows. In the same space as the transformed command (screen pixels for
    // screen items, the world for world items).
    bool clipped = false;
    Rect2 clip;

    Transform2D transform;  // local to canvas space (a frame's commands) or the drawer's own transform
    Color color;
    Color outline_color = Color::transparent();
    Color modulate;  // the draw item's inherited modulate times its self-modulate
    DrawSortKey sort;

    Rect2 rect;
    Rect2 source;
    Vec2 point;  // circle and arc centre, text baseline start
    double radius = 0.0;
    double start_angle = 0.0;
    double end_angle = 0.0;
    double width = 1.0;
    double font_size = 0.0;
    double max_width = -1.0;
};
