// The map's four views and the character screen's two cards as a player
// sees them, drawn offscreen inside the whole HUD and probed: the player's
// dot, the gold "Vous" dot and a dash of the route at sea, the crypt's rock,
// and the screen's shade over the world.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "client/hud_host.h"
#include "engine/canvas/canvas.h"
#include "engine/core/clock.h"
#include "engine/core/platform.h"
#include "engine/render/render_fixture.h"
#include "engine/ui/ui_root.h"
#include "professions/prototype_progress.h"
#include "support/fake_minimap.h"
#include "ui/hud_map_overlay.h"
#include "ui/prototype_hud.h"
#include "ui/talvane_character_screen.h"
#include "ui/talvane_minimap.h"
#include "world/talvane_breach.h"
#include "world/talvane_hub.h"

namespace {

// A test can change boat; map_at sets it here and in the minimap's game so that both give the same
// answer.
struct Host final : HudHost {
    std::shared_ptr<PrototypeProgress> progress = std::make_shared<PrototypeProgress>();
    bool boat = false;
    std::shared_ptr<PrototypeProgress> hud_progress() const override { return progress; }
    bool player_in_boat() const override { return boat; }
    std::string best_balm() const override { return ""; }
    void set_course(int64_t) override {}
    TalvaneColorGrade* colour_grade() const override { return nullptr; }
};

constexpr Rgba8 GRASS{96, 160, 72, 255};

class ScreensRender : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Island state is static, so it is cleared before and after each test.
        TalvaneIsland::reset();
        // Inside a breach's warning, so the village map shows it.
        clock.set_unix_time(static_cast<double>(900'000 * TalvaneBreach::PERIOD + 30));
        tree.set_clock(&clock);
        tree.services().platform = &platform;
        tree.services().text_metrics = &font();
        tree.set_viewport_size(size.to_vec2());
        tree.root()->add_child(std::make_unique<UiRoot>());
        tree.root()->add_child(std::make_unique<DrawNode>("Monde", [](Canvas& canvas) {
            canvas.draw_rect({0, 0, 1280, 720}, Color::from_rgba8(GRASS.r, GRASS.g, GRASS.b));
        }));
        hud = tree.root()->add_child(std::make_unique<PrototypeHUD>(&host));
        hud->set_character("Ana", "long_roux");
        hud->update_progress(host.progress);
        hud->set_minimap_game(&game);
        fill_world();
        settle();
    }
    void TearDown() override { TalvaneIsland::reset(); }

    // One world serves every map test: the village, wild island 16 and the crypt's boss room each
    // get something to show. The enemies list is assigned for the village first and extended for
    // the island after; the other order would lose the island's.
    void fill_world() {
        FakeMinimapWorld& w = game.world_data;
        w.resources.push_back({TalvaneHub::SAWMILL(), true, true, false});
        w.resources.push_back({TalvaneHub::FURNACE(), true, true, false});
        for (Vec2 ore : TalvaneHub::ORES()) w.resources.push_back({ore, false, true, false});
        w.resources.push_back({{300, 420}, false, false, false});
        w.people = {TalvaneHub::LIORA(), TalvaneHub::BERTIN(), TalvaneHub::ALDER()};
        w.enemies = {{160, 520}, {820, 140}};
        const Rect2 wild = TalvaneIsland::rect(16);
        w.resources.push_back({wild.center() + Vec2{-60, -40}, false, true, false});
        w.resources.push_back({wild.center() + Vec2{40, 30}, false, true, true});
        w.enemies.push_back(wild.center() + Vec2{80, -70});
        w.guardian = TalvaneCrypt::center(TalvaneCrypt::BOSS());
        game.others = {TalvaneHub::RESPAWN() + Vec2{40, 10}};
    }
    // Each frame lasts one redraw interval, so the minimap is due to redraw in both. The second
    // pass draws with the sizes that the first layout gave.
    void settle() {
        for (int i = 0; i < 2; ++i) {
            tree.process_frame(TalvaneMinimap::REDRAW_SECONDS);
            UiRoot::of(&tree)->layout();
        }
    }
    // Renders the tree as it stands, without settling it, so callers settle after their last
    // change. An unset or empty folder variable means no file.
    Image shot(const std::string& name) {
        Image image = render(tree, size);
        if (const char* folder = std::getenv("TALVANE_SHOTS_DIR"); folder && *folder) {
            EXPECT_EQ(image.save_png_file(std::string(folder) + "/" + name + ".png"), "");
        }
        return image;
    }
    Image map_at(Vec2 position, bool boat, const std::string& name) {
        game.position = position;
        game.boat = boat;
        host.boat = boat;
        // toggle_map would close a map that is already open, so it is hidden first. map_island
        // relies on this, as it opens the map twice.
        if (hud->map_shown()) hud->hide_map();
        hud->toggle_map();
        settle();
        EXPECT_TRUE(hud->map_shown());
        return shot(name);
    }
    TalvaneMinimap& map() { return *hud->map_overlay->minimap(); }
    // A point the map view drew, on the screen.
    Vec2 on_screen(Vec2 local) { return map().global_rect().position + local; }
    Rgba8 at(const Image& image, Vec2 point) {
        return image.get_pixel_rgba8(static_cast<int>(point.x), static_cast<int>(point.y));
    }

    const Vec2i size{1280, 720};
    FakeClock clock;
    Platform platform = Platform::desktop_for_tests();
    SceneTree tree;
    Host host;
    FakeMinimapGame game;
    PrototypeHUD* hud = nullptr;
};

TEST_F(ScreensRender, map_hub) {
    const Image image = map_at(TalvaneHub::RESPAWN(), false, "map_hub");
    ASSERT_EQ(map().current_view(), TalvaneMinimap::View::hub);
    // The player's gold dot at the projected respawn point.
    const Rect2 view = map().global_rect();
    // The 960 x 640 village is fitted with 4 % to spare, by the tighter side: a view of 998.4 x
    // 665.6 would give a scale of 1. Its middle, (480, 320), falls on the middle of the view.
    const double scale = std::min(view.size.x / (960 * 1.04), view.size.y / (640 * 1.04));
    const Vec2 self = view.center() + (TalvaneHub::RESPAWN() - Vec2{480, 320}) * scale;
    const Rgba8 dot = at(image, self);
    EXPECT_GT(dot.r, 200);
    EXPECT_GT(dot.g, 180);
    EXPECT_LT(dot.b, 150);
}

TEST_F(ScreensRender, map_island) {
    game.own = 0;
    const Image image = map_at(TalvaneIsland::rect(0).center() + Vec2{0, 60}, false, "map_island");
    ASSERT_EQ(map().current_view(), TalvaneMinimap::View::island);
    // Light sea around the island, grass in its middle.
    const Rgba8 sea = at(image, on_screen({8, 8}));
    // The bytes are promoted to int before the addition, so red plus 60 cannot wrap.
    EXPECT_GT(sea.b, sea.r + 60);
    map_at(TalvaneIsland::rect(16).center(), false, "map_wild_island");
}

TEST_F(ScreensRender, map_sea) {
    game.own = 0;
    game.known_wild = {16, 18};
    game.target = 0;
    game.facing = {1, -0.4};
    const Image image = map_at({-400, 600}, true, "map_sea");
    ASSERT_EQ(map().current_view(), TalvaneMinimap::View::sea);
    // The map's own draw commands tell where things were put, and those points are then probed in
    // the rendered picture, so the test need not repeat the sea chart's projection.
    const Canvas& drawn = map().drawn();
    bool probed_dot = false;
    bool probed_dash = false;
    int dashes = 0;
    for (const DrawCommand& c : drawn.commands()) {
        if (c.kind == DrawKind::text && drawn.texts()[static_cast<size_t>(c.text)] == "Vous" && !probed_dot) {
            const Rgba8 dot = at(image, on_screen(c.point - Vec2{5, 3}));
            EXPECT_GT(dot.r, 220) << "the own island's dot is gold";
            EXPECT_GT(dot.g, 180);
            EXPECT_LT(dot.b, 150);
            probed_dot = true;
        }
        // Each dash is a polyline of its own with width 2, and its two ends are looked up in the
        // canvas's shared point list. The counter only grows until the probe is made.
        if (c.kind == DrawKind::polyline && c.width == 2 && !probed_dash) {
            const Vec2 from = drawn.points()[c.first_point];
            const Vec2 to = drawn.points()[c.first_point + 1];
            // The middle of the tenth dash, clear of the boat's arrow.
            if (++dashes < 10) continue;
            const Rgba8 dash = at(image, on_screen((from + to) / 2.0));
            EXPECT_GT(dash.r, 200) << "a dash of the route is gold";
            EXPECT_GT(dash.g, 170);
            probed_dash = true;
        }
    }
    // Without these two checks a map that drew neither label nor dash would pass, since the loop
    // would probe nothing.
    EXPECT_TRUE(probed_dot);
    EXPECT_TRUE(probed_dash);
}

TEST_F(ScreensRender, map_crypt) {
    const Image image = map_at(TalvaneCrypt::center(TalvaneCrypt::ARRIVAL()), false, "map_crypt");
    ASSERT_EQ(map().current_view(), TalvaneMinimap::View::crypt);
    // Rock around the crypt's floor is the dark "2a2024".
    const Rgba8 rock = at(image, on_screen({6, 6}));
    // 2a2024 sums to 42 + 32 + 36 = 110, under the bound, while the plain grass would give 328.
    EXPECT_LT(rock.r + rock.g + rock.b, 160);
}

// The shade over the plain world at a screen corner: 86 % of (0.04, 0.1, 0.09).
void expect_shade(const Image& image) {
    // The added 0.5 rounds, as the cast drops fractions. Red is 96 * 0.14 + 0.04 * 255 * 0.86 +
    // 0.5 = 22.7, stored as 22; green comes to 44 and blue to 30.
    const auto mix = [](uint8_t world, float shade) {
        return static_cast<uint8_t>(world * (1.0f - 0.86f) + shade * 255.0f * 0.86f + 0.5f);
    };
    const Rgba8 expected{mix(GRASS.r, 0.04f), mix(GRASS.g, 0.1f), mix(GRASS.b, 0.09f), 255};
    EXPECT_TRUE(pixel_near(image, 8, 712, expected, 3));
}

TEST_F(ScreensRender, character_create) {
    // True opens the creation card, which gets an empty object here; the home test passes false
    // with a name and a look.
    hud->show_character_screen(true, Value::object());
    settle();
    ASSERT_TRUE(hud->character_screen_shown());
    const Image image = shot("character_create");
    expect_shade(image);
}

TEST_F(ScreensRender, home) {
    hud->show_character_screen(false, Value{{"name", "Ana"}, {"look", "long_roux"}});
    settle();
    ASSERT_TRUE(hud->character_screen_shown());
    // The corner probe covers only the shade; the card itself is left to the saved picture.
    const Image image = shot("home");
    expect_shade(image);
}

}  // namespace
