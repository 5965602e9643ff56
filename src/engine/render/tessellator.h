#pragma once

#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect2.h"
#include "engine/core/transform2d.h"
#include "engine/render/render_vertex.h"

// Turns the canvas's shapes into triangles for the batch. Shapes are given
// in a drawer's local space; `local_to_canvas` places them in their canvas
// and `canvas_to_target` (the camera, or a layer's screen mapping) in target
// pixels.
//
// Lines and outlines narrower than one target pixel would fall between pixel
// centres and vanish, so they are drawn one pixel wide with their colour's
// alpha scaled by the width they really have. Axis-aligned rectangles are
// snapped to whole target pixels so pixel art stays sharp wherever the camera
// stands.
class Tessellator {
public:
    explicit Tessellator(std::vector<RenderVertex>& out) : _out(out) {}

    void set_transforms(const Transform2D& local_to_canvas, const Transform2D& canvas_to_target);
    // Target pixels per local unit (the square root of the area scale).
    double pixel_scale() const { return _pixel_scale; }
    bool axis_aligned() const { return _axis_aligned; }

    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    void rect(const Rect2& rect, Color color);
    // `uv` in 0..1 texture coordinates, its corners matching the rectangle's.
    void textured_rect(const Rect2& rect, const Rect2& uv, Color color);
    // The outline lies inside the rectangle.
    void rect_outline(const Rect2& rect, double width, Color color);
    void circle(Vec2 center, double radius, int segments, Color color);
    void arc(Vec2 center, double radius, double start_angle, double end_angle, int segments, double width,
             Color color);
    // Mitred joins, limited so sharp turns do not spike.
    void polyline(std::span<const Vec2> points, double width, bool closed, Color color);
    void polygon(std::span<const Vec2> points, Color color);
    // `uvs` in 0..1, one per point.
    void textured_polygon(std::span<const Vec2> points, std::span<const Vec2> uvs, Color color);

    // Segments for a circle of this local radius when the caller leaves it 0.
    int auto_segments(double radius, double sweep) const;

private:
    RenderVertex vertex(Vec2 local, Vec2 uv, Color color) const;
    // Line width in local units that covers at least one target pixel, and the
    // alpha factor that makes up for the widening.
    void visible_width(double width, double& drawn, double& alpha) const;

    std::vector<RenderVertex>& _out;
    Transform2D _to_canvas;
    Transform2D _to_target;  // local to target pixels
    double _pixel_scale = 1.0;
    bool _axis_aligned = true;
    std::vector<uint32_t> _indices;
};
