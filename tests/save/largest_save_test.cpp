// The save reader's bounds are counted from the largest save the rules let a
// player build. This builds that save and checks that it loads, so that a
// bound cut too short shows here rather than as a player's lost save.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/talvane_catalog.h"
#include "engine/core/files.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_storage.h"
#include "professions/prototype_progress.h"
#include "professions/save_limits.h"
#include "world/talvane_island_gen.h"
#include "save/save_test_records.h"
#include "support/temp_dir.h"

namespace {

std::size_t count_values(const Value& value) {
    std::size_t count = 1;
    if (value.is_structured()) {
        for (const Value& child : value) count += count_values(child);
    }
    return count;
}

// Every cell a piece may stand on, level by level.
std::vector<Vec2i> cells_of(int level) {
    std::vector<Vec2i> cells;
    const Rect2i area = level == 0 ? TalvanePlot::YARD : Rect2i{0, 0, TalvanePlot::ROOM_MAX.x, TalvanePlot::ROOM_MAX.y};
    for (int y = area.position.y; y < area.position.y + area.size.y; ++y) {
        for (int x = area.position.x; x < area.position.x + area.size.x; ++x) cells.push_back({x, y});
    }
    return cells;
}

// The longest item ids first, each chest holding 24 different ones.
std::vector<std::string> longest_ids() {
    std::vector<std::string> ids;
    for (const auto& [id, item] : TalvaneCatalog::ITEMS()) ids.push_back(id);
    std::stable_sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    ids.resize(static_cast<std::size_t>(TalvaneStorage::CAPACITY));
    return ids;
}

PrototypeProgress largest_record() {
    PrototypeProgress p = save_test::built_record();
    p.plot.extension = TalvanePlot::MAX_EXTENSION;
    p.plot.floors = TalvanePlot::MAX_FLOORS;
    EXPECT_EQ(p.plot.validation_error(), "");
    // As much added land as the rules allow, grown out from the shore.
    for (bool grew = true; grew && p.plot.land.size() < static_cast<std::size_t>(TalvanePlot::MAX_LAND);) {
        grew = false;
        for (int y = 0; y < TalvaneIslandGen::TILES; ++y) {
            for (int x = 0; x < TalvaneIslandGen::TILES; ++x) {
                const std::string tile = TalvanePlot::key({x, y});
                if (p.plot.land.size() >= static_cast<std::size_t>(TalvanePlot::MAX_LAND) || p.plot.land.contains(tile)) {
                    continue;
                }
                p.plot.land.set(tile, "land");
                if (p.plot.land_error().empty()) {
                    grew = true;
                } else {
                    p.plot.land.erase(tile);
                }
            }
        }
    }
    EXPECT_EQ(p.plot.land.size(), static_cast<std::size_t>(TalvanePlot::MAX_LAND));
    EXPECT_EQ(p.plot.validation_error(), "");
    // Stairs on the two lower indoor levels open the two above.
    for (int level = 1; level <= 2; ++level) {
        FurnitureLevel& pieces = p.plot.furniture[static_cast<std::size_t>(level)];
        for (const Vec2i cell : cells_of(level)) {
            const std::string key = TalvaneFurniture::key("stairs", cell);
            pieces.set(key, FurniturePiece{"stairs", 0});
            if (p.plot.validation_error().empty()) break;
            pieces.erase(key);
        }
        EXPECT_FALSE(p.plot.stairs_cells(level).empty()) << level;
    }
    std::size_t chests = p.containers.size();
    // Chests until the limit, then braziers (the piece with the most fields),
    // wherever the rules let a piece stand.
    for (int level = 0; level < TalvanePlot::FLOORS; ++level) {
        FurnitureLevel& pieces = p.plot.furniture[static_cast<std::size_t>(level)];
        const std::set<Vec2i> taken = TalvaneFurniture::occupied(pieces);
        for (const Vec2i cell : cells_of(level)) {
            if (taken.contains(cell)) continue;
            const std::string kind = chests < TalvaneStorage::MAX_CONTAINERS ? "chest" : "torch";
            const std::string key = TalvaneFurniture::key(kind, cell);
            pieces.set(key, FurniturePiece{kind, 3});
            if (!p.plot.validation_error().empty()) {
                pieces.erase(key);
                continue;
            }
            if (kind == "chest") {
                p.containers.set(TalvaneStorage::key(level, cell), {});
                ++chests;
            }
        }
    }
    EXPECT_EQ(chests, TalvaneStorage::MAX_CONTAINERS);
    const std::vector<std::string> ids = longest_ids();
    for (const std::string& chest : p.containers.keys()) {
        ItemCounts full;
        for (const std::string& id : ids) full.set(id, TalvaneCatalog::item(id)->max_stack);
        p.containers.set(chest, std::move(full));
    }
    return p;
}

TEST(LargestSave, LoadsWithinTheBoundsCountedFromTheRules) {
    const PrototypeProgress largest = largest_record();
    const Value data = largest.to_data();
    const std::string text = dump_json(data);
    ::testing::Test::RecordProperty("bytes", std::to_string(text.size()));
    ::testing::Test::RecordProperty("values", std::to_string(count_values(data)));
    // The counts behind the bounds cover it without their margin...
    EXPECT_LE(count_values(data), save_limits::LARGEST_VALUES);
    EXPECT_LE(text.size(), save_limits::LARGEST_BYTES);
    EXPECT_LE(data["containers"].size(), save_limits::LARGEST_MEMBERS);

    // ...and it reads back whole from a file.
    TempDir dir;
    const std::string path = dir.file("save.json");
    ASSERT_EQ(largest.save_to(path), 0);
    PrototypeProgress loaded;
    std::string refusal;
    const SaveFileReading reading = PrototypeProgress::read_save_file(path);
    ASSERT_EQ(reading.kind, SaveFileReading::Kind::readable) << reading.error;
    ASSERT_TRUE(loaded.apply_data(reading.data, &refusal)) << refusal;
    EXPECT_EQ(loaded.containers.size(), TalvaneStorage::MAX_CONTAINERS);
    EXPECT_EQ(dump_json(loaded.to_data()), text);
}

// The same largest save as a file, as this version writes it: a later
// change of the bounds or of the reader must still load it whole.
TEST(LargestSave, FixtureOfTheLargestSaveLoads) {
    const std::string original =
        files::read_file(TALVANE_FIXTURES_DIR "/saves/largest_v28.json", save_limits::MAX_BYTES).value_or("");
    ASSERT_FALSE(original.empty());
    TempDir dir;
    const std::string path = dir.file(PrototypeProgress::SAVE_FILE);
    ASSERT_EQ(files::write_atomic(path, original), 0);
    PrototypeProgress loaded;
    ASSERT_TRUE(loaded.load_from(path));
    EXPECT_FALSE(loaded.archived_previous);
    EXPECT_EQ(loaded.containers.size(), TalvaneStorage::MAX_CONTAINERS);
    EXPECT_EQ(loaded.plot.land.size(), static_cast<std::size_t>(TalvanePlot::MAX_LAND));
    EXPECT_EQ(dump_json(loaded.to_data()), original);
}

}  // namespace
