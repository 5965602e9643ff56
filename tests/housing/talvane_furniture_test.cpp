/*
 * Exercises the furniture rules on plain data, with no scene: the catalog and its side tables, the
 * cells a piece covers, the text keys that join a kind to its anchor cell, and the searches over
 * one floor. Most search tests build their floor with level_of(), which takes the kind from
 * split_key(), so a fault in key parsing shows up there too. Where pieces tie, the order in which
 * they were added decides, so the order of a piece list is part of the case.
 */
#include "housing/talvane_furniture.h"

#include <climits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

FurnitureLevel level_of(const std::vector<std::pair<std::string, int>>& pieces) {
    FurnitureLevel level;
    for (const auto& [key, rotation] : pieces) {
        const std::optional<FurnitureKey> parts = TalvaneFurniture::split_key(key);
        // EXPECT and not ASSERT, because a fatal gtest assertion needs a function returning void.
        // A bad key is reported and its piece left out.
        EXPECT_TRUE(parts.has_value()) << key;
        if (parts) level.set(key, {parts->kind, rotation, true});
    }
    return level;
}

TEST(TalvaneFurnitureCatalog, FlagsAndGates) {
    std::set<std::string> animals;
    std::vector<std::string> gated;
    for (const auto& [kind, item] : TalvaneFurniture::ITEMS()) {
        if (TalvaneFurniture::is_animal(kind)) animals.insert(kind);
        // An empty job means the piece is open to everyone. The list keeps catalog order, so
        // moving a gated piece in the catalog changes the expected result.
        if (!item.job.empty()) gated.push_back(item.job + " " + std::to_string(item.level) + " " + kind);
    }
    EXPECT_EQ(animals, (std::set<std::string>{"chicken", "cow", "beehive", "tree", "ore_rock"}));
    EXPECT_EQ(gated, (std::vector<std::string>{"builder 2 chair", "builder 3 dresser", "builder 4 clock"}));
    // The lookup is exact: another case, a trailing space or an empty name is simply no animal.
    for (const char* kind : {"trough", "stairs", "", "Chicken", "chicken ", "horse"}) {
        EXPECT_FALSE(TalvaneFurniture::is_animal(kind)) << kind;
    }
    // Costs keep the order they are listed in: it is the order of prompts and refunds.
    EXPECT_EQ(TalvaneFurniture::ITEMS().find("bed")->cost.keys(), (std::vector<std::string>{"planks", "wood"}));
    // Same two materials as the bed, the other way round: a container that sorted its keys would
    // fail here.
    EXPECT_EQ(TalvaneFurniture::ITEMS().find("plant")->cost.keys(), (std::vector<std::string>{"wood", "planks"}));
}

// A misspelt kind in a side table would match no piece and go unnoticed, so the keys are looked up
// in the catalog.
TEST(TalvaneFurnitureCatalog, SideTablesNameCatalogKinds) {
    for (const auto& [kind, station] : TalvaneFurniture::STATIONS()) {
        EXPECT_TRUE(TalvaneFurniture::ITEMS().contains(kind)) << kind;
    }
    for (const auto& [kind, height] : TalvaneFurniture::DRAWN_HEIGHT()) {
        EXPECT_TRUE(TalvaneFurniture::ITEMS().contains(kind)) << kind;
    }
    EXPECT_EQ(TalvaneFurniture::drawn_height("rug"), 0);
    EXPECT_EQ(TalvaneFurniture::drawn_height("bench"), 14);
    EXPECT_EQ(TalvaneFurniture::drawn_height("unknown"), 14);
}

TEST(TalvaneFurnitureFootprint, SizesTurnAndCellsRunByColumn) {
    // Odd turns swap the sides. Turn -1 must act like 3, although -1 % 2 is -1 in C++, so a parity
    // test against 1 would miss it.
    const std::vector<std::pair<int, Vec2i>> bed = {{0, {2, 3}}, {1, {3, 2}}, {2, {2, 3}}, {3, {3, 2}}, {-1, {3, 2}}};
    for (const auto& [turns, size] : bed) EXPECT_EQ(TalvaneFurniture::size_of("bed", turns), size) << turns;
    EXPECT_EQ(TalvaneFurniture::size_of("not_a_kind", 1), (Vec2i{1, 1}));

    EXPECT_EQ(TalvaneFurniture::cells({4, 4}, "stairs", 1), (std::vector<Vec2i>{{4, 4}, {5, 4}}));
    EXPECT_EQ(TalvaneFurniture::cells({4, 4}, "stairs", 0), (std::vector<Vec2i>{{4, 4}, {4, 5}}));
    // A bed turned once is 3 by 2, so from (-1, 0) it covers x -1 to 1 and y 0 to 1, with y
    // running fastest.
    EXPECT_EQ(TalvaneFurniture::cells({-1, 0}, "bed", 1),
              (std::vector<Vec2i>{{-1, 0}, {-1, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

TEST(TalvaneFurnitureKeys, MakeAndTakeApart) {
    EXPECT_EQ(TalvaneFurniture::key("chest", {3, -2}), "chest:3,-2");
    EXPECT_EQ(TalvaneFurniture::anchor("chest:3,-2"), (Vec2i{3, -2}));
    EXPECT_EQ(TalvaneFurniture::split_key("chest:3,-2"), (FurnitureKey{"chest", {3, -2}}));
    EXPECT_EQ(TalvaneFurniture::split_key("ore_rock:-6,-5"), (FurnitureKey{"ore_rock", {-6, -5}}));
    // The anchor reads past the first colon whatever stands before it.
    EXPECT_EQ(TalvaneFurniture::anchor("a:1,2"), (Vec2i{1, 2}));

    // A cell has one spelling: plus signs, leading zeros, minus zero and spaces are refused, so
    // two different keys cannot name the same piece and cell. 99999999999 does not fit a 32-bit
    // coordinate.
    for (const char* key : {"", "chest", "chest:", ":1,2", "a:1,2", "Chest:1,2", "chest :1,2", "chest: 1,2",
                            "chest:1,2:3", "chest::1,2", "chest:1,2,3", "chest:+1,2", "chest:01,2", "chest:-0,2",
                            "chest:1.5,2", "chest:99999999999,1", "chest;1,2"}) {
        EXPECT_EQ(TalvaneFurniture::split_key(key), std::nullopt) << key;
    }
    // anchor() is lenient about the kind but as strict about the numbers.
    for (const char* key : {"", "chest", "chest:", "chest:1,2:3", "chest: 1,2", "chest:1,"}) {
        EXPECT_EQ(TalvaneFurniture::anchor(key), std::nullopt) << key;
    }
}

TEST(TalvaneFurnitureSearch, OccupiedTakesBlockingPiecesOnly) {
    const FurnitureLevel level = level_of({
        {"rug:0,0", 0}, {"torch:3,0", 0}, {"chicken:4,0", 0}, {"stairs:5,0", 0}, {"bed:0,4", 1}, {"chest:8,8", 0},
    });
    EXPECT_EQ(TalvaneFurniture::occupied(level),
              (std::set<Vec2i>{{0, 4}, {0, 5}, {1, 4}, {1, 5}, {2, 4}, {2, 5}, {8, 8}}));
    EXPECT_TRUE(TalvaneFurniture::occupied({}).empty());
}

TEST(TalvaneFurnitureSearch, AtPrefersAnythingOverARug) {
    // The second rug comes after the chair, so at (1, 1) a later rug must not displace a piece
    // already found.
    const FurnitureLevel level = level_of({{"rug:0,0", 0}, {"chair:1,1", 0}, {"rug:1,0", 0}, {"bench:4,4", 1}});
    const std::vector<std::pair<Vec2i, std::string>> cases = {
        {{1, 1}, "chair:1,1"},  // chair on two rugs
        {{0, 0}, "rug:0,0"},    // one rug alone
        {{1, 0}, "rug:1,0"},    // two rugs: the last one found
        {{4, 5}, "bench:4,4"},  // a turned bench reaches down
        {{5, 4}, ""},
        {{-1, 0}, ""},
    };
    for (const auto& [cell, key] : cases) EXPECT_EQ(TalvaneFurniture::at(level, cell), key) << cell.x << "," << cell.y;
}

TEST(TalvaneFurnitureSearch, PickTakesThePieceInFront) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> pieces;
        Vec2 point;
        std::string picked;
    };
    // Points are pixels, and a piece reaches 2 px past its cells: a chest at (2, 2) spans x from
    // 30, included, to 50, excluded. The bed at (0, 0) ends at y 48 and the chest at (1, 1) at y
    // 32, so the bed is in front. On equal bottoms the first piece stays, whereas between rugs the
    // last one wins.
    const std::vector<Case> cases = {
        {"chair on a rug", {{"rug:0,0", 0}, {"chair:1,1", 0}}, {24, 24}, "chair:1,1"},
        {"rug alone under the point", {{"rug:0,0", 0}, {"chair:1,1", 0}}, {4, 4}, "rug:0,0"},
        {"a later rug replaces an earlier one", {{"rug:0,0", 0}, {"rug:1,0", 0}}, {20, 8}, "rug:1,0"},
        {"lower bottom wins", {{"bed:0,0", 0}, {"chest:1,1", 0}}, {20, 20}, "bed:0,0"},
        {"lower bottom wins whatever the order", {{"chest:1,1", 0}, {"bed:0,0", 0}}, {20, 20}, "bed:0,0"},
        {"equal bottoms keep the first", {{"plant:0,0", 0}, {"chest:1,0", 0}}, {16.5, 8}, "plant:0,0"},
        {"equal bottoms keep the first, swapped", {{"chest:1,0", 0}, {"plant:0,0", 0}}, {16.5, 8}, "chest:1,0"},
        {"29 px above a tree", {{"tree:2,2", 0}}, {40, 32 - 29}, "tree:2,2"},
        {"32 px above a tree is the top edge", {{"tree:2,2", 0}}, {40, 0}, "tree:2,2"},
        {"33 px above a tree", {{"tree:2,2", 0}}, {40, 32 - 33}, ""},
        {"2 px left belongs", {{"chest:2,2", 0}}, {30, 40}, "chest:2,2"},
        {"right margin edge does not", {{"chest:2,2", 0}}, {50, 40}, ""},
        {"bottom margin edge does not", {{"chest:2,2", 0}}, {40, 50}, ""},
        {"nothing there", {{"chest:2,2", 0}}, {200, 200}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TalvaneFurniture::pick(level_of(c.pieces), c.point), c.picked) << c.what;
}

TEST(TalvaneFurnitureSearch, CorruptAnchorsAreHarmless) {
    FurnitureLevel level;
    // Turned once, this bench would have its second cell at INT_MAX + 1, a signed overflow. The
    // level is filled directly because level_of() would leave out the broken key below.
    level.set("bench:2147483647,2147483647", {"bench", 1, true});
    level.set("bench:-2147483648,-2147483648", {"bench", 0, true});
    level.set("bench:broken", {"bench", 0, true});
    EXPECT_EQ(TalvaneFurniture::at(level, {INT_MAX, INT_MAX}), "bench:2147483647,2147483647");
    EXPECT_EQ(TalvaneFurniture::at(level, {INT_MIN + 1, INT_MIN}), "bench:-2147483648,-2147483648");
    // One cell of the first bench, two of the second, none for the unreadable key.
    EXPECT_EQ(TalvaneFurniture::occupied(level).size(), 3u);
    // In wrapping 32-bit arithmetic 16 × INT_MIN comes out as 0, which would put the second bench
    // right under this point.
    EXPECT_EQ(TalvaneFurniture::pick(level, {0, 0}), "");
}

}  // namespace
