#pragma once

// Layout of the hub's ground atlas, shared by the program that paints it
// (terrain_tiles) and the one that writes the hub map (map_gen), so that a
// tile number means the same picture on both sides.
//
// The ground is drawn on a dual grid: every ground layer says, for each tile
// corner of the map, whether its material is there, and a tile shows the
// material on the 8 x 8 quarters that touch a marked corner. The quarter
// bits are the map's water-mask bits: bit 0 top-left, bit 1 top-right,
// bit 2 bottom-left, bit 3 bottom-right. Because two quarters that meet
// across a tile edge always belong to the same corner, a material's edge
// always runs through the inside of a tile, and each tile can draw its own
// shore, lip or curb without looking at its neighbours.
namespace terrain_atlas {

inline constexpr const char* PATH = "assets/licensed/sunnyside/tiles/terrain.png";
inline constexpr int TILE = 16;
inline constexpr int COLUMNS = 16;
inline constexpr int ROWS = 8;
inline constexpr int TILE_COUNT = COLUMNS * ROWS;
inline constexpr int MASKS = 16;

// Rows whose column is a quarter mask. On the water row the marked quarters
// are water and stay transparent (the sea is drawn beneath the ground) while
// the others are sand; on the other rows the marked quarters show the
// material and the rest is transparent.
enum MaskRow : int {
    WATER = 0,
    GRASS = 1,
    DIRT = 2,
    PAVING = 3,
    PONTOON = 4,
};
inline constexpr int MASK_ROWS = 5;

// Whole tiles of grass with a small detail (flowers, tufts, a pebble).
inline constexpr int GRASS_DETAIL_ROW = 5;
inline constexpr int GRASS_DETAILS = 10;
// Whole tiles of path and paving with a small variation.
inline constexpr int VARIANT_ROW = 6;
inline constexpr int DIRT_VARIANTS = 4;
inline constexpr int PAVING_VARIANT_COLUMN = 8;
inline constexpr int PAVING_VARIANTS = 4;
// The floor every house interior repeats: its place is fixed.
inline constexpr int INTERIOR_FLOOR = 7 * COLUMNS;

constexpr int mask_tile(MaskRow row, int mask) {
    return static_cast<int>(row) * COLUMNS + mask;
}
constexpr int grass_detail(int index) {
    return GRASS_DETAIL_ROW * COLUMNS + index;
}
constexpr int dirt_variant(int index) {
    return VARIANT_ROW * COLUMNS + index;
}
constexpr int paving_variant(int index) {
    return VARIANT_ROW * COLUMNS + PAVING_VARIANT_COLUMN + index;
}

}  // namespace terrain_atlas
