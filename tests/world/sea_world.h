#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/vec2.h"
#include "engine/vfs/game_data.h"
#include "world/talvane_island.h"
#include "world/talvane_world_context.h"

// The world of tests/fixtures/sea: a hub with a pond (80 to 240 px on both
// axes) and a harbour (from (640, 544) to the hub's bottom-right corner)
// whose dock stands at (700, 520) on the shore; slot 0 drawn with two rows
// and columns of sea all round, grass on rows 2 to 21 and a cliff face on
// rows 22 and 23; island docks at (224, 40) and plots at (96, 80) from their
// square's corner; a crypt whose one room covers cells 1 to 10 by 1 to 6.
// tests/fixtures/sea_inland has the same hub with its dock at (500, 320) on
// dry land, and island docks at (224, 232), in the middle of the islands.
class SeaWorld : public ::testing::Test {
protected:
    explicit SeaWorld(std::string fixture) : _fixture(std::move(fixture)) {}
    void SetUp() override {
        logging::set_sink([](logging::Level, std::string_view) {});
        _mounted = std::string(TALVANE_FIXTURES_DIR) + "/" + _fixture;
        ASSERT_EQ(GameData::mount_package(_mounted), "");
        TalvaneWorldContext::current().reset();
    }
    void TearDown() override {
        GameData::unmount(_mounted);
        TalvaneWorldContext::current().reset();
        logging::set_sink({});
    }

    // Points as text, so that a failing comparison reads as coordinates.
    static std::string shown(Vec2 p) { return fmt::format("({}, {})", p.x, p.y); }
    static std::string shown(const std::vector<Vec2>& points) {
        std::string out;
        for (const Vec2 p : points) out += shown(p);
        return out;
    }
    // A point given from an island square's top-left corner.
    static Vec2 local(int slot, Vec2 offset) { return TalvaneIsland::rect(slot).position + offset; }

private:
    std::string _fixture;
    std::string _mounted;
};
