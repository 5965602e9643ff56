/*
 * Assembles a Tiled JSON map from parts. Object and layer calls return finished values and take
 * their ids from counters held by the document, tileset entries gather in a list, and map wraps
 * the given layers together with that list. Call map last, on the same document that made the
 * layers, so that ids stay unique and the next-id fields lie past them.
 */
#include "tiled_document.h"

#include <cmath>

namespace {

// Whole pixel values are written as integers, as Tiled writes them.
Value number(double value) {
    // 88.0 becomes 88 and 88.5 stays as it is. The bound keeps the cast in range; infinities fail
    // it and NaN fails the first test, so both stay doubles.
    if (std::floor(value) == value && std::fabs(value) < 1e9) return static_cast<int64_t>(value);
    return value;
}

// Integers are also numbers, so the integer test must come before the general one. What matches no
// test, null and lists included, is called a string.
const char* type_of(const Value& value) {
    if (value.is_boolean()) return "bool";
    if (value.is_number_integer()) return "int";
    if (value.is_number()) return "float";
    return "string";
}

}  // namespace

// An id in the map is the first gid plus the tile's id in its set, so the ranges of two tilesets
// must not overlap.
void TiledDocument::tileset(uint32_t first_gid, std::string source) {
    _tilesets.push_back(Value{{"firstgid", first_gid}, {"source", std::move(source)}});
}

Value TiledDocument::properties(const Properties& properties) {
    Value list = Value::array();
    for (const auto& [name, value] : properties) {
        list.push_back(Value{{"name", name}, {"type", type_of(value)}, {"value", value}});
    }
    return list;
}

Value TiledDocument::object(const std::string& name, Vec2 at, Vec2 size, const Properties& properties) {
    Value out{{"id", _next_object++}, {"name", name}, {"type", ""}, {"x", number(at.x)}, {"y", number(at.y)},
              {"width", number(size.x)}, {"height", number(size.y)}, {"rotation", 0}, {"visible", true}};
    if (!properties.empty()) out["properties"] = TiledDocument::properties(properties);
    return out;
}

Value TiledDocument::point(const std::string& name, Vec2 at, const Properties& properties) {
    Value out = object(name, at, {}, {});
    out["point"] = true;
    if (!properties.empty()) out["properties"] = TiledDocument::properties(properties);
    return out;
}

Value TiledDocument::rectangle(const std::string& name, Rect2 rect, const Properties& properties) {
    return object(name, rect.position, rect.size, properties);
}

Value TiledDocument::polyline(const std::string& name, const std::vector<Vec2>& points) {
    // The object sits on its first point, as Tiled draws it.
    const Vec2 origin = points.empty() ? Vec2{} : points.front();
    // Points are stored relative to the first: (32, 48), (40, 48) gives an object at (32, 48) with
    // line (0, 0), (8, 0). An empty list gives an empty line at the origin.
    Value out = object(name, origin, {}, {});
    Value line = Value::array();
    for (const Vec2 p : points) line.push_back(Value{{"x", number(p.x - origin.x)}, {"y", number(p.y - origin.y)}});
    out["polyline"] = std::move(line);
    return out;
}

// Tiled anchors tile objects at the bottom left, so y is the lower edge, not the top as for
// rectangles. The gid is map-wide, not the id inside a tileset.
Value TiledDocument::tile_object(const std::string& name, uint32_t gid, Vec2 bottom_left, Vec2i size) {
    Value out = object(name, bottom_left, {static_cast<double>(size.x), static_cast<double>(size.y)}, {});
    out["gid"] = gid;
    return out;
}

Value TiledDocument::layer(const std::string& type, const std::string& name) {
    return Value{{"id", _next_layer++}, {"name", name}, {"type", type}, {"visible", true}, {"opacity", 1},
                 {"x", 0}, {"y", 0}};
}

// Cells must run row by row, width times height of them, with 0 for an empty cell.
Value TiledDocument::tile_layer(const std::string& name, const std::vector<uint32_t>& cells) {
    Value out = layer("tilelayer", name);
    out["width"] = _tiles.x;
    out["height"] = _tiles.y;
    out["data"] = cells;
    return out;
}

Value TiledDocument::object_layer(const std::string& name, std::vector<Value> objects, Vec2 offset) {
    Value out = layer("objectgroup", name);
    // Tiled then draws the objects in list order instead of sorting them by y.
    out["draworder"] = "index";
    if (offset != Vec2{}) {
        out["offsetx"] = number(offset.x);
        out["offsety"] = number(offset.y);
    }
    out["objects"] = std::move(objects);
    return out;
}

Value TiledDocument::group_layer(const std::string& name, std::vector<Value> layers) {
    Value out = layer("group", name);
    out["layers"] = std::move(layers);
    return out;
}

Value TiledDocument::map(std::vector<Value> layers) const {
    return Value{{"type", "map"},
                 {"version", "1.10"},
                 {"tiledversion", "1.10.2"},
                 {"orientation", "orthogonal"},
                 {"renderorder", "right-down"},
                 {"infinite", false},
                 {"compressionlevel", -1},
                 {"width", _tiles.x},
                 {"height", _tiles.y},
                 {"tilewidth", TILE},
                 {"tileheight", TILE},
                 {"nextlayerid", _next_layer},
                 {"nextobjectid", _next_object},
                 {"tilesets", _tilesets},
                 {"layers", std::move(layers)}};
}
