/*
 * Records drawing calls as plain commands and draws nothing itself. Each call with something to
 * show goes through push, which stamps the current transform and sampling on a new command; the
 * call then fills in its own fields. Points, texts and textures go to pools beside the commands,
 * which refer to them by index, so a pool can grow without breaking earlier commands.
 */
#include "engine/canvas/canvas.h"

// Commands hold indices into the pools, so all are emptied together. Transform and sampling return
// to their defaults too, or the next recording would start with the last one's.
void Canvas::clear() {
    _commands.clear();
    _points.clear();
    _texts.clear();
    _textures.clear();
    _transform = {};
    _nearest = false;
}

// Replaces the current transform instead of adding to it; commands already recorded keep the copy
// they were given.
void Canvas::draw_set_transform(Vec2 position, double rotation, Vec2 scale) {
    _transform = Transform2D::from_parts(position, rotation, scale);
}

// The reference points into _commands and holds only until the next push, so callers fill it at
// once.
DrawCommand& Canvas::push(DrawKind kind, Color color) {
    DrawCommand& c = _commands.emplace_back();
    c.kind = kind;
    c.color = color;
    c.transform = _transform;
    c.nearest = _nearest;
    return c;
}

uint32_t Canvas::add_points(std::span<const Vec2> points) {
    auto first = static_cast<uint32_t>(_points.size());
    _points.insert(_points.end(), points.begin(), points.end());
    return first;
}

// Only the last entry is compared: textures A, A, B, A get the indices 0, 0, 1, 2.
int32_t Canvas::add_texture(const TextureRef& texture) {
    // Drawers often repeat one texture (tiles, frames); keep one entry for a run.
    if (!_textures.empty() && _textures.back() == texture) return static_cast<int32_t>(_textures.size() - 1);
    _textures.push_back(texture);
    return static_cast<int32_t>(_textures.size() - 1);
}

void Canvas::draw_rect(const Rect2& rect, Color color) { push(DrawKind::rect, color).rect = rect; }

void Canvas::draw_rect_outline(const Rect2& rect, Color color, double width) {
    DrawCommand& c = push(DrawKind::rect_outline, color);
    c.rect = rect;
    c.width = width;
}

void Canvas::draw_circle(Vec2 center, double radius, Color color, int segments) {
    DrawCommand& c = push(DrawKind::circle, color);
    c.point = center;
    c.radius = radius;
    c.segments = segments;
}

void Canvas::draw_arc(Vec2 center, double radius, double start_angle, double end_angle, int segments, Color color,
                      double width) {
    DrawCommand& c = push(DrawKind::arc, color);
    c.point = center;
    c.radius = radius;
    c.start_angle = start_angle;
    c.end_angle = end_angle;
    c.segments = segments;
    c.width = width;
}

void Canvas::draw_ring(Vec2 center, double radius, Color color, double width, int segments) {
    draw_arc(center, radius, 0.0, TAU, segments, color, width);
}

void Canvas::draw_line(Vec2 from, Vec2 to, Color color, double width) {
    const Vec2 points[] = {from, to};
    draw_polyline(points, color, width);
}

void Canvas::draw_polyline(std::span<const Vec2> points, Color color, double width, bool closed) {
    // Checked before add_points, so a refused call leaves no stray points in the pool.
    if (points.size() < 2) return;
    uint32_t first = add_points(points);
    DrawCommand& c = push(DrawKind::polyline, color);
    c.first_point = first;
    c.point_count = static_cast<uint32_t>(points.size());
    c.width = width;
    c.closed = closed;
}

void Canvas::draw_polygon(std::span<const Vec2> points, Color fill, Color outline, double outline_width) {
    if (points.size() < 3) return;
    uint32_t first = add_points(points);
    DrawCommand& c = push(DrawKind::polygon, fill);
    c.first_point = first;
    c.point_count = static_cast<uint32_t>(points.size());
    if (outline_width > 0.0) {
        c.outline_color = outline;
        c.width = outline_width;
    } else {
        // A new command starts with width 1, so no outline has to be written as 0; drawn_bounds
        // also widens a polygon by this width.
        c.width = 0.0;
    }
}

void Canvas::draw_textured_polygon(std::span<const Vec2> points, std::span<const Vec2> uvs,
                                   const TextureRef& texture, Color tint) {
    if (points.size() < 3 || !texture) return;
    uint32_t first = add_points(points);
    // UVs are found by position, right behind the points, so exactly as many must follow: 4 points
    // stored at 10 have their UVs at 14 to 17. A list of any other length is ignored whole and the
    // points stand in.
    if (uvs.size() == points.size()) {
        add_points(uvs);
    } else {
        add_points(points);
    }
    int32_t tex = add_texture(texture);
    DrawCommand& c = push(DrawKind::polygon, tint);
    c.first_point = first;
    c.point_count = static_cast<uint32_t>(points.size());
    c.texture = tex;
    c.width = 0.0;
}

void Canvas::draw_texture(const TextureRef& texture, Vec2 position, Color tint) {
    // The size is read from the texture just below, so null has to leave here and not in the call
    // that follows.
    if (!texture) return;
    Rect2 whole{0.0, 0.0, static_cast<double>(texture->width), static_cast<double>(texture->height)};
    draw_texture_rect_region(texture, {position, whole.size}, whole, tint);
}

void Canvas::draw_texture_rect_region(const TextureRef& texture, const Rect2& destination, const Rect2& source,
                                      Color tint, bool flip_h, bool flip_v) {
    if (!texture) return;
    int32_t tex = add_texture(texture);
    DrawCommand& c = push(DrawKind::texture_rect, tint);
    c.texture = tex;
    c.rect = destination;
    c.source = source;
    c.flip_h = flip_h;
    c.flip_v = flip_v;
}

void Canvas::draw_string(Vec2 baseline, std::string_view text, double size, Color color, double max_width) {
    if (text.empty()) return;
    _texts.emplace_back(text);
    DrawCommand& c = push(DrawKind::text, color);
    c.text = static_cast<int32_t>(_texts.size() - 1);
    c.point = baseline;
    c.font_size = size;
    c.max_width = max_width;
}

void Canvas::draw_string_outlined(Vec2 baseline, std::string_view text, double size, Color color, Color outline,
                                  double outline_width, double max_width) {
    // For empty text draw_string records nothing, and back() would then reach some earlier command
    // or an empty list. Past this check the last command is the one just pushed.
    if (text.empty()) return;
    draw_string(baseline, text, size, color, max_width);
    DrawCommand& c = _commands.back();
    c.outline_color = outline;
    c.width = outline_width;
}
