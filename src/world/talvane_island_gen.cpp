/*
 * Builds an island as a 28 x 28 grid of cell classes and derives from that grid its autotile
 * numbers, picture, walkability, blocking rectangles and free spots. A seeded, wavy disc is
 * smoothed, joined to its dock and given cliffs; compose then lays land edits over such a grid and
 * works the cliffs out anew. Random choices come from a det::Rng seeded by the given seed or by
 * the grid itself, so the order of draws and scans is part of the result. Only generated shapes
 * are cached here.
 */
#include "world/talvane_island_gen.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <utility>

#include "engine/canvas/image.h"
#include "engine/core/det.h"
#include "housing/talvane_plot.h"
#include "world/talvane_island.h"
#include "world/talvane_island_tiles.h"

namespace {

constexpr int N = TalvaneIslandGen::TILES;

int index_of(int x, int y) { return y * N + x; }
bool inside(int x, int y) { return x >= 0 && y >= 0 && x < N && y < N; }

// The cell of a marker coordinate, floor(v / 16). Markers come from map
// files, so an absurd value is held to a range where the arithmetic below
// stays exact; any such area lies wholly outside the grid anyway.
int cell_of(double v) {
    const double cell = det::floor_div(v, static_cast<double>(TalvaneIslandGen::TILE));
    if (!(cell > -1.0e6)) return -1000000;  // NaN included
    if (cell > 1.0e6) return 1000000;
    return static_cast<int>(cell);
}

using LandMask = IslandMask;

void mark(LandMask& land, Rect2i area) {
    const int x0 = std::max(area.position.x, 0), x1 = std::min(area.end().x, N);
    const int y0 = std::max(area.position.y, 0), y1 = std::min(area.end().y, N);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) land[index_of(x, y)] = true;
    }
}

// Two rows or columns of sea at the top, left and right, four at the bottom.
void trim(LandMask& land) {
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            // Grass ending at row 23 leaves room for its two cliff rows, 24 and 25, with sea still
            // below. The cleared corner (0, 0) is also where keep_joined starts its flood of the
            // sea.
            if (y < 2 || y > 23 || x < 2 || x > 25) land[index_of(x, y)] = false;
        }
    }
}

// Cells reached from `start` through side neighbours for which `passable`
// holds; nothing when the start itself is not passable.
template <typename Passable>
IslandMask flood(int sx, int sy, Passable passable) {
    IslandMask reached{};
    if (!inside(sx, sy) || !passable(index_of(sx, sy))) return reached;
    std::deque<std::pair<int, int>> open{{sx, sy}};
    // Cells are marked when queued, not when taken out, so none is queued twice.
    reached[index_of(sx, sy)] = true;
    constexpr int DX[] = {1, -1, 0, 0};
    constexpr int DY[] = {0, 0, 1, -1};
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        for (int k = 0; k < 4; ++k) {
            const int nx = x + DX[k], ny = y + DY[k];
            if (!inside(nx, ny)) continue;
            const int i = index_of(nx, ny);
            if (reached[i] || !passable(i)) continue;
            reached[i] = true;
            open.emplace_back(nx, ny);
        }
    }
    return reached;
}

// Keyed by seed and personal alone. The plot and dock areas also shape a grid, so the cache must
// be cleared when the markers behind them change.
std::map<std::pair<int64_t, bool>, IslandGrid>& shape_cache() {
    static std::map<std::pair<int64_t, bool>, IslandGrid> cache;
    return cache;
}

bool is_walkable_class(uint8_t c) { return c == TalvaneIslandGen::GRASS || c == TalvaneIslandGen::BRIDGE; }

// Bridges are drawn by the housing view, so the autotiles see sea there.
uint8_t autotile_digit(uint8_t c) {
    return c == TalvaneIslandGen::GRASS || c == TalvaneIslandGen::CLIFF ? c : TalvaneIslandGen::SEA;
}

bool inner_grass(const IslandGrid& grid, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (TalvaneIslandGen::class_at(grid, x + dx, y + dy) != TalvaneIslandGen::GRASS) return false;
        }
    }
    return true;
}

}  // namespace

Rect2i TalvaneIslandGen::plot_cells(Vec2 parcelle) {
    return {cell_of(parcelle.x) - 2, cell_of(parcelle.y) - 1, 14, 17};
}

// A marker at (216, 360) sits in cell (13, 22) and gives columns 11 to 15 and rows 22 to 25; trim
// later turns rows 24 and 25 back to sea.
Rect2i TalvaneIslandGen::dock_cells(Vec2 ponton) {
    return {cell_of(ponton.x) - 2, cell_of(ponton.y), 5, 4};
}

Rect2i TalvaneIslandGen::plot_cells() { return plot_cells(TalvaneIsland::PLOT_OFFSET()); }

Rect2i TalvaneIslandGen::dock_cells() { return dock_cells(TalvaneIsland::DOCK_OFFSET()); }

IslandGrid TalvaneIslandGen::classes(int64_t seed, bool personal) {
    auto& cache = shape_cache();
    const auto key = std::make_pair(seed, personal);
    const auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    const IslandGrid grid = generate(seed, personal, plot_cells(), dock_cells());
    cache.emplace(key, grid);
    return grid;
}

void TalvaneIslandGen::clear_cache() { shape_cache().clear(); }

IslandGrid TalvaneIslandGen::generate(int64_t seed, bool personal, Rect2i plot, Rect2i dock) {
    // The draws, in this order and with these ranges, are the island's shape.
    det::Rng rng(static_cast<uint64_t>(seed));
    const double cx = 14.0 + rng.randf_range(-1.0, 1.0);
    const double cy = 12.5 + rng.randf_range(-0.8, 0.8);
    // Each branch makes one draw, so the draws after it hold the same place in the sequence for
    // both kinds of island.
    const double r0 = personal ? rng.randf_range(9.0, 11.0) : rng.randf_range(7.5, 11.0);
    std::array<double, 4> amplitude{};
    std::array<double, 4> phase{};
    for (int h = 2; h <= 5; ++h) {
        // Higher waves are shallower: h = 2 swings 0.4 to 1.6 cells, h = 5 only 0.16 to 0.64.
        // Whole-number h lets the coast meet itself where the angle jumps from pi to -pi.
        amplitude[h - 2] = rng.randf_range(0.4, 1.6) / h * 2.0;
        phase[h - 2] = rng.randf_range(0.0, det::TAU);
    }

    LandMask land{};
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            const double theta = det::atan2(dy, dx);
            double wobble = 0.0;
            for (int h = 2; h <= 5; ++h) wobble += amplitude[h - 2] * det::sin(h * theta + phase[h - 2]);
            land[index_of(x, y)] = std::sqrt(dx * dx + dy * dy) < r0 + wobble;
        }
    }

    // trim comes last so that the sea border wins over areas reaching into it. All this runs again
    // after each pass because smoothing eats corners: the corner of a lone rectangle counts 4 land
    // cells of 9 and would turn to sea.
    auto reserve = [&](LandMask& mask) {
        mark(mask, dock);
        if (personal) mark(mask, plot);
        trim(mask);
    };
    reserve(land);
    for (int pass = 0; pass < 3; ++pass) {
        // A separate mask keeps each count on the former pass; writing in place would make the
        // coast depend on scan order. Cells beyond the grid count as sea.
        LandMask next{};
        for (int y = 0; y < N; ++y) {
            for (int x = 0; x < N; ++x) {
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (inside(x + dx, y + dy) && land[index_of(x + dx, y + dy)]) ++count;
                    }
                }
                next[index_of(x, y)] = count >= 5;
            }
        }
        land = next;
        reserve(land);
    }

    // The start lies in the dock area, one column right of the marker's cell and one row below it.
    // If it is not land, nothing joins and the island becomes all sea.
    land = keep_joined(land, {dock.position.x + 3, dock.position.y + 1});
    IslandGrid grid{};
    for (int i = 0; i < N * N; ++i) grid[i] = land[i] ? GRASS : SEA;
    add_cliffs(grid);
    return grid;
}

// Land not joined by sides to the start becomes sea, while water enclosed by the joined land
// becomes land, since the corner's flood cannot get there. The corner itself must not be joined
// land, or nothing would count as outside and the whole grid would be kept.
IslandMask TalvaneIslandGen::keep_joined(const IslandMask& land, Vec2i start) {
    const auto joined = flood(start.x, start.y, [&](int i) { return land[i]; });
    // The open sea is what the corner reaches around the joined land.
    const auto outside = flood(0, 0, [&](int i) { return !joined[i]; });
    IslandMask kept{};
    for (int i = 0; i < N * N; ++i) kept[i] = !outside[i];
    return kept;
}

IslandGrid TalvaneIslandGen::compose(const IslandGrid& base, const PlotLand& land) {
    if (land.empty()) return base;
    IslandGrid grid{};
    // Former cliffs and bridges go back to sea, because added land can cover or move a cliff;
    // add_cliffs lays them again from the grass.
    for (int i = 0; i < N * N; ++i) grid[i] = base[i] == GRASS ? GRASS : SEA;
    std::vector<Vec2i> bridges;
    for (const auto& [key, kind] : land) {
        const std::optional<Vec2i> cell = TalvanePlot::coordinate(key);
        if (!cell || !inside(cell->x, cell->y)) continue;
        if (kind == "land") {
            grid[index_of(cell->x, cell->y)] = GRASS;
        } else if (kind == "bridge") {
            bridges.push_back(*cell);
        }
    }
    add_cliffs(grid);
    // Bridges wait until the cliffs are laid: add_cliffs fills only sea cells, so an earlier
    // bridge would leave a gap in a cliff. A bridge on grass or cliff has no effect.
    for (const Vec2i& cell : bridges) {
        uint8_t& c = grid[index_of(cell.x, cell.y)];
        if (c == SEA) c = BRIDGE;
    }
    return grid;
}

IslandGrid TalvaneIslandGen::all_sea() {
    IslandGrid grid{};
    grid.fill(SEA);
    return grid;
}

uint8_t TalvaneIslandGen::class_at(const IslandGrid& grid, int x, int y) {
    return inside(x, y) ? grid[index_of(x, y)] : SEA;
}

// Scans downward in place, so the row above is already settled. Below grass at row 10, rows 11 and
// 12 become cliff; row 13 finds cliff two rows up, not grass, and stays sea.
void TalvaneIslandGen::add_cliffs(IslandGrid& grid) {
    for (int y = 1; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            uint8_t& c = grid[index_of(x, y)];
            if (c != SEA) continue;
            const uint8_t above = grid[index_of(x, y - 1)];
            if (above == GRASS || (y >= 2 && above == CLIFF && grid[index_of(x, y - 2)] == GRASS)) c = CLIFF;
        }
    }
}

std::array<int, 784> TalvaneIslandGen::tiles(const IslandGrid& grid) {
    std::array<int, 784> out{};
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            int key = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                // Packs the 3 x 3 neighbourhood, row by row from the top left, as nine base-4
                // digits; the cell itself is the fifth and weighs 256. Neighbours off the grid
                // read as sea.
                for (int dx = -1; dx <= 1; ++dx) key = key * 4 + autotile_digit(class_at(grid, x + dx, y + dy));
            }
            out[index_of(x, y)] = TalvaneIslandTiles::tile_for(key);
        }
    }
    return out;
}

std::optional<Image> TalvaneIslandGen::image(const IslandGrid& grid) {
    const Image* atlas = TalvaneIslandTiles::atlas();
    if (!atlas) return std::nullopt;
    std::optional<Image> picture = Image::create(SIZE, SIZE);
    if (!picture) return std::nullopt;

    const std::array<int, 784> numbers = tiles(grid);
    const Rect2i sea = TalvaneIslandTiles::tile_rect(TalvaneIslandTiles::SEA);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const int tile = numbers[index_of(x, y)];
            if (tile <= 0) continue;
            const Vec2i at{x * TILE, y * TILE};
            picture->blit_rect(*atlas, sea, at);
            picture->blend_rect(*atlas, TalvaneIslandTiles::tile_rect(tile), at);
        }
    }

    // Flora follows from the grid alone, so every peer draws the same flowers.
    det::Rng rng(det::hash_bytes(grid));
    for (int y = 1; y <= N - 2; ++y) {
        for (int x = 1; x <= N - 2; ++x) {
            if (!inner_grass(grid, x, y)) continue;
            // Only inner grass consumes draws, and a second draw follows only where a flower
            // grows, so one changed cell can alter the flowers of the whole island.
            if (rng.randf() >= FLORA_CHANCE) continue;
            const auto pick = static_cast<size_t>(rng.randi_range(0, TalvaneIslandTiles::FLORA.size() - 1));
            picture->blend_rect(*atlas, TalvaneIslandTiles::tile_rect(TalvaneIslandTiles::FLORA[pick]),
                                {x * TILE, y * TILE});
        }
    }
    return picture;
}

// Takes pixels from the square's top-left corner. Floor, not truncation, sends -0.5 to cell -1,
// and the range is checked before the casts, which are undefined for values an int cannot hold.
bool TalvaneIslandGen::walkable(const IslandGrid& grid, Vec2 local) {
    const double cx = det::floor_div(local.x, static_cast<double>(TILE));
    const double cy = det::floor_div(local.y, static_cast<double>(TILE));
    if (!(cx >= 0.0 && cx < N && cy >= 0.0 && cy < N)) return false;  // NaN included
    return is_walkable_class(grid[index_of(static_cast<int>(cx), static_cast<int>(cy))]);
}

// Covers the unwalkable cells by cutting each row into runs; a run with the same first and last
// column as one just above lengthens that rectangle instead of adding another. An all-sea grid
// gives one rectangle of 448 x 448.
std::vector<Rect2> TalvaneIslandGen::solids(const IslandGrid& grid) {
    struct Run {
        int first = 0;
        int last = 0;
        // An index rather than a pointer, as rects may move its elements when it grows.
        size_t rect = 0;
    };
    std::vector<Rect2> rects;
    std::vector<Run> above;
    for (int y = 0; y < N; ++y) {
        std::vector<Run> row;
        int x = 0;
        while (x < N) {
            if (is_walkable_class(grid[index_of(x, y)])) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < N && !is_walkable_class(grid[index_of(x, y)])) ++x;
            const int last = x - 1;
            const auto same = std::find_if(above.begin(), above.end(),
                                           [&](const Run& r) { return r.first == first && r.last == last; });
            if (same != above.end()) {
                rects[same->rect].size.y += TILE;
                row.push_back({first, last, same->rect});
            } else {
                rects.emplace_back(first * TILE, y * TILE, (last - first + 1) * TILE, TILE);
                row.push_back({first, last, rects.size() - 1});
            }
        }
        above = std::move(row);
    }
    return rects;
}

std::vector<Vec2> TalvaneIslandGen::spots(const IslandGrid& grid, int64_t seed, int count,
                                          const std::vector<Rect2>& avoid, double spacing,
                                          const std::vector<Vec2>& taken) {
    std::vector<Vec2> candidates;
    for (int y = 1; y <= N - 2; ++y) {
        for (int x = 1; x <= N - 2; ++x) {
            if (inner_grass(grid, x, y) && class_at(grid, x, y + 2) == GRASS) {
                candidates.emplace_back(x * TILE + 8.0, y * TILE + 10.0);
            }
        }
    }

    auto too_close = [spacing](const std::vector<Vec2>& points, Vec2 p) {
        return std::any_of(points.begin(), points.end(), [&](Vec2 q) { return p.distance_to(q) < spacing; });
    };
    std::vector<Vec2> accepted;
    det::Rng rng(static_cast<uint64_t>(seed));
    int draws = 0;
    while (static_cast<int>(accepted.size()) < count && !candidates.empty() && draws < MAX_SPOT_DRAWS) {
        const auto pick = static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(candidates.size()) - 1));
        ++draws;
        const Vec2 p = candidates[pick];
        // Removal keeps the order, and rejected picks use a draw too, so grid and seed alone fix
        // the sequence of picks; avoid, taken and spacing only decide which are kept. A rejected
        // point is not tried again, so fewer than count may come back.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        const bool avoided = std::any_of(avoid.begin(), avoid.end(), [&](const Rect2& r) { return r.has_point(p); });
        if (avoided || too_close(accepted, p) || too_close(taken, p)) continue;
        accepted.push_back(p);
    }
    return accepted;
}
