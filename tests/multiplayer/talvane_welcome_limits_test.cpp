#include <gtest/gtest.h>

#include "engine/net/net_transport.h"
#include "engine/net/wire_codec.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_houses.h"
#include "housing/talvane_plot.h"
#include "multiplayer/session_server.h"

namespace {

// The longest text among `names`, so every key made from it is as long as any can be.
std::string longest(const std::vector<std::string>& names) {
    std::string found;
    for (const std::string& name : names) {
        if (name.size() > found.size()) found = name;
    }
    return found;
}

// A plot holding as much as its stored form can carry: every dictionary at
// the reader's own cap, with the longest kinds and keys, the label at 20
// four-byte characters and the revision at its ceiling. No play builds one
// so full (the rules refuse most of it), so a welcome of sixteen of them
// bounds every welcome a server can send.
Value fullest_plot(int slot) {
    std::vector<std::string> kinds;
    for (const auto& [kind, item] : TalvaneFurniture::ITEMS()) kinds.push_back(kind);
    std::vector<std::string> models;
    for (const auto& [model, house] : TalvaneHouses::MODELS()) models.push_back(model);
    const std::string kind = longest(kinds);

    TalvanePlot plot;
    plot.slot = slot;
    for (int i = 0; i < 20; ++i) plot.owner_label += "\xF0\x9F\x8C\xB3";  // 🌳
    plot.revision = num::MAX_REVISION;
    plot.house = PlotHouse{longest(models), {-6, -5}};
    plot.extension = TalvanePlot::MAX_EXTENSION;
    plot.floors = TalvanePlot::MAX_FLOORS;
    // Cells far from the origin, for the longest coordinate texts.
    const auto cell = [](int i) { return Vec2i{-10 - i % 10, -10 - i / 10}; };
    for (auto& level : plot.furniture) {
        for (int i = 0; i < TalvanePlot::MAX_PIECES; ++i) {
            level.set(TalvaneFurniture::key(kind, cell(i)), FurniturePiece{kind, 3, false});
        }
    }
    for (int i = 0; i < static_cast<int>(TalvaneGarden::MAX_ENTRIES); ++i) {
        plot.garden.set(TalvanePlot::key(cell(i)), GardenPlanting{"strawberry", num::MAX_REVISION});
    }
    for (int i = 0; i < TalvanePlot::MAX_LAND; ++i) plot.land.set(TalvanePlot::key(cell(i)), "bridge");
    // The older layers a save may still hold, each at its cap.
    const ItemCounts refund{{"planks", 1'000'000}, {"iron_ingot", 1'000'000}};
    for (LegacyLayer* layer : {&plot.higher_levels[0], &plot.higher_levels[1]}) {
        for (int i = 0; i < 100; ++i) layer->cells.set(TalvanePlot::key(cell(i)), LegacyFloorCell{3});
        for (int i = 0; i < 220; ++i)
            layer->edges.set(TalvanePlot::edge_key(cell(i), i % 4), {"door", true, refund});
        for (int i = 0; i < 32; ++i) layer->stairs.set(TalvanePlot::key(cell(i)), LegacyStair{3});
    }
    for (int i = 0; i < 100; ++i) {
        plot.cells.set(TalvanePlot::key(cell(i)), LegacyFloorCell{3});
        plot.upper_cells.set(TalvanePlot::key(cell(i)), LegacyFloorCell{3});
        plot.roofs.set(TalvanePlot::key(cell(i)), LegacyRoof{3, 3});
    }
    for (int i = 0; i < 220; ++i) {
        plot.edges.set(TalvanePlot::edge_key(cell(i), i % 4), {"door", true, refund});
        plot.upper_edges.set(TalvanePlot::edge_key(cell(i), i % 4), {"door", true, refund});
    }
    for (int i = 0; i < 32; ++i) {
        plot.stairs.set(TalvanePlot::key(cell(i)), LegacyStair{3});
        plot.upper_stairs.set(TalvanePlot::key(cell(i)), LegacyStair{3});
    }
    return plot.to_data();
}

TEST(TalvaneWelcomeLimits, AWelcomeOfSixteenPlotsFilledToEveryLimitPassesTheWireLimitsUnderHalfTheCap) {
    DedicatedServer server;
    ASSERT_NE(server.join("Ana", secret_of('a')), 0);
    Value welcome = server.peers.front()->of("_welcome").front();
    Value plots = Value::array();
    for (int slot = 0; slot < TalvanePlot::SLOT_COUNT; ++slot) plots.push_back(fullest_plot(slot));
    welcome[4] = std::move(plots);

    const std::string packet = WireCodec::encode(2, welcome);
    ::testing::Test::RecordProperty("fullest_welcome_bytes", std::to_string(packet.size()));
    EXPECT_LT(packet.size(), NetTransport::MAX_MESSAGE_BYTES / 2);
    const auto decoded = WireCodec::decode(packet, TalvaneNetCalls::limits());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->args, welcome);
}

}  // namespace
