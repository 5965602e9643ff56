#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/canvas/image.h"
#include "engine/vfs/game_data.h"
#include "world/talvane_maps.h"
#include "world/talvane_world_context.h"

namespace {

// The hub's ground tiles must show water exactly where the game finds it: a
// shore tile's wet quarters see-through (the sea is drawn beneath), its dry
// ones solid sand. A drift between the atlas picture and the water masks of
// its tileset would let players walk on what looks like sea.
TEST(HubTerrainAtlas, ShoreTilesAreSeeThroughExactlyOnTheirWetQuarters) {
    ASSERT_TRUE(GameData::exists("scenes/maps/bourg.tmj")) << "the packaged hub map is missing";
    TalvaneWorldContext::current().reset();
    const HubMap& hub = TalvaneMaps::hub();
    std::string error;
    const std::optional<std::string> bytes = GameData::read("assets/licensed/sunnyside/tiles/terrain.png", &error);
    ASSERT_TRUE(bytes.has_value()) << error;
    const std::optional<Image> atlas = Image::load_png(*bytes, &error);
    ASSERT_TRUE(atlas.has_value()) << error;
    const MapTileLayer* base = hub.tiles.find("Base");
    ASSERT_NE(base, nullptr);

    int masks_seen = 0;
    bool seen[16] = {};
    for (const auto& [cell, tile] : base->cells) {
        const auto wet = hub.water.find(cell);
        const int mask = wet == hub.water.end() ? 0 : wet->second;
        if (seen[mask]) continue;
        seen[mask] = true;
        ++masks_seen;
        for (int quarter = 0; quarter < 4; ++quarter) {
            // A pixel well inside the quarter, clear of the shore's foam line.
            const int x = tile.x * 16 + (quarter % 2) * 8 + 4;
            const int y = tile.y * 16 + (quarter / 2) * 8 + 4;
            const bool see_through = atlas->get_pixel(x, y).a < 0.5f;
            EXPECT_EQ(see_through, (mask >> quarter & 1) != 0)
                << "mask " << mask << ", quarter " << quarter << ", atlas tile (" << tile.x << ", " << tile.y << ")";
        }
    }
    // Sand, open water and shore pieces of every kind.
    EXPECT_GE(masks_seen, 10);
    TalvaneWorldContext::current().reset();
}

}  // namespace
