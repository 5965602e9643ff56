/*
 * Builds the two Tiled tilesets as JSON values. The terrain set describes one atlas image, tags
 * its water tiles with their corner masks and adds corner terrain sets built from the same masks.
 * The relief set describes a collection of separate images, one tile per catalog piece, with
 * collision rectangles where the piece has boxes. Tile ids must keep to the atlas and catalog
 * numbering, because the map's gids are computed from them.
 */
#include "hub_tilesets.h"

#include <string>

#include "terrain_tiles/relief_catalog.h"
#include "terrain_tiles/terrain_atlas.h"
#include "tiled_document.h"

namespace {

// Tiled's terrain id of a mask tile: eight entries clockwise from the top,
// the corners at the odd places (top-right 1, bottom-right 3, bottom-left 5,
// top-left 7). `on` and `off` are the colours of marked and unmarked
// corners; 0 means no terrain.
Value wang_id(int mask, int on, int off) {
    // Mask bits run top-left, top-right, bottom-left, bottom-right, so they are reordered here.
    // Mask 5, top-left and bottom-left, with on 1 and off 0 gives 0, 0, 0, 0, 0, 1, 0, 1.
    auto corner = [&](int bit) { return (mask >> bit & 1) != 0 ? on : off; };
    return Value::array({0, corner(1), 0, corner(3), 0, corner(2), 0, corner(0)});
}

// Without a ground name the set has one colour and unmarked corners carry no terrain; with one,
// the ground becomes a second colour. ground_color is read only when ground_name is given, so pass
// both or neither.
Value wang_set(const char* name, const char* color_name, const char* color, terrain_atlas::MaskRow row,
               const char* ground_name = nullptr, const char* ground_color = nullptr) {
    Value colors = Value::array();
    colors.push_back(Value{{"name", color_name}, {"color", color}, {"tile", -1}, {"probability", 1}});
    if (ground_name != nullptr) {
        colors.push_back(Value{{"name", ground_name}, {"color", ground_color}, {"tile", -1}, {"probability", 1}});
    }
    Value tiles = Value::array();
    for (int mask = 0; mask < terrain_atlas::MASKS; ++mask) {
        // Overlays leave a cell with no corner of theirs empty.
        if (mask == 0 && ground_name == nullptr) continue;
        // Tiled counts colours from 1 in list order, so 1 is the material and 2 the ground.
        tiles.push_back(Value{{"tileid", terrain_atlas::mask_tile(row, mask)},
                              {"wangid", wang_id(mask, 1, ground_name != nullptr ? 2 : 0)}});
    }
    return Value{{"name", name}, {"type", "corner"}, {"tile", -1}, {"colors", colors}, {"wangtiles", tiles}};
}

}  // namespace

namespace hub_tilesets {

Value terrain() {
    namespace ta = terrain_atlas;
    Value tiles = Value::array();
    for (int mask = 0; mask < ta::MASKS; ++mask) {
        // Only water tiles carry extra data and need an entry; mask 0 is listed too, with eau 0.
        tiles.push_back(Value{{"id", ta::mask_tile(ta::WATER, mask)},
                              {"properties", TiledDocument::properties({{"eau", mask}})}});
    }
    Value wangsets = Value::array({
        wang_set("Rivage", "eau", "#2f87c8", ta::WATER, "sable", "#ead59c"),
        wang_set("Herbe", "herbe", "#8fc35f", ta::GRASS),
        wang_set("Terre", "terre", "#c9a46a", ta::DIRT),
        wang_set("Paves", "paves", "#cfc7b2", ta::PAVING),
        wang_set("Ponton", "ponton", "#b27c46", ta::PONTOON),
    });
    // Tiled resolves the image path from the tileset's own folder, so the prefix climbs two
    // folders from where the file is saved.
    return Value{{"type", "tileset"},
                 {"version", "1.10"},
                 {"tiledversion", "1.10.2"},
                 {"name", "terrain"},
                 {"image", std::string("../../") + ta::PATH},
                 {"imagewidth", ta::COLUMNS * ta::TILE},
                 {"imageheight", ta::ROWS * ta::TILE},
                 {"tilewidth", ta::TILE},
                 {"tileheight", ta::TILE},
                 {"margin", 0},
                 {"spacing", 0},
                 {"columns", ta::COLUMNS},
                 {"tilecount", ta::TILE_COUNT},
                 {"tiles", tiles},
                 {"wangsets", wangsets}};
}

Value relief() {
    Value tiles = Value::array();
    int widest = 0;
    int tallest = 0;
    for (std::size_t i = 0; i < relief_catalog::PIECES.size(); ++i) {
        const relief_catalog::Piece& piece = relief_catalog::PIECES[i];
        widest = std::max(widest, piece.width);
        tallest = std::max(tallest, piece.height);
        // The catalog index is the tile id, which relief_gid relies on; reordering the catalog
        // changes the piece a saved gid stands for.
        Value tile{{"id", i},
                   {"image", std::string("../../") + relief_catalog::FOLDER + std::string(piece.name) + ".png"},
                   {"imagewidth", piece.width},
                   {"imageheight", piece.height}};
        // A piece with no boxes gets no objectgroup at all.
        if (piece.box_count > 0) {
            Value shapes = Value::array();
            for (int k = 0; k < piece.box_count; ++k) {
                const relief_catalog::Box& box = piece.boxes[static_cast<std::size_t>(k)];
                shapes.push_back(Value{{"id", k + 1}, {"name", ""}, {"type", ""}, {"x", box.x}, {"y", box.y},
                                       {"width", box.width}, {"height", box.height}, {"rotation", 0},
                                       {"visible", true}});
            }
            tile["objectgroup"] = Value{{"type", "objectgroup"}, {"name", ""}, {"draworder", "index"},
                                        {"x", 0}, {"y", 0}, {"objects", shapes}};
        }
        tiles.push_back(std::move(tile));
    }
    // Images differ in size, so the tile size is the largest width and the largest height, which
    // may come from different pieces. Zero columns is how Tiled marks an image collection.
    return Value{{"type", "tileset"},
                 {"version", "1.10"},
                 {"tiledversion", "1.10.2"},
                 {"name", "relief"},
                 {"tilewidth", widest},
                 {"tileheight", tallest},
                 {"margin", 0},
                 {"spacing", 0},
                 {"columns", 0},
                 {"tilecount", relief_catalog::PIECES.size()},
                 {"grid", Value{{"orientation", "orthogonal"}, {"width", 1}, {"height", 1}}},
                 {"tiles", tiles}};
}

}  // namespace hub_tilesets
