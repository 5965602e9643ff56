#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/vec2.h"
#include "world/tiled_json.h"

// One object of a Tiled object layer, or a collision shape of a tileset tile.
struct TiledObject {
    enum class Shape { rectangle, point, ellipse, polygon, polyline, text, tile };

    std::string name;
    Shape shape = Shape::rectangle;
    // The top-left corner for rectangles; the bottom-left corner of the
    // picture for tile objects (Tiled's convention).
    Vec2 position;
    Vec2 size;
    // Polygon and polyline points, relative to `position`.
    std::vector<Vec2> points;
    // The tile of a tile object, its flip flags masked off.
    uint32_t gid = 0;
    // Tiled's flip flags were set on the tile, or the object is turned by
    // this many degrees; the game draws every object unflipped and unturned.
    bool flipped = false;
    double rotation = 0;
    // Custom properties: name -> value.
    Value properties = Value::object();

    // The custom bool property "disabled" is true.
    bool disabled() const;

    // Every field checked; templates, which would need another file, are refused.
    static std::optional<TiledObject> parse(const Value& json, tiled::Budget& budget, std::string* error);
};
