#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"

// Reading the fields of Tiled's JSON map and tileset files, which come from
// outside the program: every number, name and path is checked and bounded
// before it is used, and a failure is an error text.
namespace tiled {

// Largest layer side, in cells.
inline constexpr int64_t MAX_LAYER_SIDE = 512;
// Objects in one map, tileset collision shapes included.
inline constexpr int MAX_OBJECTS = 20'000;
// Layers in one map, nested ones included.
inline constexpr int MAX_LAYERS = 4'096;
inline constexpr int MAX_TILESETS = 64;
// Tiles one tileset may number.
inline constexpr int64_t MAX_TILE_COUNT = 65'536;
inline constexpr std::size_t MAX_POINTS = 4'096;
inline constexpr std::size_t MAX_PROPERTIES = 256;
inline constexpr std::size_t MAX_NAME_BYTES = 256;
// Largest map file read: five layers of the largest side, each cell a
// ten-digit id and its comma, come to 14 MiB; the game's maps are under 64 KiB.
inline constexpr std::size_t MAX_FILE_BYTES = std::size_t{16} * 1024 * 1024;
// Largest tileset file read. A tileset describes the tiles of one picture,
// at most 4096 px square, so 65,536 tiles of which only those with
// properties, a picture or shapes have an entry; the game's own are under
// 8 KiB, and a mebibyte gives 128 times that.
inline constexpr std::size_t MAX_TILESET_BYTES = std::size_t{1} * 1024 * 1024;
// Tileset text one map may read in all, a tileset it names several times
// counted each time (it is read from the file once).
inline constexpr std::size_t MAX_MAP_TILESET_BYTES = 4 * MAX_TILESET_BYTES;
// Decoded size of the pictures one map's tilesets name, each picture once,
// four bytes a pixel: one picture of the largest size read. The village's
// two tilesets name about 210 KiB.
inline constexpr std::size_t MAX_MAP_PICTURE_BYTES = std::size_t{64} * 1024 * 1024;
// JSON bounds of a map file: five full layers of the largest side written as
// CSV are 1.3 million values, and objects with their points and properties
// get as many again. No object of a map or tileset has more than a few dozen
// members (properties are lists).
inline constexpr JsonLimits MAP_JSON{
    .depth = 64, .members = 1'024, .values = 2 * 5 * static_cast<std::size_t>(MAX_LAYER_SIDE * MAX_LAYER_SIDE)};
// A tileset's values each take two bytes of its file at least.
inline constexpr JsonLimits TILESET_JSON{.depth = 64, .members = 1'024, .values = MAX_TILESET_BYTES / 2};
// Coordinates and sizes in pixels lie within this of the origin.
inline constexpr double MAX_COORDINATE = 1'000'000.0;
// Flip and rotation flags stored in the high bits of a tile id.
inline constexpr uint32_t FLAG_BITS = 0xF0000000u;

// What one map file and its tilesets may still hold.
struct Budget {
    int objects = 0;
    int layers = 0;
};

// A coordinate or size field: nothing and an error when it is present but not
// a finite number within MAX_COORDINATE; `fallback` when it is absent.
std::optional<double> coordinate(const Value& object, std::string_view key, double fallback, std::string* error);
// A whole-number field within [lo, hi]; `fallback` when absent, if given.
std::optional<int64_t> whole(const Value& object, std::string_view key, int64_t lo, int64_t hi,
                             std::optional<int64_t> fallback, std::string* error);
// The "name" field: "" when absent, refused when not a text or too long.
std::optional<std::string> name(const Value& object, std::string* error);
// Custom properties as an object of name -> value, in file order; an empty
// object when there are none. Both Tiled's list form and the older object
// form are read.
std::optional<Value> properties(const Value& object, std::string* error);

// The folder part of a game path: "scenes/maps" for "scenes/maps/bourg.tmj".
std::string folder_of(std::string_view game_path);
// A path written in a file, taken relative to that file's folder, as a game
// path. Refused: empty, absolute, backslashes, colons, empty segments, and a
// ".." that climbs out of the game data.
std::optional<std::string> resolve(std::string_view folder, std::string_view reference, std::string* error);

// Standard base64 with optional padding; nothing for any other character.
std::optional<std::vector<uint8_t>> decode_base64(std::string_view text);

}  // namespace tiled
