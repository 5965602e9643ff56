#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/draw_command.h"
#include "engine/canvas/texture.h"

// What nodes and controls draw with. Calls are recorded in order as plain
// commands in the drawer's local space, each with the transform set by
// draw_set_transform; the scene tree later places them in the frame. Calls
// that could draw nothing (no texture, fewer points than the shape needs,
// empty text) record nothing.
class Canvas {
public:
    static constexpr double TAU = 6.283185307179586;

    void clear();
    bool empty() const { return _commands.empty(); }

    // The transform applied to the calls that follow, e.g. a squashed circle
    // for an ellipse or quarter turns for a rotated picture.
    void draw_set_transform(Vec2 position, double rotation = 0.0, Vec2 scale = {1.0, 1.0});
    void draw_set_transform_matrix(const Transform2D& transform) { _transform = transform; }
    const Transform2D& draw_transform() const { return _transform; }
    // Sampling of the textures that follow: nearest-pixel for pixel art.
    void set_texture_nearest(bool nearest) { _nearest = nearest; }
    bool texture_nearest() const { return _nearest; }

    void draw_rect(const Rect2& rect, Color color);
    void draw_rect_outline(const Rect2& rect, Color color, double width = 1.0);
    void draw_circle(Vec2 center, double radius, Color color, int segments = 0);
    void draw_arc(Vec2 center, double radius, double start_angle, double end_angle, int segments, Color color,
                  double width = 1.0);
    // A full-turn arc.
    void draw_ring(Vec2 center, double radius, Color color, double width = 1.0, int segments = 0);
    void draw_line(Vec2 from, Vec2 to, Color color, double width = 1.0);
    void draw_polyline(std::span<const Vec2> points, Color color, double width = 1.0, bool closed = false);
    // Filled; an outline of `outline_width` px is drawn when it is above 0.
    void draw_polygon(std::span<const Vec2> points, Color fill, Color outline = Color::transparent(),
                      double outline_width = 0.0);
    // `uvs` in texture pixels, one per point; without UVs the points are used.
    void draw_textured_polygon(std::span<const Vec2> points, std::span<const Vec2> uvs, const TextureRef& texture,
                               Color tint = Color::white());
    // The whole texture with its top-left corner at `position`.
    void draw_texture(const TextureRef& texture, Vec2 position, Color tint = Color::white());
    // `source` of the texture in pixels, stretched over `destination`.
    void draw_texture_rect_region(const TextureRef& texture, const Rect2& destination, const Rect2& source,
                                  Color tint = Color::white(), bool flip_h = false, bool flip_v = false);
    // Text laid out later by the renderer: from `baseline` on its baseline.
    void draw_string(Vec2 baseline, std::string_view text, double size, Color color, double max_width = -1.0);
    // The same with an outline `outline_width` px wide around every glyph,
    // drawn beneath the text.
    void draw_string_outlined(Vec2 baseline, std::string_view text, double size, Color color, Color outline,
                              double outline_width, double max_width = -1.0);

    const std::vector<DrawCommand>& commands() const { return _commands; }
    const std::vector<Vec2>& points() const { return _points; }
    const std::vector<std::string>& texts() const { return _texts; }
    const std::vector<TextureRef>& textures() const { return _textures; }

private:
    DrawCommand& push(DrawKind kind, Color color);
    uint32_t add_points(std::span<const Vec2> points);
    int32_t add_texture(const TextureRef& texture);

    std::vector<DrawCommand> _commands;
    std::vector<Vec2> _points;
    std::vector<std::string> _texts;
    std::vector<TextureRef> _textures;
    Transform2D _transform;
    bool _nearest = false;
};
