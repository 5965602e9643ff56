/*
 * Breaks shapes into triangles and appends their vertices to _out, three per triangle.
 * set_transforms has to run before the shapes it applies to, because vertex positions, the
 * widening of thin lines and automatic segment counts all use what it stores. Arcs become
 * polylines, outlines become rectangles, and polygons go through geometry::triangulate. Nothing
 * here clears _out.
 */
#include "engine/render/tessellator.h"

#include <algorithm>
#include <cmath>

#include "engine/render/triangulate.h"

namespace {

constexpr double TAU = 6.283185307179586;

}  // namespace

void Tessellator::set_transforms(const Transform2D& local_to_canvas, const Transform2D& canvas_to_target) {
    _to_canvas = local_to_canvas;
    _to_target = canvas_to_target * local_to_canvas;
    // One scale for both axes: stretching by 2 and 8 gives a determinant of 16 and a pixel scale
    // of 4. The absolute value keeps mirrored transforms, whose determinant is negative, out of
    // the square root.
    _pixel_scale = std::sqrt(std::fabs(_to_target.determinant()));
    // Holds for moving, scaling and mirroring, but not for a quarter turn. The snapping in
    // textured_rect needs this, since it takes corners 0 and 3 to share an x and corners 0 and 1
    // to share a y.
    _axis_aligned = _to_target.x.y == 0.0 && _to_target.y.x == 0.0;
}

RenderVertex Tessellator::vertex(Vec2 local, Vec2 uv, Color color) const {
    const Vec2 target = _to_target.xform(local);
    const Vec2 canvas = _to_canvas.xform(local);
    return {static_cast<float>(target.x), static_cast<float>(target.y), static_cast<float>(canvas.x),
            static_cast<float>(canvas.y), static_cast<float>(uv.x), static_cast<float>(uv.y), color.r, color.g,
            color.b, color.a};
}

void Tessellator::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    _out.push_back(vertex(a, {}, color));
    _out.push_back(vertex(b, {}, color));
    _out.push_back(vertex(c, {}, color));
}

void Tessellator::textured_rect(const Rect2& rect, const Rect2& uv, Color color) {
    Vec2 p0 = rect.position, p1 = rect.end();
    RenderVertex v[4] = {
        vertex(p0, uv.position, color),
        vertex({p1.x, p0.y}, {uv.end().x, uv.position.y}, color),
        vertex(p1, uv.end(), color),
        vertex({p0.x, p1.y}, {uv.position.x, uv.end().y}, color),
    };
    if (_axis_aligned) {
        // Snap to whole target pixels, unless that would make a thin
        // rectangle vanish.
        float x0 = std::round(v[0].x), x1 = std::round(v[2].x);
        float y0 = std::round(v[0].y), y1 = std::round(v[2].y);
        // A rectangle from x 10.6 to 11.2 would round to 11 on both sides. If either axis
        // collapses like this, neither is snapped. Only the target position moves; the local point
        // and texture coordinates stay exact.
        if (x0 != x1 && y0 != y1) {
            v[0].x = v[3].x = x0;
            v[1].x = v[2].x = x1;
            v[0].y = v[1].y = y0;
            v[2].y = v[3].y = y1;
        }
    }
    // The corners run around the rectangle, so both triangles share the diagonal from corner 0 to
    // corner 2.
    _out.insert(_out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void Tessellator::rect(const Rect2& rect, Color color) { textured_rect(rect, {}, color); }

void Tessellator::visible_width(double width, double& drawn, double& alpha) const {
    const double target_width = width * _pixel_scale;
    // At a pixel scale of 0.5, a width of 1 covers half a pixel: it is drawn 2 units wide with
    // alpha 0.5. A scale of 0 takes this branch too, so the division below never sees it.
    if (target_width >= 1.0 || _pixel_scale <= 0.0) {
        drawn = width;
        alpha = 1.0;
        return;
    }
    drawn = 1.0 / _pixel_scale;
    alpha = std::max(0.0, target_width);
}

void Tessellator::rect_outline(const Rect2& r, double width, Color color) {
    // Written as a negation so that NaN is turned away along with zero and negative widths.
    if (!(width > 0.0)) return;
    double w = 0.0, alpha = 1.0;
    visible_width(width, w, alpha);
    color.a = static_cast<float>(color.a * alpha);
    // The strips would meet or overlap here. One filled rectangle avoids blending a translucent
    // colour twice.
    if (2.0 * w >= r.size.x || 2.0 * w >= r.size.y) {
        rect(r, color);
        return;
    }
    const Vec2 p = r.position, s = r.size;
    // The top and bottom strips span the full width and the sides fit between them, so each corner
    // is covered once. For a 10 by 8 rectangle and w 1, the sides are 6 high.
    rect({p.x, p.y, s.x, w}, color);
    rect({p.x, p.y + s.y - w, s.x, w}, color);
    rect({p.x, p.y + w, w, s.y - 2.0 * w}, color);
    rect({p.x + s.x - w, p.y + w, w, s.y - 2.0 * w}, color);
}

int Tessellator::auto_segments(double radius, double sweep) const {
    // About one segment per three target pixels of the curve.
    const double length = std::fabs(radius * sweep) * _pixel_scale;
    const double wanted = std::ceil(length / 3.0);
    // The lower limit is 12 segments for a full turn and never below 4. At pixel scale 1, a full
    // circle of radius 10 is 62.8 pixels long and gets 21 segments; radius 1 would want 3 and gets
    // 12. The sweep must stay small enough to keep this limit within 256, as std::clamp requires;
    // circle and arc pass at most one turn.
    const int floor_segments = std::max(4, static_cast<int>(std::ceil(12.0 * std::fabs(sweep) / TAU)));
    return std::clamp(static_cast<int>(wanted), floor_segments, 256);
}

void Tessellator::circle(Vec2 center, double radius, int segments, Color color) {
    if (!(radius > 0.0)) return;
    // One or two segments enclose no area, so they are treated like 0 and counted automatically.
    const int n = segments > 2 ? segments : auto_segments(radius, TAU);
    Vec2 previous = center + Vec2{radius, 0.0};
    for (int i = 1; i <= n; ++i) {
        const double angle = TAU * i / n;
        // The last point repeats the first exactly, since the rounding of cos and sin at a full
        // turn could leave a sliver open.
        const Vec2 next = i == n ? center + Vec2{radius, 0.0}
                                 : center + Vec2{std::cos(angle) * radius, std::sin(angle) * radius};
        triangle(center, previous, next, color);
        previous = next;
    }
}

void Tessellator::arc(Vec2 center, double radius, double start_angle, double end_angle, int segments, double width,
                      Color color) {
    if (!(radius > 0.0)) return;
    const double sweep = end_angle - start_angle;
    // The tolerance lets a sweep that rounding left just short of a full turn still close.
    // Anything longer is drawn as a single turn.
    const bool full = std::fabs(sweep) >= TAU - 1e-9;
    const int n = segments > 0 ? segments : auto_segments(radius, full ? TAU : sweep);
    std::vector<Vec2> points;
    // A closed ring of n segments needs n points, because polyline joins the last to the first. An
    // open arc needs one more for its far end.
    const int count = full ? n : n + 1;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double angle = start_angle + (full ? TAU : sweep) * i / n;
        points.push_back(center + Vec2{std::cos(angle) * radius, std::sin(angle) * radius});
    }
    polyline(points, width, full, color);
}

void Tessellator::polyline(std::span<const Vec2> input, double width, bool closed, Color color) {
    if (!(width > 0.0)) return;
    // Repeated points have no direction; skip them.
    std::vector<Vec2> points;
    points.reserve(input.size());
    for (Vec2 p : input) {
        if (points.empty() || p != points.back()) points.push_back(p);
    }
    // A closed outline that repeats its first point at the end would otherwise have a closing
    // segment of no length.
    if (closed && points.size() > 2 && points.front() == points.back()) points.pop_back();
    if (points.size() < 2) return;
    // Two points cannot form a ring; closing them would draw the same segment there and back.
    closed = closed && points.size() > 2;

    double w = 0.0, alpha = 1.0;
    visible_width(width, w, alpha);
    color.a = static_cast<float>(color.a * alpha);
    const double half = w / 2.0;
    const size_t n = points.size();
    const size_t segment_count = closed ? n : n - 1;

    auto normal_of = [&](size_t segment) {
        Vec2 d = (points[(segment + 1) % n] - points[segment]).normalized();
        return Vec2{-d.y, d.x};
    };
    // The offset of each point's two edges: mitred between neighbouring
    // segments, plain at the open ends.
    std::vector<Vec2> offsets(n);
    for (size_t i = 0; i < n; ++i) {
        const bool has_before = closed || i > 0;
        const bool has_after = closed || i + 1 < n;
        // An open end has only one segment, so both normals are the same, cos_half is 1 and the
        // offset is exactly half the width.
        Vec2 before = has_before ? normal_of((i + n - 1) % n) : normal_of(i);
        Vec2 after = has_after ? normal_of(i) : before;
        Vec2 miter = (before + after).normalized();
        // Dividing by this cosine keeps both segments at full width through the turn. At a right
        // angle it is about 0.707, so the corner moves out by about 1.41 half widths. When the
        // line doubles straight back the normals cancel, which is why a zero mitre is tested for.
        double cos_half = miter.dot(after);
        if (miter == Vec2{} || cos_half < 0.25) {
            // A turn sharper than ~150 degrees: cap the mitre at 4 half widths.
            miter = miter == Vec2{} ? after : miter;
            cos_half = 0.25;
        }
        offsets[i] = miter * (half / cos_half);
    }
    for (size_t s = 0; s < segment_count; ++s) {
        const size_t a = s, b = (s + 1) % n;
        const Vec2 a0 = points[a] + offsets[a], a1 = points[a] - offsets[a];
        const Vec2 b0 = points[b] + offsets[b], b1 = points[b] - offsets[b];
        // Neighbouring segments use the same two offset points at their joint, so their quads meet
        // without a gap.
        triangle(a0, b0, b1, color);
        triangle(a0, b1, a1, color);
    }
}

void Tessellator::polygon(std::span<const Vec2> points, Color color) {
    // triangulate appends to the list, so indices from the previous shape must be cleared first.
    // Its result is not needed: an outline that crosses itself is drawn with the fanned triangles.
    _indices.clear();
    geometry::triangulate(points, _indices);
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        triangle(points[_indices[i]], points[_indices[i + 1]], points[_indices[i + 2]], color);
    }
}

void Tessellator::textured_polygon(std::span<const Vec2> points, std::span<const Vec2> uvs, Color color) {
    _indices.clear();
    geometry::triangulate(points, _indices);
    // The same index picks the point and its texture coordinate, so uvs must be at least as long
    // as points.
    for (uint32_t index : _indices) _out.push_back(vertex(points[index], uvs[index], color));
}
