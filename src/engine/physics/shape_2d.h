#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/rect2.h"
#include "engine/core/vec2.h"

// The outline of a collision shape in its own coordinates, centred on the
// point where it is attached. Shapes never rotate: every obstacle of the
// world is axis-aligned and actor capsules stand upright.
//
// Internally each shape is a convex core (a point, a segment or a polygon)
// grown by a radius, which lets one sweep routine handle every pair.
class Shape2D {
public:
    enum class Kind { Rectangle, Circle, Capsule, ConvexPolygon };

    // An empty rectangle: collides with nothing until given a size.
    Shape2D() = default;

    // `size` is the full width and height; negative sizes count by their magnitude.
    static Shape2D rectangle(Vec2 size);
    static Shape2D circle(double radius);
    // An upright capsule. `height` counts the two rounded ends, so a height of
    // at most twice the radius is a circle.
    static Shape2D capsule(double radius, double height);
    // Points in order around the outline (either direction). Returns nothing when
    // `convex_polygon_error` refuses them.
    static std::optional<Shape2D> convex_polygon(const std::vector<Vec2>& points);
    // Empty when the points make a usable convex polygon, else why not.
    static std::string convex_polygon_error(const std::vector<Vec2>& points);

    Kind kind() const { return _kind; }
    Vec2 size() const { return _size; }
    double radius() const { return _radius; }
    double height() const { return _height; }
    const std::vector<Vec2>& points() const { return _points; }

    // Finite measures (a shape built from NaN or infinity is refused by the space).
    bool is_valid() const;

    // The convex core's corners relative to the attach point, and the radius grown around them.
    std::vector<Vec2> core_points() const;
    double core_radius() const;
    // Bounds relative to the attach point.
    Rect2 bounds() const;

    bool operator==(const Shape2D&) const = default;

private:
    Kind _kind = Kind::Rectangle;
    Vec2 _size;
    double _radius = 0.0;
    double _height = 0.0;
    std::vector<Vec2> _points;
};
