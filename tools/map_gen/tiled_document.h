#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/rect2.h"
#include "engine/core/vec2.h"

// A map custom property or a marker's metadata: name -> value (text, whole
// number, real or bool; the Tiled type follows from the value).
using Properties = std::vector<std::pair<std::string, Value>>;

// Builds one Tiled map document (.tmj) the way Tiled saves it: finite,
// orthogonal, 16 px tiles, CSV layer data, objects in manual draw order.
// Layers and objects are numbered in the order they are made.
class TiledDocument {
public:
    static constexpr int TILE = 16;

    explicit TiledDocument(Vec2i tiles) : _tiles(tiles) {}

    // An external tileset, its path relative to the map file.
    void tileset(uint32_t first_gid, std::string source);

    // Objects.
    Value point(const std::string& name, Vec2 at, const Properties& properties = {});
    Value rectangle(const std::string& name, Rect2 rect, const Properties& properties = {});
    Value polyline(const std::string& name, const std::vector<Vec2>& points);
    // A tile object: Tiled places it by its picture's bottom-left corner.
    Value tile_object(const std::string& name, uint32_t gid, Vec2 bottom_left, Vec2i size);

    // Layers. Tile layers cover the whole map; `cells` holds one tile id per
    // cell, row by row, 0 for none.
    Value tile_layer(const std::string& name, const std::vector<uint32_t>& cells);
    Value object_layer(const std::string& name, std::vector<Value> objects, Vec2 offset = {});
    Value group_layer(const std::string& name, std::vector<Value> layers);

    // The whole map with these top-level layers.
    Value map(std::vector<Value> layers) const;

    static Value properties(const Properties& properties);

private:
    Value object(const std::string& name, Vec2 at, Vec2 size, const Properties& properties);
    Value layer(const std::string& type, const std::string& name);

    Vec2i _tiles;
    Value _tilesets = Value::array();
    int _next_layer = 1;
    int _next_object = 1;
};
