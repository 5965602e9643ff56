#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "housing/plot_test_plots.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_home.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_plot.h"
#include "housing/talvane_storage.h"
#include "professions/prototype_progress.h"
#include "world/talvane_hub.h"

// Whatever a save held, once read it is written in the current format, and
// the autosave comes back to that text: what one load accepted, the next must
// accept too, writing the same bytes. Older plots are where this broke.

namespace {

// Reads the text as a save, writes it, reads that back and writes again.
// The empty text when the first read refused it; the failure otherwise.
::testing::AssertionResult reads_back_the_same(const Value& data, bool& accepted) {
    PrototypeProgress first;
    accepted = first.apply_data(data);
    if (!accepted) return ::testing::AssertionSuccess();
    const std::string plot_refusal = first.plot.validation_error();
    if (!plot_refusal.empty()) return ::testing::AssertionFailure() << "plot kept as read: " << plot_refusal;
    const std::string written = dump_json(first.to_data());
    const std::optional<Value> parsed = parse_json(written);
    if (!parsed) return ::testing::AssertionFailure() << "unreadable text written";
    PrototypeProgress second;
    std::string refusal;
    if (!second.apply_data(*parsed, &refusal)) {
        return ::testing::AssertionFailure() << "second load refused: " << refusal << "\n" << written;
    }
    const std::string again = dump_json(second.to_data());
    if (again != written) return ::testing::AssertionFailure() << "second save differs:\n" << written << "\n" << again;
    return ::testing::AssertionSuccess();
}

TEST(OlderPlotRoundTrip, EveryAcceptedFixture) {
    int accepted_count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TALVANE_FIXTURES_DIR "/saves")) {
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        const std::optional<std::string> text = files::read_file(path, PrototypeProgress::MAX_SAVE_BYTES);
        ASSERT_TRUE(text);
        const std::optional<Value> data = parse_json(*text);
        // Saves older than the epoch are set aside, never read.
        const std::optional<int64_t> version = data ? json_whole(*data, "version", 0, 1000) : std::nullopt;
        if (!version || *version < PrototypeProgress::EPOCH) continue;
        bool accepted = false;
        EXPECT_TRUE(reads_back_the_same(*data, accepted));
        accepted_count += accepted ? 1 : 0;
    }
    EXPECT_GE(accepted_count, 6);
}

// A plot as a player of the cell-by-cell days could have left it: older
// floors with walls and roofs, outdoor pieces of every kind (stairs, chests
// and beds among them) anywhere in the yard, a house anywhere, land anywhere.
struct OlderRecordMaker {
    std::mt19937_64 rng;

    int below(int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }

    template <typename T>
    const T& pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }

    Value make() {
        PrototypeProgress record;
        TalvanePlot& plot = record.plot;
        plot.slot = chance(5) ? -1 : below(TalvanePlot::SLOT_COUNT);
        plot.revision = between(0, 40);
        plot.extension = between(0, TalvanePlot::MAX_EXTENSION);
        plot.floors = between(0, TalvanePlot::MAX_FLOORS);
        if (plot.slot >= 0 && chance(60)) add_floor(plot);
        if (chance(60)) plot.house = PlotHouse{pick(TalvaneHouses::ORDER()), yard_cell()};
        for (int i = between(0, 6); i > 0; --i) {
            plot.land.set(TalvanePlot::key({between(0, 27), between(0, 27)}), chance(50) ? "land" : "bridge");
        }
        const std::vector<std::string> kinds = TalvaneFurniture::ITEMS().keys();
        for (int i = between(0, 6); i > 0; --i) {
            const std::string& kind = pick(kinds);
            const Vec2i cell = chance(30) ? Vec2i{between(0, 9), between(0, 9)} : yard_cell();
            plot.furniture[0].set(TalvaneFurniture::key(kind, cell), FurniturePiece{kind, between(0, 3)});
        }
        // Indoor furniture too, which the older rules stood on the older
        // upper floor: a chest or a bed there goes back to the bag whatever
        // house the plot has. Now and then a piece on a higher level, which
        // the older rules refuse unless it finds a floor.
        if (plot.slot >= 0 && chance(60)) add_upper_floor(plot);
        const std::vector<std::string> upper = plot.upper_cells.keys();
        for (int level = 1; level < TalvanePlot::FLOORS; ++level) {
            const bool on_floor = level == 1 && !upper.empty();
            for (int i = chance(on_floor ? 90 : 5) ? 1 : 0; i > 0; --i) {
                const std::string& kind = pick(kinds);
                const Vec2i cell = on_floor ? *TalvanePlot::coordinate(pick(upper)) : Vec2i{between(0, 9), between(0, 7)};
                plot.furniture[static_cast<std::size_t>(level)].set(TalvaneFurniture::key(kind, cell),
                                                                    FurniturePiece{kind, between(0, 3)});
            }
        }
        for (int level = 0; level < TalvanePlot::FLOORS; ++level) {
            for (const auto& [piece_key, piece] : plot.furniture[static_cast<std::size_t>(level)]) {
                const Vec2i cell = *TalvaneFurniture::anchor(piece_key);
                if (piece.kind == "chest") {
                    record.containers.set(TalvaneStorage::key(level, cell), {{"wood", between(1, 30)}});
                }
                if (piece.kind == "bed" && record.home.empty() && chance(70)) {
                    record.home = TalvaneHome::record(level, cell);
                }
            }
        }
        record.player_position = TalvaneHub::RESPAWN();

        Value data = record.to_data();
        data["version"] = between(static_cast<int>(PrototypeProgress::EPOCH), static_cast<int>(PrototypeProgress::VERSION));
        // Without older layers, only the format says the plot is older; the
        // first plots wrote none at all, and a plot of the current format
        // that still holds older layers is read under the older rules too.
        if (chance(10)) {
            data["plot"].erase("format");
        } else if (plot.has_built() && chance(20)) {
            data["plot"]["format"] = TalvanePlot::FORMAT;
        } else {
            data["plot"]["format"] = between(0, 1);
        }
        return data;
    }

    // An older upper floor over the first one, reached by older stairs from
    // it as the older rules ask; a roof then covers the upper floor.
    void add_upper_floor(TalvanePlot& plot) {
        for (const std::string& cell_key : plot.cells.keys()) {
            const Vec2i at = *TalvanePlot::coordinate(cell_key);
            for (int rotation = 0; rotation < 4; ++rotation) {
                if (!plot.cells.contains(TalvanePlot::key(TalvanePlot::landing(at, rotation))) ||
                    plot.edges.contains(TalvanePlot::edge_key(at, rotation))) {
                    continue;
                }
                plot.stairs.set(cell_key, LegacyStair{rotation});
                for (const auto& [floor_key, cell] : plot.cells) plot.upper_cells.set(floor_key, cell);
                for (const std::string& roof_key : plot.roofs.keys()) plot.roofs.set(roof_key, LegacyRoof{1, 0});
                return;
            }
        }
    }

    // Mostly near the plot grid, where the island's grass is; now and then
    // anywhere in the yard, sea and cliffs included.
    Vec2i yard_cell() {
        if (chance(80)) return {between(-2, 12), between(-2, 12)};
        return {between(TalvanePlot::YARD.position.x, TalvanePlot::YARD.end().x - 1),
                between(TalvanePlot::YARD.position.y, TalvanePlot::YARD.end().y - 1)};
    }

    // A rectangle of older floor in the plot grid, walled along its top, with
    // an older roof over one of its cells.
    void add_floor(TalvanePlot& plot) {
        const Vec2i corner{between(0, 7), between(0, 7)};
        const Vec2i size{between(1, 3), between(1, 3)};
        for (int x = corner.x; x < corner.x + size.x; ++x) {
            for (int y = corner.y; y < corner.y + size.y; ++y) plot.cells.set(TalvanePlot::key({x, y}), {});
            if (chance(50)) plot.edges.set(TalvanePlot::edge_key({x, corner.y}, 0), LegacyEdge{"wall", false, {}});
        }
        if (chance(50)) plot.roofs.set(TalvanePlot::key(corner), LegacyRoof{0, 0});
    }
};

TEST(OlderPlotRoundTrip, RandomOlderPlots) {
    plot_test::expect_island_shape();
    OlderRecordMaker maker{std::mt19937_64{20260101}};
    int accepted_count = 0;
    int converted = 0;
    int indoors = 0;
    for (int i = 0; i < 5000; ++i) {
        const Value data = maker.make();
        bool accepted = false;
        ASSERT_TRUE(reads_back_the_same(data, accepted)) << "record " << i;
        if (!accepted) continue;
        ++accepted_count;
        TalvanePlot as_read;
        as_read.apply_data(data["plot"]);
        converted += as_read.validation_error().empty() ? 0 : 1;
        indoors += std::any_of(as_read.furniture.begin() + 1, as_read.furniture.end(),
                               [](const FurnitureLevel& pieces) { return !pieces.empty(); })
                       ? 1
                       : 0;
    }
    // The maker must reach the cases that matter: records the older rules
    // accept, most of them holding something the current rules refuse, and
    // a good share with indoor furniture to take away.
    EXPECT_GE(accepted_count, 1500);
    EXPECT_GE(converted, 1000);
    EXPECT_GE(indoors, 150);
}

}  // namespace
