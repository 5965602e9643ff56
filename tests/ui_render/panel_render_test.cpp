// The bag and the chest as a player sees them over the world, drawn
// offscreen with the game's font, art and item sheet, and probed.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/platform.h"
#include "engine/render/render_fixture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_dispatcher.h"
#include "engine/ui/ui_layer.h"
#include "engine/ui/ui_root.h"
#include "housing/talvane_storage.h"
#include "professions/prototype_progress.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "ui/hud_factories.h"
#include "ui/talvane_class_panel.h"
#include "ui/talvane_gift_panel.h"
#include "ui/talvane_inventory.h"
#include "ui/talvane_jobs_panel.h"
#include "ui/talvane_shop_panel.h"
#include "ui/talvane_storage_panel.h"

namespace {

// A bright world under the interface, so that the veil shows.
constexpr Rgba8 GRASS{120, 180, 90, 255};

// Each test fills progress, adds one panel to layer, opens it and only then calls shoot, so that
// the probes read rectangles and pixels of the same state. The tree owns the nodes; ui and layer
// are plain pointers into it that SetUp fills.
class PanelRender : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        tree.set_clock(&clock);
        tree.services().platform = &platform;
        tree.services().text_metrics = &font();
        tree.set_viewport_size(SIZE.to_vec2());
        // The grass covers the whole 1280 by 720 picture because expect_veiled works out its
        // corner pixels from GRASS; a gap there would leave it no known colour to start from.
        tree.root()->add_child(std::make_unique<DrawNode>("Monde", [](Canvas& canvas) {
            canvas.draw_rect({{0, 0}, {1280, 720}}, Color::from_rgba8(GRASS.r, GRASS.g, GRASS.b));
        }));
        ui = tree.root()->emplace_child<UiRoot>();
        layer = tree.root()->emplace_child<UiLayer>("HUD", 2);
        // Drops whatever a fresh progress starts with, so that the bag holds just what a test
        // sets.
        progress->items = {};
    }
    // Returns the picture for probing and also writes it to disk when a folder is given. The save
    // is checked with EXPECT, since ASSERT needs a function that returns void; a failed save
    // therefore still lets the probes run.
    Image shoot(const std::string& name) {
        // Two frames' layouts: wrapped text learns its height from the first.
        ui->layout();
        ui->layout();
        const Image shot = render(tree, SIZE);
        if (const char* folder = std::getenv("TALVANE_SHOTS_DIR"); folder && *folder) {
            EXPECT_EQ(shot.save_png_file(std::string(folder) + "/" + name + ".png"), "");
        }
        return shot;
    }
    // The veil over the world at a corner of the screen, away from the window.
    void expect_veiled(const Image& shot, float opacity) {
        const Color veil = Color::hex(TalvanePanel::VEIL);
        // A world channel runs from 0 to 255 and a veil channel from 0 to 1, hence the factor of
        // 255; the 0.5 turns the cast's truncation into rounding. With an opacity of 0.5 and a
        // black veil, 120 gives 60.5 and so 60.
        const auto mix = [&](uint8_t world, float v) {
            return static_cast<uint8_t>(world * (1.0f - opacity) + v * 255.0f * opacity + 0.5f);
        };
        const Rgba8 expected{mix(GRASS.r, veil.r), mix(GRASS.g, veil.g), mix(GRASS.b, veil.b), 255};
        EXPECT_TRUE(pixel_near(shot, 8, 8, expected, 3));
        EXPECT_TRUE(pixel_near(shot, 1270, 710, expected, 3));
    }
    // Mean brightness of a control's middle band, away from its text.
    static double brightness(const Image& shot, const Control& control) {
        // Two rows are read, 6 px below the top edge and 7 px above the bottom one, leaving out 6
        // px at each side. A control 64 px wide at a whole position gives 52 columns and so 104
        // samples.
        const Rect2 r = control.global_rect();
        double sum = 0;
        int n = 0;
        for (int x = static_cast<int>(r.position.x) + 6; x < static_cast<int>(r.position.x + r.size.x) - 6; ++x) {
            for (int y : {static_cast<int>(r.position.y + 6), static_cast<int>(r.position.y + r.size.y - 7)}) {
                const Rgba8 p = shot.get_pixel_rgba8(x, y);
                // The channels are added and not averaged, so the result runs from 0 to 765, and
                // the margin of 25 used by the tests is about 8 per channel.
                sum += p.r + p.g + p.b;
                ++n;
            }
        }
        // A control 12 px wide or less has no column left between the insets; 0.0 then avoids a
        // division by zero.
        return n > 0 ? sum / n : 0.0;
    }

    static constexpr Vec2i SIZE{1280, 720};
    FakeClock clock;
    Platform platform = Platform::desktop_for_tests();
    SceneTree tree;
    UiRoot* ui = nullptr;
    UiLayer* layer = nullptr;
    std::shared_ptr<PrototypeProgress> progress = std::make_shared<PrototypeProgress>();
};

TEST_F(PanelRender, bag_workbench) {
    progress->items.set("wood", 64);
    progress->items.set("planks", 12);
    progress->items.set("iron_ore", 5);
    progress->items.set("iron_ingot", 2);
    progress->items.set("healing_balm", 2);
    progress->items.set("carrot_soup", 1);
    progress->health = 72;
    auto* bag = layer->add_child(std::make_unique<TalvaneInventory>());
    // Opening at a table brings in the crafting column, which is why the window must reach 900 px
    // here while bag_no_station keeps it under 600.
    bag->open(progress, TalvaneInventory::TABLE_STATION, "table");
    bag->set_batches(3);
    const Image shot = shoot("bag_workbench");
    expect_veiled(shot, TalvanePanel::VEIL_OPACITY);
    const Rect2 window = bag->window()->global_rect();
    EXPECT_GE(window.size.x, 900.0);
    EXPECT_NEAR(window.position.x + window.size.x / 2.0, SIZE.x / 2.0, 1.0) << "the window is centred";
    EXPECT_TRUE(bag->crafting_column()->is_visible_in_tree());
    EXPECT_LE(window.position.y + window.size.y, SIZE.y) << "the whole window is on screen";
    // A recipe above the player's level is drawn faded beside one within reach.
    EXPECT_LT(brightness(shot, *bag->recipe_button("beam_planks")) + 25.0,
              brightness(shot, *bag->recipe_button("iron_ingot")));
}

TEST_F(PanelRender, bag_no_station) {
    progress->items.set("wood", 20);
    progress->items.set("healing_balm", 1);
    auto* bag = layer->add_child(std::make_unique<TalvaneInventory>());
    bag->open(progress, TalvaneInventory::NO_STATION, "");
    const Image shot = shoot("bag_no_station");
    expect_veiled(shot, TalvanePanel::VEIL_OPACITY);
    const Rect2 window = bag->window()->global_rect();
    EXPECT_LT(window.size.x, 600.0);
    EXPECT_GE(window.size.x, 470.0);
    EXPECT_TRUE(bag->hint()->is_visible_in_tree());
    const Rect2 balm = bag->use_button()->global_rect();
    EXPECT_LE(balm.position.y + balm.size.y, window.position.y + window.size.y) << "the balm button stays inside";
}

TEST_F(PanelRender, chest_drag) {
    progress->items.set("wood", 20);
    progress->items.set("planks", 60);
    progress->items.set("carrot_soup", 2);
    // The contents are stored before opening, under the key made from the same 1 and {3, 4} that
    // open is given below; the two have to agree for the panel to find them.
    progress->containers.set(TalvaneStorage::key(1, {3, 4}), ItemCounts{{"wood", 40}, {"iron_ore", 6}});
    auto* chest = layer->add_child(std::make_unique<TalvaneStoragePanel>());
    chest->open(progress, 2, 1, {3, 4});
    // More wood than the bag holds: depositing is refused, withdrawing is not.
    chest->set_amount(30);
    // With 30 asked for, the bag's 20 wood is too little and the chest's 40 is enough. This holds
    // only while wood is the chosen item: the bag's 60 planks would allow the deposit, and the
    // chest's 6 iron ore would not allow the withdrawal.
    ASSERT_TRUE(chest->deposit_button()->is_disabled());
    ASSERT_FALSE(chest->withdraw_button()->is_disabled());
    ui->layout();
    // A drag of the bag's planks under way over the chest's grid.
    const Vec2 from = chest->cell_button(0, 1)->global_rect().center();
    const Vec2 over = chest->cell_button(1, 8)->global_rect().center();
    UiDispatcher& input = ui->dispatcher();
    // A press, a 20 px nudge and then the jump to the chest's cell. No release follows, so the
    // drag is still under way when the picture is taken.
    input.input_event(InputEvent::mouse_down(MouseButton::left, from));
    input.input_event(InputEvent::mouse_move(from + Vec2{20, 0}, {20, 0}, 1));
    input.input_event(InputEvent::mouse_move(over, over - from, 1));
    ASSERT_TRUE(ui->is_dragging());
    const Image shot = shoot("chest_drag");
    expect_veiled(shot, TalvaneStoragePanel::CHEST_VEIL_OPACITY);
    EXPECT_LT(brightness(shot, *chest->deposit_button()) + 25.0, brightness(shot, *chest->withdraw_button()))
        << "the refused deposit is drawn darker than the withdrawal beside it";
    const Rect2 window = chest->window()->global_rect();
    EXPECT_GE(window.size.x, 960.0);
}

TEST_F(PanelRender, shop) {
    // Nine coins have to pay for one packet but not for five, which holds for a price of 2 to 9 a
    // packet: at 2, five of them cost 10.
    progress->coins = 9;
    progress->items.set("wood", 150);
    progress->items.set("carrot", 4);
    progress->items.set("trout", 1);
    auto* shop = layer->add_child(std::make_unique<TalvaneShopPanel>());
    shop->open(progress);
    const Image shot = shoot("shop");
    expect_veiled(shot, TalvanePanel::VEIL_OPACITY);
    const Rect2 window = shop->window()->global_rect();
    EXPECT_GE(window.size.x, 940.0);
    EXPECT_GE(window.size.y, 520.0);
    EXPECT_LE(window.position.y + window.size.y, SIZE.y) << "the whole window is on screen";
    // The merchant's face is drawn at 64 px, and not as the window's plain frame.
    const Control* face = shop->find_child<Control>("Portrait");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->size(), (Vec2{64, 64}));
    const TalvaneShopPanel::BuyButtons& seeds = shop->buy_buttons().at("carrot_seeds");
    EXPECT_LT(brightness(shot, *seeds.five) + 25.0, brightness(shot, *seeds.one))
        << "five packets the purse cannot pay for are drawn disabled";
    // Goods the bag lacks keep a row that is merely hidden: no planks were set, yet at("planks")
    // has to find a row whose visibility can be asked.
    EXPECT_TRUE(shop->sell_rows().at("wood").row->is_visible_in_tree());
    EXPECT_FALSE(shop->sell_rows().at("planks").row->is_visible_in_tree());
}

TEST_F(PanelRender, gift) {
    progress->coins = 7;
    progress->items.set("wood", 150);
    progress->items.set("strawberry", 3);
    auto* gift = layer->add_child(std::make_unique<TalvaneGiftPanel>());
    gift->open(progress, "Maëlle");
    const Image shot = shoot("gift");
    expect_veiled(shot, TalvanePanel::VEIL_OPACITY);
    const Rect2 window = gift->window()->global_rect();
    EXPECT_GE(window.size.x, 620.0);
    EXPECT_GE(window.size.y, 500.0);
    // Checked before the loop, because an empty list would let the loop pass without looking at a
    // single button.
    ASSERT_EQ(gift->offers().size(), 8u);
    for (const TalvaneGiftPanel::Offer& offer : gift->offers()) {
        EXPECT_EQ(offer.button->size(), (Vec2{64, 44})) << offer.item << " " << offer.button->text();
    }
}

TEST_F(PanelRender, class_panel) {
    progress->jobs.set("hunter", 250);  // level 4: three points
    progress->class_id = "mage";
    progress->talents.set("mage", {"m_spark"});
    auto* panel = layer->add_child(std::make_unique<TalvaneClassPanel>());
    panel->open(*progress);
    const Image shot = shoot("class");
    expect_veiled(shot, TalvanePanel::VEIL_OPACITY);
    const Rect2 scroll = panel->scroll()->global_rect();
    EXPECT_LE(scroll.size.x, 900.0 + 1.0);
    EXPECT_GE(scroll.size.y, 240.0);
    EXPECT_LE(scroll.position.y + scroll.size.y, SIZE.y) << "the scroll area fits the screen";
    EXPECT_LT(brightness(shot, *panel->choose_button("mage")) + 25.0, brightness(shot, *panel->choose_button("warrior")))
        << "the current class's button is drawn disabled";
}

TEST_F(PanelRender, jobs) {
    progress->jobs.set("lumberjack", 80);
    progress->jobs.set("fisher", 2500);
    progress->jobs.set("hunter", 130);
    auto* panel = layer->add_child(std::make_unique<TalvaneJobsPanel>());
    panel->open(*progress);
    const Image shot = shoot("jobs");
    expect_veiled(shot, TalvanePanel::VEIL_OPACITY);
    const Rect2 window = panel->window()->global_rect();
    EXPECT_LE(window.position.y + window.size.y, SIZE.y) << "all ten cards are on screen";
    // The top-level profession's bar is drawn full in gold, a fresh one's empty.
    const Color gold = Color::hex(HudFactories::GOLD);
    const Rgba8 fill{static_cast<uint8_t>(gold.r * 255 + 0.5f), static_cast<uint8_t>(gold.g * 255 + 0.5f),
                     static_cast<uint8_t>(gold.b * 255 + 0.5f), 255};
    const Rect2 top = panel->rows().at("fisher").bar->global_rect();
    const Rect2 fresh = panel->rows().at("cook").bar->global_rect();
    // The pixel 3 px inside the right end is gold only if the fill goes all the way, and 3 px
    // inside the left end is where even a small fill would show. The wider tolerance of 30 makes
    // the second check stricter: a colour merely close to gold fails it too.
    EXPECT_TRUE(pixel_near(shot, static_cast<int>(top.end().x) - 3, static_cast<int>(top.center().y), fill, 3));
    EXPECT_FALSE(pixel_near(shot, static_cast<int>(fresh.position.x) + 3, static_cast<int>(fresh.center().y), fill, 30));
}

}  // namespace
