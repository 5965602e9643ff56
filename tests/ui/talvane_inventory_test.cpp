// The bag and crafting panel against the real bag and crafting rules: what
// it shows where, what it sends, and how a request's wait ends.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/handler_scene.h"
#include "combat/talvane_soul.h"
#include "data/talvane_catalog.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/spin_box.h"
#include "panel_fixture.h"
#include "ui/talvane_inventory.h"
#include "ui/talvane_item_cell.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"

namespace {

using Bag = PanelFixture<TalvaneInventory>;

// Walks the catalog and not the panel, so the ids come out in catalog order whatever the layout.
// The panel must have a button for each recipe, hidden ones included, because the result is used
// without a null check.
std::vector<std::string> visible_recipes(const TalvaneInventory& panel) {
    std::vector<std::string> out;
    for (const auto& [id, recipe] : TalvaneCatalog::RECIPES()) {
        if (panel.recipe_button(id)->is_visible()) out.push_back(id);
    }
    return out;
}

struct Row {
    const char* name;
    std::function<void(Bag&)> act;
};

}  // namespace

TEST(TalvaneInventory, EdgeCases) {
    const std::vector<Row> rows{
        {"far from every station: narrow, no crafting, the hint",
         [](Bag& f) {
             // Without a station the window is 470 wide; with one, as the kitchen row shows, it is
             // 900.
             f.panel->open(f.progress, TalvaneInventory::NO_STATION, "");
             EXPECT_TRUE(f.panel->is_visible());
             EXPECT_EQ(f.panel->window()->custom_minimum_size().x, 470.0);
             EXPECT_FALSE(f.panel->crafting_column()->is_visible());
             EXPECT_TRUE(f.panel->hint()->is_visible());
             EXPECT_TRUE(f.panel->close_button()->has_focus());
             EXPECT_TRUE(f.kit.click(Vec2{5, 5})) << "the veil keeps the press from the world";
             EXPECT_EQ(f.panel->capacity_line()->text(), "0 / 30 emplacements utilisés");
         }},
        {"a station id without a kind is no station",
         [](Bag& f) {
             // The kind decides and not the number: 3 is a possible station id, but an empty kind
             // leaves the crafting column hidden.
             f.panel->open(f.progress, 3, "");
             EXPECT_FALSE(f.panel->crafting_column()->is_visible());
         }},
        {"a disallowed selection moves to the station's first recipe, and stays",
         [](Bag& f) {
             f.panel->open(f.progress, 4, "kitchen");
             // Nothing was selected by the row, so the panel has moved off its starting recipe,
             // which the kitchen does not offer.
             EXPECT_EQ(f.panel->selected_recipe(), "carrot_soup");
             EXPECT_EQ(f.panel->window()->custom_minimum_size().x, 900.0);
             EXPECT_TRUE(f.panel->recipe_button("carrot_soup")->is_pressed());
             f.panel->open(f.progress, TalvaneInventory::NO_STATION, "");
             // Leaving the station does not reset the choice. The recipe stays selected and the
             // result line names the place to go to.
             EXPECT_EQ(f.panel->selected_recipe(), "carrot_soup");
             EXPECT_EQ(f.panel->result_line()->text(), "Approchez : Cuisine.");
             // Chosen while away from any station. It is allowed in the kitchen, so opening there
             // must keep it and not fall back to the first recipe.
             f.panel->select_recipe("roasted_potatoes");
             f.panel->open(f.progress, 4, "kitchen");
             EXPECT_EQ(f.panel->selected_recipe(), "roasted_potatoes");
         }},
        {"the home workbench also serves the sawmill and the furnace",
         [](Bag& f) {
             // The table has its own station constant and kind, and four recipes from the two
             // workshops it stands in for. The comparison includes their order.
             f.panel->open(f.progress, TalvaneInventory::TABLE_STATION, "table");
             EXPECT_EQ(visible_recipes(*f.panel),
                       (std::vector<std::string>{"planks", "iron_ingot", "beam_planks", "bulk_ingots"}));
             EXPECT_EQ(f.panel->station_line()->text(), "À portée : Établi · bois et métal");
             // A recipe above the player's level is shown dimmed and can be chosen.
             EXPECT_FLOAT_EQ(f.panel->recipe_button("beam_planks")->modulate().a, 0.55f);
             EXPECT_FLOAT_EQ(f.panel->recipe_button("planks")->modulate().a, 1.0f);
             // A dimmed button must still take the click, so that a player can read what the
             // recipe needs before reaching its level.
             f.click(*f.panel->recipe_button("beam_planks"));
             EXPECT_EQ(f.panel->selected_recipe(), "beam_planks");
             EXPECT_EQ(f.panel->recipe_title()->text(), "Kit de scierie à poutres");
             // Looks for this one line inside the longer text; find gives npos when it is missing,
             // and the whole text is then printed.
             EXPECT_NE(f.panel->output_lines()->text().find("\nMétier : Bûcheron niveau 3 · +20 XP"),
                       std::string::npos)
                 << f.panel->output_lines()->text();
         }},
        {"materials for 7 batches: Max sets 7",
         [](Bag& f) {
             // One plank takes one wood, so 7 wood allow 7 batches, within the field's limit of
             // 20.
             f.bag({{"wood", 7}});
             f.panel->open(f.progress, 2, "sawmill");
             f.click(*f.panel->max_button());
             EXPECT_EQ(f.panel->batches(), 7);
             EXPECT_EQ(f.panel->craft_button()->text(), "Fabriquer ×7");
             EXPECT_FALSE(f.panel->craft_button()->is_disabled());
             EXPECT_EQ(f.panel->cost_lines()->text(), "Bois : 7 requis / 7 en sac");
             EXPECT_EQ(f.panel->output_lines()->text(),
                       "Résultat : 7 Planche\nAtelier : Scierie\nMétier : Bûcheron · +7 XP");
             EXPECT_EQ(f.panel->result_line()->text(), "Les matériaux sont consommés à la validation.");
         }},
        {"materials for none: Max disabled and the refusal shown",
         [](Bag& f) {
             f.panel->open(f.progress, 2, "sawmill");
             EXPECT_TRUE(f.panel->max_button()->is_disabled());
             EXPECT_TRUE(f.panel->craft_button()->is_disabled());
             // Compared with the rule's own refusal, so the wording lives in one place. The check
             // after it is needed because two empty texts would also be equal.
             EXPECT_EQ(f.panel->result_line()->text(), f.progress->craft_error("planks", 1, "sawmill"));
             EXPECT_FALSE(f.panel->result_line()->text().empty());
         }},
        {"20 batches with materials for 3",
         [](Bag& f) {
             f.bag({{"wood", 3}});
             f.panel->open(f.progress, 2, "sawmill");
             // Asks for 25 and gets 20. The two buttons then differ: crafting is refused, as 20
             // wood are needed and 3 are held, while Max stays enabled because 3 batches are
             // possible.
             f.panel->set_batches(25);
             EXPECT_EQ(f.panel->batches(), 20) << "the field keeps to 1..20";
             EXPECT_TRUE(f.panel->craft_button()->is_disabled());
             EXPECT_FALSE(f.panel->max_button()->is_disabled());
             EXPECT_EQ(f.panel->cost_lines()->text(), "Bois : 20 requis / 3 en sac");
             f.click(*f.panel->less_button());
             EXPECT_EQ(f.panel->batches(), 19);
         }},
        {"a usable cell uses its item, a wood cell does nothing",
         [](Bag& f) {
             f.bag({{"wood", 60}, {"carrot_soup", 1}});
             std::vector<std::string> used;
             // The connection keeps a reference to the local list above, so nothing may emit this
             // signal once the row has returned.
             f.panel->use_requested.connect([&](const std::string& item) { used.push_back(item); });
             f.panel->open(f.progress, TalvaneInventory::NO_STATION, "");
             // The cells have no final position before the layout, and the touch and the clicks
             // below are aimed by position.
             f.kit.layout();
             // Catalog order: wood comes first, in two piles of 50 and 10.
             f.kit.click(*f.panel->cell(0));
             f.kit.click(*f.panel->cell(1));
             EXPECT_TRUE(used.empty());
             const Vec2 soup = UiTestKit::centre_of(*f.panel->cell(2));
             // A full tap, then a right click on the same cell. The list must end up with a single
             // use, so the two together may not count twice; the tooltip names the touch as the
             // way to use an item.
             f.kit.touch(0, soup, true);
             f.kit.touch(0, soup, false);
             f.kit.press(soup, MouseButton::right);
             f.kit.release(soup, MouseButton::right);
             f.kit.click(*f.panel->cell(3));  // empty
             EXPECT_EQ(used, (std::vector<std::string>{"carrot_soup"}));
             EXPECT_EQ(f.panel->cell(0)->tooltip_text(),
                       "Bois\nBûches coupées aux arbres du bourg et de votre île. La scierie les change en planches.");
             EXPECT_NE(f.panel->cell(2)->tooltip_text().find("\nToucher : utiliser"), std::string::npos);
             EXPECT_EQ(f.panel->cell(3)->tooltip_text(), "Emplacement libre");
             EXPECT_EQ(f.panel->cell(1)->count()->text(), "×10");
         }},
        {"ore and ingots go by their short names",
         [](Bag& f) {
             f.bag({{"iron_ore", 2}, {"iron_ingot", 1}});
             f.panel->open(f.progress, TalvaneInventory::NO_STATION, "");
             std::vector<std::string> names;
             for (int i : {0, 1}) {
                 const std::string tip = f.panel->cell(i)->tooltip_text();
                 // The name is the tooltip's first line. Without a line break find returns npos,
                 // and substr then gives the whole text.
                 names.push_back(tip.substr(0, tip.find('\n')));
             }
             EXPECT_EQ(names, (std::vector<std::string>{"Minerai", "Lingot"}));
         }},
        {"the balm button: disabled only at 100, even with a broken soul",
         [](Bag& f) {
             f.panel->open(f.progress, TalvaneInventory::NO_STATION, "");
             EXPECT_FALSE(f.panel->use_button()->is_visible()) << "no balm in the bag";
             f.bag({{"healing_balm", 1}});
             // Full health with a balm in the bag: the button is shown but disabled. The record
             // was changed behind the panel's back, so each step here calls refresh itself.
             f.progress->health = 100;
             f.panel->refresh();
             EXPECT_TRUE(f.panel->use_button()->is_visible());
             EXPECT_TRUE(f.panel->use_button()->is_disabled());
             f.progress->soul = 0;
             // Health 50 is the most that a broken soul allows, but it is below 100. The button
             // must stay enabled, which shows that it compares with 100 and not with max_health.
             // The two ASSERTs confirm this starting point.
             f.progress->health = 50;
             ASSERT_TRUE(TalvaneSoul::broken(*f.progress));
             ASSERT_EQ(TalvaneSoul::max_health(*f.progress), 50);
             f.panel->refresh();
             EXPECT_FALSE(f.panel->use_button()->is_disabled());
             std::vector<std::string> used;
             f.panel->use_requested.connect([&](const std::string& item) { used.push_back(item); });
             f.click(*f.panel->use_button());
             // Once set, this function decides which balm is sent, even one that is not in the
             // bag. Before that, the click sent the healing balm. No answer came between the two
             // clicks, so using an item does not make this button wait.
             f.panel->best_balm = [] { return std::string("grand_balm"); };
             f.click(*f.panel->use_button());
             EXPECT_EQ(used, (std::vector<std::string>{"healing_balm", "grand_balm"}));
         }},
        {"a progress update ends a pending craft without an answer",
         [](Bag& f) {
             f.bag({{"wood", 4}});
             f.panel->open(f.progress, 2, "sawmill");
             std::vector<std::tuple<int64_t, std::string, int64_t>> sent;
             // Nothing answers this signal, so the wait that the click starts lasts until the
             // progress update below.
             f.panel->craft_requested.connect(
                 [&](int64_t station, const std::string& recipe, int64_t n) { sent.emplace_back(station, recipe, n); });
             // The batch field starts at 1, so one press makes it 2, the last number in the
             // request sent.
             f.click(*f.panel->more_button());
             f.click(*f.panel->craft_button());
             EXPECT_EQ(sent, (std::vector<std::tuple<int64_t, std::string, int64_t>>{{2, "planks", 2}}));
             EXPECT_TRUE(f.panel->pending());
             EXPECT_TRUE(f.panel->craft_button()->is_disabled());
             EXPECT_TRUE(f.panel->max_button()->is_disabled());
             EXPECT_EQ(f.panel->result_line()->text(), "Demande en cours…");
             f.click(*f.panel->craft_button());
             EXPECT_EQ(sent.size(), 1u) << "nothing more is sent while waiting";
             // Here a new record ends the wait, whereas in the shop panel a new record leaves it
             // running. Four wood still cover two batches, so the craft button comes back enabled.
             f.panel->update_progress(f.progress);
             EXPECT_FALSE(f.panel->pending());
             EXPECT_FALSE(f.panel->craft_button()->is_disabled());
         }},
        {"the panel's first refresh waits for a record; the answer shows until the next change",
         [](Bag& f) {
             // Before open the panel has no record. refresh must then return without reading one,
             // and the capacity line stays blank.
             f.panel->refresh();
             EXPECT_EQ(f.panel->capacity_line()->text(), "");
             f.bag({{"wood", 3}});
             f.panel->open(f.progress, 2, "sawmill");
             // No request was made, yet the text is shown all the same: finish_request does not
             // depend on a wait.
             f.panel->finish_request("+1 Planche");
             EXPECT_EQ(f.panel->result_line()->text(), "+1 Planche");
             // A changed batch count replaces the answer with the usual hint. Two batches are
             // covered by the 3 wood; otherwise a refusal would stand there.
             f.click(*f.panel->more_button());
             EXPECT_EQ(f.panel->result_line()->text(), "Les matériaux sont consommés à la validation.");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh panel and record per row, since selection, batch count and wait would otherwise
        // leak into the next one.
        Bag f;
        EXPECT_FALSE(f.panel->is_visible()) << "hidden when made";
        row.act(f);
    }
}

TEST(TalvaneInventory, TheBatchButtonsGrowForFingers) {
    for (const bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "mobile" : "desktop");
        // The flag goes to the fixture when it is built, so each size needs a panel of its own.
        Bag f(mobile);
        f.panel->open(f.progress, 2, "sawmill");
        for (const Button* button : {f.panel->less_button(), f.panel->more_button(), f.panel->max_button()}) {
            EXPECT_EQ(button->custom_minimum_size().y, mobile ? 58.0 : 48.0);
            EXPECT_EQ(button->focus_mode(), FocusMode::none);
        }
    }
}

namespace {

// The bag panel on its own interface beside the game, wired as the HUD
// wires it: its craft request goes to the controller and the controller's
// answer comes back to the panel.
struct CraftScene {
    // The callbacks below capture this, so a CraftScene must stay where it was built.
    HandlerScene scene{{"--test-mode"}};
    Bag bag;
    // An index into the world's resources, which is also the station id that the craft request
    // carries. It stays at -1 if the world has no sawmill.
    int64_t station = -1;
    // Two entries for each craft press: the result line, then "waiting" or "done", both read while
    // the panel is still inside its emit.
    std::vector<std::string> during_emit;

    CraftScene() {
        PrototypeGame& game = *scene.game;
        // The loop does not stop at the first match, so with several sawmills the last one is
        // used.
        for (size_t i = 0; i < game.world->resources.size(); ++i) {
            if (game.world->resources[i]->station_id() == "sawmill") station = static_cast<int64_t>(i);
        }
        scene.hud->on_finish = [this](HudPort::Panel panel, const std::string& message) {
            if (panel == HudPort::Panel::inventory) bag.panel->finish_request(message);
        };
        bag.panel->craft_requested.connect([this](int64_t id, const std::string& recipe, int64_t batches) {
            // The answer comes back through on_finish during this call, so the two lines after it
            // already see the panel answered. Moving them above the call would record the wait
            // instead.
            scene.game->request_craft(id, recipe, batches);
            during_emit.push_back(bag.panel->result_line()->text());
            during_emit.push_back(bag.panel->pending() ? "waiting" : "done");
        });
    }
    // Set up the bag before calling this, because the panel reads the record when it opens. The
    // ASSERT stops a missing sawmill from becoming an index of -1 turned into a huge unsigned
    // number.
    void open_at_sawmill() {
        PrototypeGame& game = *scene.game;
        ASSERT_GE(station, 0);
        scene.stand(game.world->resources[static_cast<size_t>(station)]->position() + Vec2{20, 0});
        game.interaction_cooldown = 0.0;
        bag.panel->open(game.progress, station, "sawmill");
    }
};

}  // namespace

TEST(TalvaneInventory, ASoloCraftIsAnsweredBeforeTheRequestReturns) {
    CraftScene s;
    s.scene.game->progress->items.set("wood", 5);
    s.open_at_sawmill();
    s.bag.click(*s.bag.panel->more_button());
    s.bag.click(*s.bag.panel->more_button());
    s.bag.click(*s.bag.panel->craft_button());
    // The wait has to begin before the signal goes out. If the panel set it after emitting, this
    // early answer would be overwritten and the wait would not end.
    EXPECT_EQ(s.during_emit, (std::vector<std::string>{"+3 Planche", "done"}));
    EXPECT_EQ(s.scene.game->progress->quantity("planks"), 3);
    // Two presses on top of the starting 1 make 3 batches, which take 3 of the 5 wood. The batch
    // count stays at 3 after the craft, so the line asks for 3 with 2 left.
    EXPECT_EQ(s.bag.panel->cost_lines()->text(), "Bois : 3 requis / 2 en sac");
}

TEST(TalvaneInventory, OnlineWithoutAConnectionTheWaitEndsAtOnce) {
    CraftScene s;
    s.scene.game->progress->items.set("wood", 5);
    s.scene.session->mode = FakeSession::Mode::client;
    // In client mode the fake session returns -1, which stands for a request that did not go out.
    // No server answer can follow, so the controller has to end the wait itself.
    s.scene.session->request_result = -1;
    s.open_at_sawmill();
    s.bag.click(*s.bag.panel->craft_button());
    EXPECT_EQ(s.during_emit, (std::vector<std::string>{"Connexion en cours. Patientez.", "done"}));
    EXPECT_EQ(s.bag.panel->result_line()->text(), "Connexion en cours. Patientez.");
    // Nothing was consumed: the 5 wood still cover the single batch, so both buttons must be
    // usable for another try.
    EXPECT_FALSE(s.bag.panel->craft_button()->is_disabled());
    EXPECT_FALSE(s.bag.panel->max_button()->is_disabled());
}
