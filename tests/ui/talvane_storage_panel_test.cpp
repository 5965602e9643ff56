// The chest panel against the real storage rule, moved by real pointer
// drags between its two grids.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/spin_box.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_root.h"
#include "housing/talvane_storage.h"
#include "panel_fixture.h"
#include "ui/talvane_storage_panel.h"

namespace {

using Transfer = std::tuple<std::string, std::string, int64_t>;
constexpr int BAG = TalvaneStoragePanel::BAG;
constexpr int CHEST = TalvaneStoragePanel::CHEST;
constexpr int64_t FLOOR = 1;
// Counted from zero here but from one in the panel's title, which shows this cell as "case 4, 5".
constexpr Vec2i CELL{3, 4};

// The panel with its transfer requests recorded and not carried out. The bag and the chest keep
// the contents a test gave them, and a request stays pending until the test itself calls
// finish_request.
struct Chest : PanelFixture<TalvaneStoragePanel> {
    std::vector<Transfer> sent;

    Chest() {
        panel->transfer_requested.connect(
            [this](const std::string& op, const std::string& item, int64_t n) { sent.emplace_back(op, item, n); });
        // Starts with a chest that exists and is empty, which is not the same as no chest; the row
        // about a missing one clears the containers again.
        chest({});
    }
    // Writes straight into the progress under the key of this floor and cell. Call it before
    // open(), since the panel is not told of the change.
    void chest(ItemCounts contents) { progress->containers.set(TalvaneStorage::key(FLOOR, CELL), std::move(contents)); }
    void open() {
        panel->open(progress, 2, FLOOR, CELL);
        // Cells have no place on the screen until the layout has run, and at() reads their centres
        // from it.
        kit.layout();
    }
    Vec2 at(int side, int index) const { return UiTestKit::centre_of(*panel->cell_button(side, index)); }
    // Press on a cell, move past the threshold, then to the other cell, and let go.
    void drag(int from_side, int from, int to_side, int to) {
        // Both points are taken before the press, so a change in the panel during the drag cannot
        // shift the target.
        const Vec2 start = at(from_side, from), end = at(to_side, to);
        kit.press(start);
        // About 13 px from the press, enough to begin a drag, where the preview test shows that 3
        // px is not. The second move then brings the pointer over the target before the release.
        kit.move(start + Vec2{12, 6}, true);
        kit.move(end, true);
        kit.release(end);
    }
};

struct Row {
    const char* name;
    // Returns nothing, so ASSERT macros work inside a row. A failed one leaves that row's function
    // only, and the rows after it still run.
    std::function<void(Chest&)> act;
};

}  // namespace

TEST(TalvaneStoragePanel, EdgeCases) {
    const std::vector<Row> rows{
        {"a bag stack of 50 dropped on a chest with room for 12 deposits 12",
         [](Chest& f) {
             f.bag({{"wood", 50}});
             // 23 full stacks of planks and one of 38 wood fill all 24 places, so the only room
             // for wood is the 50 - 38 = 12 missing from its own stack.
             f.chest({{"planks", 23 * 50}, {"wood", 38}});
             f.open();
             // Cell 5 holds planks, yet the wood is accepted: the cell under the pointer decides
             // the side, not the place or the item it joins.
             f.drag(BAG, 0, CHEST, 5);
             EXPECT_EQ(f.sent, (std::vector<Transfer>{{"deposit", "wood", 12}}));
             EXPECT_TRUE(f.panel->pending());
             EXPECT_EQ(f.panel->result_line()->text(), "Transfert en cours…");
         }},
        {"no room at all: refused with the error sound, nothing sent",
         [](Chest& f) {
             f.bag({{"wood", 50}});
             // 24 full stacks and no wood among them, so there is neither a free place nor a stack
             // to top up.
             f.chest({{"planks", 24 * 50}});
             f.open();
             f.drag(BAG, 0, CHEST, 0);
             EXPECT_TRUE(f.sent.empty());
             EXPECT_EQ(f.panel->result_line()->text(), "Plus de place de ce côté.");
             EXPECT_EQ(f.sounds, (std::vector<std::string>{"error"}));
             // A refusal made by the panel itself must not leave it waiting, because no answer
             // would ever come to end the wait.
             EXPECT_FALSE(f.panel->pending());
         }},
        {"a stack dropped back on its own side is not taken",
         [](Chest& f) {
             f.bag({{"wood", 50}, {"planks", 5}});
             f.chest({{"iron_ore", 4}});
             f.open();
             // Cell 3 is empty, as the bag has only two stacks. Even so the drop is ignored, and
             // without the error sound: it is not a refused transfer but no transfer at all.
             f.drag(BAG, 0, BAG, 3);
             f.drag(CHEST, 0, CHEST, 2);
             EXPECT_TRUE(f.sent.empty());
             EXPECT_TRUE(f.sounds.empty());
         }},
        {"a drag moves one stack, from either side",
         [](Chest& f) {
             f.bag({{"wood", 120}});
             f.chest({{"planks", 70}});
             f.open();
             // 120 wood is split into 50, 50 and 20, so index 2 below is the pile of 20.
             ASSERT_EQ(f.panel->stacks(BAG).size(), 3u);
             f.drag(BAG, 2, CHEST, 10);
             // Needed between the two drags: while the first request is unanswered, the second
             // drag would not start.
             f.panel->finish_request("20 Bois déposés.");
             f.drag(CHEST, 1, BAG, 29);  // the pile of 20 planks
             // The amount is that of the dragged pile, 20 of 120 and 20 of 70, and not the whole
             // stock of the item.
             EXPECT_EQ(f.sent, (std::vector<Transfer>{{"deposit", "wood", 20}, {"withdraw", "planks", 20}}));
             EXPECT_EQ(f.panel->selected(), "planks");
         }},
        {"only foods and balms, or nothing, leave nothing to store",
         [](Chest& f) {
             f.bag({{"carrot_soup", 2}, {"healing_balm", 1}});
             f.open();
             EXPECT_TRUE(f.panel->store_all_button()->is_disabled());
             f.bag({});
             // The bag was changed behind the panel's back, so the buttons are out of date until
             // refresh() is called.
             f.panel->refresh();
             EXPECT_TRUE(f.panel->store_all_button()->is_disabled());
             f.bag({{"carrot_soup", 2}, {"iron_ore", 1}});
             f.panel->refresh();
             EXPECT_FALSE(f.panel->store_all_button()->is_disabled());
             f.click(*f.panel->store_all_button());
             // Names no item and a count of 0: the panel does not say which items should move,
             // only that all storable ones should.
             EXPECT_EQ(f.sent, (std::vector<Transfer>{{"deposit_all", "", 0}}));
         }},
        {"240 asked with 30 in the bag: deposit disabled, the refusal as its tooltip",
         [](Chest& f) {
             f.bag({{"wood", 30}});
             f.open();
             // The amount is clamped to 240, which is still more than the 30 in the bag.
             f.panel->set_amount(300);
             EXPECT_EQ(f.panel->amount(), 240);
             EXPECT_TRUE(f.panel->deposit_button()->is_disabled());
             // Asks the storage rule for its refusal instead of copying the sentence, so rewording
             // the rule does not break the test but a panel with its own wording does.
             const std::string refusal = TalvaneStorage::preview(*f.progress, FLOOR, CELL, "deposit", "wood", 240,
                                                                 f.progress->storage_revision)
                                             .error;
             ASSERT_FALSE(refusal.empty());
             EXPECT_EQ(f.panel->deposit_button()->tooltip_text(), refusal);
             // The max button works from the stock and not from the typed amount, so it stays
             // usable and sends 30 while the field still says 240.
             EXPECT_FALSE(f.panel->deposit_max_button()->is_disabled());
             f.click(*f.panel->deposit_max_button());
             EXPECT_EQ(f.sent, (std::vector<Transfer>{{"deposit", "wood", 30}}));
         }},
        {"while waiting drags do not start, drops are refused, and only the answer ends it",
         [](Chest& f) {
             f.bag({{"wood", 20}});
             f.chest({{"planks", 10}});
             f.open();
             // Puts the panel into its waiting state; nothing answers until finish_request below.
             f.click(*f.panel->deposit_button());
             ASSERT_EQ(f.sent.size(), 1u);
             f.drag(BAG, 0, CHEST, 3);
             EXPECT_FALSE(f.kit.ui().is_dragging());
             // The payload a bag drag would carry, built by hand because no drag can start now. It
             // lets the refusal of the drop be checked on its own.
             const Value data{{"talvane_stack", true}, {"side", 0}, {"item", "wood"}, {"quantity", 20}};
             EXPECT_FALSE(f.panel->can_drop(CHEST, data));
             EXPECT_TRUE(f.panel->deposit_button()->is_disabled());
             EXPECT_TRUE(f.panel->store_all_button()->is_disabled());
             // Fresh progress may arrive for other reasons than this transfer, so it must neither
             // end the wait nor replace the waiting text.
             f.panel->update_progress(f.progress);
             EXPECT_TRUE(f.panel->pending());
             EXPECT_EQ(f.panel->result_line()->text(), "Transfert en cours…");
             f.panel->finish_request("1 Bois déposés.");
             EXPECT_FALSE(f.panel->pending());
             // The same payload is accepted now, so the wait was the only reason for the refusal
             // above.
             EXPECT_TRUE(f.panel->can_drop(CHEST, data));
             EXPECT_EQ(f.sent.size(), 1u);
         }},
        {"a missing chest shows empty and refuses a withdrawal",
         [](Chest& f) {
             f.bag({{"wood", 20}});
             // Removes the empty chest that the constructor put there.
             f.progress->containers.clear();
             f.open();
             EXPECT_EQ(f.panel->capacity_line(CHEST)->text(), "COFFRE PRIVÉ  ·  0 / 24 emplacements");
             EXPECT_TRUE(f.panel->withdraw_button()->is_disabled());
             EXPECT_FALSE(f.panel->withdraw_button()->tooltip_text().empty());
             EXPECT_TRUE(f.panel->withdraw_max_button()->is_disabled());
         }},
        {"texts of a chest upstairs",
         [](Chest& f) {
             // 60 wood makes stacks of 50 and 10, hence 2 of the 30 places and the "×10" on the
             // second cell.
             f.bag({{"wood", 60}});
             // Adds the "ancien stock" mark to the bag's line alone; the chest's line stays as it
             // is.
             f.progress->legacy_overflow = true;
             f.chest({{"wood", 5}});
             EXPECT_EQ(f.panel->title()->text(), "Votre coffre privé");
             f.open();
             EXPECT_EQ(f.panel->title()->text(), "Coffre privé · Maison · case 4, 5");
             EXPECT_EQ(f.panel->capacity_line(BAG)->text(), "VOTRE SAC  ·  2 / 30 emplacements · ancien stock");
             EXPECT_EQ(f.panel->capacity_line(CHEST)->text(), "COFFRE PRIVÉ  ·  1 / 24 emplacements");
             EXPECT_EQ(f.panel->result_line()->text(),
                       "Bois · sac : 60 · coffre : 5. Touchez une pile pour la choisir, ou glissez-la de l'autre côté.");
             EXPECT_EQ(f.panel->cell_button(BAG, 1)->tooltip_text(), "Bois ×10");
             // Nothing has been touched yet: opening the panel already selects the first bag
             // stack, and the result line speaks of that item.
             EXPECT_TRUE(f.panel->cell_button(BAG, 0)->is_pressed());
             EXPECT_TRUE(f.panel->cell_button(BAG, 2)->is_disabled());
             EXPECT_EQ(f.panel->cell_button(BAG, 2)->tooltip_text(), "Emplacement libre");
             EXPECT_EQ(f.panel->cell_button(CHEST, 1)->tooltip_text(), "Emplacement libre");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new panel for each row, because a pending request, a selection or recorded sounds
        // would carry over into the next one.
        Chest f;
        EXPECT_FALSE(f.panel->is_visible()) << "hidden when made";
        row.act(f);
    }
}

TEST(TalvaneStoragePanel, ADragCarriesItsStackAndAPixelPreview) {
    Chest f;
    f.bag({{"wood", 70}});
    f.open();
    // The second stack, 70 - 50 = 20 wood, which is the quantity the payload below must carry.
    const Vec2 start = f.at(BAG, 1);
    f.kit.press(start);
    f.kit.move(start + Vec2{3, 0}, true);
    EXPECT_EQ(f.kit.ui().drag_preview(), nullptr) << "no picture before the drag is under way";
    f.kit.move(start + Vec2{40, 0}, true);
    ASSERT_TRUE(f.kit.ui().is_dragging());
    auto* preview = dynamic_cast<TextureRect*>(f.kit.ui().drag_preview());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->size(), (Vec2{36, 36}));
    EXPECT_TRUE(preview->texture_nearest());
    EXPECT_EQ(f.panel->drag_slot(BAG, 1),
              (Value{{"talvane_stack", true}, {"side", 0}, {"item", "wood"}, {"quantity", 20}}));
    EXPECT_EQ(f.panel->drag_slot(CHEST, 0), std::nullopt) << "an empty cell starts nothing";
    // Let go away from the chest's grid, so the drag ends without a request.
    f.kit.release(start + Vec2{40, 0});
    EXPECT_TRUE(f.sent.empty());
    // Data from elsewhere is never taken.
    EXPECT_FALSE(f.panel->can_drop(CHEST, Value{{"side", 0}, {"item", "wood"}, {"quantity", 5}}));
    // The marker must be the boolean true; a string does not count. The array in the next check
    // has no keys at all, so the panel has to look at the shape before it reads a field.
    EXPECT_FALSE(f.panel->can_drop(CHEST, Value{{"talvane_stack", "yes"}, {"side", 0}}));
    EXPECT_FALSE(f.panel->can_drop(CHEST, Value::array()));
}

TEST(TalvaneStoragePanel, TheWindowKeepsToTheSafeArea) {
    Chest f;
    f.kit.set_window_size({1280, 720});
    // The first and third values are the left and right margins used below. The width left over is
    // 1280 - 90 - 130 = 1060, enough for a window of 960.
    f.panel->update_safe_area(90, 40, 130, 30);
    f.open();
    const Rect2 window = f.panel->window()->global_rect();
    EXPECT_GE(window.size.x, 960.0);
    EXPECT_GE(window.position.x, 90.0);
    EXPECT_LE(window.position.x + window.size.x, 1280.0 - 130.0);
    // Centred between the margins, not on the screen.
    EXPECT_NEAR(window.position.x + window.size.x / 2.0, 90.0 + (1280.0 - 90.0 - 130.0) / 2.0, 1.0);

    // Margins given before the panel is built are kept for its build.
    UiTestKit kit;
    auto early = std::make_unique<TalvaneStoragePanel>();
    // Called before the panel joins the kit. No window size is set on this second kit, so the
    // comparison at the end rests on its default giving the same width as the first.
    early->update_safe_area(90, 40, 130, 30);
    TalvaneStoragePanel* panel = kit.add(std::move(early));
    panel->open(f.progress, 2, FLOOR, CELL);
    kit.layout();
    EXPECT_NEAR(panel->window()->global_rect().position.x, window.position.x, 0.5);
}

TEST(TalvaneStoragePanel, TheAnswerPicksItsSound) {
    // finish_request receives only a sentence, so the sound has to be chosen from its wording. The
    // three success forms are listed first; each other text must give the error sound, even one
    // that speaks of a transfer. New or reworded answers belong in this table.
    const std::vector<std::pair<std::string, std::string>> rows{
        {"12 Bois déposés.", "transfer"},
        {"3 Planche retirés.", "transfer"},
        {"7 objets rangés dans le coffre.", "transfer"},
        {"Approchez-vous du coffre.", "error"},
        {"Un mur ou une porte fermée bloque l'accès au coffre.", "error"},
        {"Plus de place de ce côté.", "error"},
        {"Trop de transferts. Attendez un instant.", "error"},
        {"Sauvegarde serveur impossible : transfert annulé.", "error"},
        {"Sauvegarde impossible : transfert annulé.", "error"},
        {"Connexion en cours. Patientez.", "error"},
    };
    for (const auto& [message, sound] : rows) {
        SCOPED_TRACE(message);
        Chest f;
        f.bag({{"wood", 5}});
        f.open();
        // Starts a real request, so that the answer has something to end. It also accounts for the
        // "click" ahead of the answer's sound.
        f.click(*f.panel->deposit_button());
        ASSERT_TRUE(f.panel->pending());
        f.panel->finish_request(message);
        EXPECT_EQ(f.sounds, (std::vector<std::string>{"click", sound}));
        EXPECT_FALSE(f.panel->pending());
        EXPECT_EQ(f.panel->result_line()->text(), message);
    }
}
