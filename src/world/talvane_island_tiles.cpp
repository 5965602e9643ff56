#include "world/talvane_island_tiles.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/canvas/image.h"
#include "engine/core/log.h"
#include "engine/vfs/cache_registry.h"
#include "engine/vfs/game_data.h"

namespace {

using Shape = IslandTileShape;

constexpr uint8_t SEA = 0;
constexpr uint8_t GRASS = 2;
constexpr uint8_t CLIFF = 3;

Shape grass(uint8_t edges) {
    Shape s;
    s.ground = Shape::Ground::GRASS;
    s.edges = edges;
    return s;
}

Shape sea(uint8_t edges) {
    Shape s;
    s.edges = edges;
    return s;
}

Shape cliff(bool upper, Shape::Foot foot, Shape::Side left, Shape::Side right) {
    Shape s;
    s.ground = Shape::Ground::CLIFF;
    s.upper = upper;
    s.foot = foot;
    s.left = left;
    s.right = right;
    return s;
}

// A corner of a grass cell is drawn only while both of its sides are grass.
bool valid_grass_edges(uint8_t edges) {
    auto has = [edges](uint8_t bit) { return (edges & bit) != 0; };
    if (has(Shape::NE) && (has(Shape::N) || has(Shape::E))) return false;
    if (has(Shape::SE) && (has(Shape::S) || has(Shape::E))) return false;
    if (has(Shape::SW) && (has(Shape::S) || has(Shape::W))) return false;
    if (has(Shape::NW) && (has(Shape::N) || has(Shape::W))) return false;
    return true;
}

// Every shape in the order it takes free tile numbers: grass, cliffs, sea.
std::vector<Shape> shapes_in_order() {
    std::vector<Shape> out;
    for (int edges = 0; edges < 256; ++edges) {
        if (valid_grass_edges(static_cast<uint8_t>(edges))) out.push_back(grass(static_cast<uint8_t>(edges)));
    }
    constexpr Shape::Side SIDES[] = {Shape::Side::FACE, Shape::Side::SEA, Shape::Side::GRASS};
    struct Row {
        bool upper;
        Shape::Foot foot;
    };
    // A face is at most two cells tall: the top row stands on cliff or grass,
    // the second row on sea or grass.
    constexpr Row ROWS[] = {{true, Shape::Foot::CLIFF},
                            {true, Shape::Foot::GRASS},
                            {false, Shape::Foot::SEA},
                            {false, Shape::Foot::GRASS}};
    for (const Row& row : ROWS) {
        for (Shape::Side left : SIDES) {
            for (Shape::Side right : SIDES) out.push_back(cliff(row.upper, row.foot, left, right));
        }
    }
    out.push_back(cliff(false, Shape::Foot::CLIFF, Shape::Side::FACE, Shape::Side::FACE));
    for (int edges = 1; edges < 16; ++edges) out.push_back(sea(static_cast<uint8_t>(edges)));
    return out;
}

// The sample rows of the table keep these numbers.
std::vector<TalvaneIslandTiles::Shape> pinned() {
    using F = Shape::Foot;
    using S = Shape::Side;
    return {
        {6, grass(Shape::N | Shape::W)},
        {11, grass(Shape::N)},
        {25, grass(Shape::W)},
        {49, grass(Shape::E)},
        {51, grass(0)},
        {66, cliff(false, F::SEA, S::FACE, S::FACE)},
        {67, cliff(true, F::CLIFF, S::FACE, S::FACE)},
        {96, sea(Shape::N)},
        {110, cliff(false, F::CLIFF, S::FACE, S::FACE)},
    };
}

std::vector<TalvaneIslandTiles::Shape> build_shapes() {
    const std::vector<TalvaneIslandTiles::Shape> fixed = pinned();
    std::vector<bool> used(TalvaneIslandTiles::LAST_AUTOTILE + 1, false);
    std::map<int, Shape> by_tile;
    for (const auto& entry : fixed) {
        used[entry.tile] = true;
        by_tile[entry.tile] = entry.shape;
    }
    int next = 1;
    for (const Shape& shape : shapes_in_order()) {
        bool is_fixed = false;
        for (const auto& entry : fixed) is_fixed = is_fixed || entry.shape == shape;
        if (is_fixed) continue;
        while (next <= TalvaneIslandTiles::LAST_AUTOTILE && used[next]) ++next;
        if (next > TalvaneIslandTiles::LAST_AUTOTILE) break;  // the list fits: 99 shapes
        used[next] = true;
        by_tile[next] = shape;
    }
    std::vector<TalvaneIslandTiles::Shape> out;
    for (const auto& [tile, shape] : by_tile) out.push_back({tile, shape});
    return out;
}

// Whether one column of a neighbourhood, top to bottom, can come out of the
// cliff rule: a sea cell under grass becomes cliff, and so does a sea cell
// under such a cliff, so cliffs hang under grass and are one or two cells tall.
bool column_occurs(uint8_t top, uint8_t middle, uint8_t bottom) {
    if (middle == SEA && top == GRASS) return false;
    if (middle == CLIFF && top == SEA) return false;
    if (bottom == SEA && (middle == GRASS || (middle == CLIFF && top == GRASS))) return false;
    if (bottom == CLIFF && (middle == SEA || (middle == CLIFF && top == CLIFF))) return false;
    return true;
}

int tile_of_shape(const Shape& shape) {
    if (shape.is_open_sea()) return TalvaneIslandTiles::NONE;
    for (const auto& entry : TalvaneIslandTiles::SHAPES()) {
        if (entry.shape == shape) return entry.tile;
    }
    return TalvaneIslandTiles::NONE;
}

std::vector<TalvaneIslandTiles::Rule> build_rules() {
    constexpr uint8_t DIGITS[] = {SEA, GRASS, CLIFF};
    std::vector<TalvaneIslandTiles::Rule> rules;
    constexpr int SOLID_CLIFF = TalvaneIslandTiles::KEY_COUNT - 1;
    // Keys grow with the digits in reading order, so walking the digits in
    // ascending order lists the rows in ascending key order.
    std::array<uint8_t, 9> d{};
    for (int code = 0; code < 19683; ++code) {  // 3^9 neighbourhoods of sea, grass and cliff
        int rest = code;
        for (int i = 8; i >= 0; --i) {
            d[i] = DIGITS[rest % 3];
            rest /= 3;
        }
        bool occurs = true;
        for (int column = 0; column < 3 && occurs; ++column) {
            occurs = column_occurs(d[column], d[column + 3], d[column + 6]);
        }
        const int key = TalvaneIslandTiles::key_of(d);
        if (!occurs && key != SOLID_CLIFF) continue;
        rules.push_back({key, tile_of_shape(IslandTileShape::of(d))});
    }
    return rules;
}

// Table lookups by key, filled from the rows and, for absent keys, with the
// nearest rule on first use. The table never changes, so neither does this.
constexpr int16_t UNKNOWN = -2;

std::vector<int16_t>& lookup() {
    static std::vector<int16_t> table = [] {
        std::vector<int16_t> t(TalvaneIslandTiles::KEY_COUNT, UNKNOWN);
        for (const auto& rule : TalvaneIslandTiles::RULES()) t[rule.key] = static_cast<int16_t>(rule.tile);
        return t;
    }();
    return table;
}

struct DecodedRow {
    std::array<uint8_t, 9> digits;
    int tile;
};

const std::vector<DecodedRow>& decoded_rows() {
    static const std::vector<DecodedRow> rows = [] {
        std::vector<DecodedRow> out;
        for (const auto& rule : TalvaneIslandTiles::RULES()) {
            out.push_back({TalvaneIslandTiles::digits_of(rule.key), rule.tile});
        }
        return out;
    }();
    return rows;
}

struct AtlasCache {
    bool tried = false;
    std::optional<Image> image;
};

AtlasCache& atlas_cache() {
    static AtlasCache cache;
    [[maybe_unused]] static const bool registered = CacheRegistry::add("island tiles", &TalvaneIslandTiles::clear_atlas);
    return cache;
}

}  // namespace

const std::vector<TalvaneIslandTiles::Shape>& TalvaneIslandTiles::SHAPES() {
    static const std::vector<Shape> shapes = build_shapes();
    return shapes;
}

const std::vector<TalvaneIslandTiles::Rule>& TalvaneIslandTiles::RULES() {
    static const std::vector<Rule> rules = build_rules();
    return rules;
}

int TalvaneIslandTiles::key_of(const std::array<uint8_t, 9>& digits) {
    int key = 0;
    for (uint8_t digit : digits) key = key * 4 + (digit & 3);
    return key;
}

std::array<uint8_t, 9> TalvaneIslandTiles::digits_of(int key) {
    std::array<uint8_t, 9> digits{};
    for (int i = 8; i >= 0; --i) {
        digits[i] = static_cast<uint8_t>(key & 3);
        key >>= 2;
    }
    return digits;
}

int TalvaneIslandTiles::tile_for(int key) {
    if (key < 0 || key >= KEY_COUNT) return NONE;
    int16_t& entry = lookup()[key];
    if (entry == UNKNOWN) entry = static_cast<int16_t>(nearest_rule(key));
    return entry;
}

int TalvaneIslandTiles::nearest_rule(int key) {
    if (key < 0 || key >= KEY_COUNT) return NONE;
    constexpr int WEIGHT[9] = {1, 2, 1, 2, 0, 2, 1, 2, 1};  // sides 2, corners 1
    const std::array<uint8_t, 9> wanted = digits_of(key);
    int best_score = 1 << 30;
    int best_tile = NONE;
    for (const DecodedRow& row : decoded_rows()) {
        if (row.digits[4] != wanted[4]) continue;
        int score = 0;
        for (int i = 0; i < 9; ++i) {
            if (row.digits[i] != wanted[i]) score += WEIGHT[i];
        }
        if (score < best_score) {
            best_score = score;
            best_tile = row.tile;
        }
    }
    return best_tile;
}

Rect2i TalvaneIslandTiles::tile_rect(int tile) {
    return {(tile % COLUMNS) * TILE, (tile / COLUMNS) * TILE, TILE, TILE};
}

const Image* TalvaneIslandTiles::atlas() {
    AtlasCache& cache = atlas_cache();
    if (!cache.tried) {
        cache.tried = true;
        std::string error;
        const std::optional<std::string> bytes = GameData::read(ATLAS, &error);
        if (bytes) cache.image = Image::load_png(*bytes, &error);
        if (!cache.image) {
            logging::error("island tiles: cannot read " + std::string(ATLAS) + ": " + error);
        }
    }
    return cache.image ? &*cache.image : nullptr;
}

void TalvaneIslandTiles::clear_atlas() {
    atlas_cache() = AtlasCache{};
}
