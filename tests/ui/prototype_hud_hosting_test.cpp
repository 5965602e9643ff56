// The shop, gift, class and professions panels inside the HUD: what each
// opener hands its panel, which progress updates reach which panel, and how
// the controller's answers come back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "hud_fixture.h"
#include "ui/talvane_class_panel.h"
#include "ui/talvane_gift_panel.h"
#include "ui/talvane_jobs_panel.h"
#include "ui/talvane_shop_panel.h"

namespace {

TEST(PrototypeHudHosting, TheShopAndTheGiftAreRefreshedOnlyWhileShownAndKeepTheirWait) {
    HudFixture f;
    auto record = f.record();
    record->coins = 40;
    record->items.set("wood", 3);
    f.hud->update_progress(record);
    f.hud->show_shop(record);
    EXPECT_EQ(f.hud->shop->purse_line()->text(), "40 pièces");
    f.kit.layout();
    f.kit.click(*f.hud->shop->sell_rows().at("wood").one);
    ASSERT_TRUE(f.hud->shop->pending());

    // An accepted sale comes back as a new record, then as the answer.
    auto after = std::make_shared<PrototypeProgress>(*record);
    after->coins = 41;
    after->items.set("wood", 2);
    f.hud->update_progress(after);
    EXPECT_EQ(f.hud->shop->purse_line()->text(), "41 pièces");
    EXPECT_EQ(f.hud->shop->sell_rows().at("wood").name->text(), "Bois ×2");
    EXPECT_TRUE(f.hud->shop->pending()) << "only the answer ends a trade's wait";
    f.hud->finish_request(HudPort::Panel::shop, "Vendu : 1 × Bois pour 1 pièce(s).");
    EXPECT_FALSE(f.hud->shop->pending());
    EXPECT_EQ(f.hud->shop->result_line()->text(), "Vendu : 1 × Bois pour 1 pièce(s).");

    // Hidden, the shop is left alone; the gift shown takes the updates.
    f.hud->hide_shop();
    f.hud->show_gift(nullptr, "Ana");
    EXPECT_EQ(f.hud->gift->title()->text(), "Offrir à Ana");
    EXPECT_EQ(f.hud->gift->progress(), after) << "without a record the gift shows the last one shown";
    auto later = std::make_shared<PrototypeProgress>(*after);
    later->coins = 5;
    f.hud->update_progress(later);
    EXPECT_EQ(f.hud->shop->purse_line()->text(), "41 pièces");
    EXPECT_EQ(f.hud->gift->purse_line()->text(), "5 pièces");
    f.hud->finish_request(HudPort::Panel::gift, "Attendez un instant.");
    EXPECT_EQ(f.hud->gift->result_line()->text(), "Attendez un instant.");
}

TEST(PrototypeHudHosting, TheClassAndProfessionsPanelsShowTheStateTheyAreGiven) {
    HudFixture f;
    auto record = f.record();
    record->jobs.set("hunter", 50);
    f.hud->update_progress(record);
    f.hud->show_classes(record);
    EXPECT_TRUE(f.hud->classes_shown());
    EXPECT_TRUE(f.hud->class_panel->close_button()->has_focus());
    EXPECT_FALSE(f.hud->class_panel->talent_button("w_heavy")->is_disabled());
    // The controller's answer: the learned state first, then its text.
    record->talents.set("warrior", {"w_heavy"});
    f.hud->refresh_classes(record);
    f.hud->set_class_result("Talent appris : Coup appuyé.");
    EXPECT_EQ(f.hud->class_panel->talent_button("w_heavy")->text(), "✓ Coup appuyé");
    EXPECT_EQ(f.hud->class_panel->result_label()->text(), "Talent appris : Coup appuyé.");
    f.hud->hide_classes();
    f.hud->show_classes(record);
    EXPECT_EQ(f.hud->class_panel->result_label()->text(), "") << "each opening empties the result line";
    f.hud->hide_classes();

    f.hud->show_jobs(record);
    const TalvaneJobsPanel::Row& hunter = f.hud->jobs_panel->rows().at("hunter");
    EXPECT_EQ(hunter.name->text(), "Chasseur de monstres · niveau 2");
    // Every progress update reaches the professions panel while it is shown.
    auto gained = std::make_shared<PrototypeProgress>(*record);
    gained->jobs.set("hunter", 130);
    f.hud->update_progress(gained);
    EXPECT_EQ(hunter.name->text(), "Chasseur de monstres · niveau 3");
    f.hud->hide_jobs();
    auto hidden = std::make_shared<PrototypeProgress>(*gained);
    hidden->jobs.set("hunter", 250);
    f.hud->update_progress(hidden);
    EXPECT_EQ(hunter.name->text(), "Chasseur de monstres · niveau 3");
}

}  // namespace
