// The HUD's shell: which element shows when, where the corner buttons sit,
// and what the status, skills, hotbar, objectives and toasts say.
#include <gtest/gtest.h>

#include "combat/talvane_skills.h"
#include "commerce/talvane_commission.h"
#include "data/talvane_catalog.h"
#include "engine/core/utf8.h"
#include "housing/talvane_garden.h"
#include "housing/talvane_plot.h"
#include "combat/talvane_talents.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/progress_bar.h"
#include "hud_fixture.h"
#include "professions/talvane_jobs.h"
#include "ui/talvane_panel.h"

namespace {

// Tries a label, then a button. Anything else gives "?", and so does a null pointer, since
// dynamic_cast of null is null; the comparison then fails with a readable value instead of a
// crash.
std::string text_of(const Control* control) {
    if (auto* label = dynamic_cast<const Label*>(control)) return label->text();
    if (auto* button = dynamic_cast<const Button*>(control)) return button->text();
    return "?";
}

// For buttons whose words sit in a child named "Caption" and not in their own text. The button
// itself is dereferenced, so it must not be null.
std::string caption_of(const Control* button) {
    return text_of(button->child_control("Caption"));
}

// Walks the full product of six inputs against the visibility rules written out as expressions.
// One HUD serves for the whole walk, so an element that fails to come back after being hidden is
// caught too.
TEST(PrototypeHud, VisibilityFollowsTouchModalBuildingPromptTargetsAndTheFoldedQuest) {
    HudFixture f;
    int rows = 0;
    for (bool touch : {false, true})
        for (bool modal : {false, true})
            for (bool building : {false, true})
                for (bool prompt : {false, true})
                    for (int targets : {0, 1, 2})
                        for (bool expanded : {false, true}) {
                            SCOPED_TRACE(fmt::format("touch {} modal {} building {} prompt {} targets {} expanded {}",
                                                     touch, modal, building, prompt, targets, expanded));
                            f.hud->set_building_mode(building);
                            if (modal) f.hud->show_menu(); else f.hud->hide_menu();
                            // An empty string is how the HUD is told that there is no prompt.
                            f.hud->set_prompt(prompt ? "Couper du bois · 1/2" : "");
                            f.hud->set_target_choices(targets, 0);
                            // A plain field, so writing it refreshes nothing by itself. The
                            // set_touch_mode call after it must bring the card up to date even
                            // when the mode is the same as in the previous row, as it is between
                            // the two values of the innermost loop.
                            f.hud->quest_expanded = expanded;
                            f.hud->set_touch_mode(touch);
                            // Most of the play controls share this condition: no view is open and
                            // the player is not building.
                            const bool free = !modal && !building;
                            EXPECT_EQ(f.shown("stick"), touch && free);
                            EXPECT_EQ(f.shown("action"), touch && prompt && free);
                            EXPECT_EQ(f.shown("prompt"), !touch && prompt && free);
                            // With no target or a single one there is nothing to cycle through, so
                            // the button needs at least two.
                            EXPECT_EQ(f.shown("target"), touch && targets > 1 && free);
                            EXPECT_EQ(f.shown("attack"), touch && free);
                            EXPECT_EQ(f.shown("dodge"), touch && free);
                            for (const char* skill : {"skill1", "skill2", "skill3", "skill4"})
                                EXPECT_EQ(f.shown(skill), free) << skill;
                            EXPECT_EQ(f.shown("energy"), free);
                            EXPECT_EQ(f.shown("energy_label"), free && !touch);
                            // The hints and the hotbar ignore the modal state: they stay shown
                            // under an open menu, and building is what hides them.
                            EXPECT_EQ(f.shown("hints"), !touch && !building);
                            EXPECT_EQ(f.shown("hotbar"), !building);
                            EXPECT_EQ(f.shown("status_row"), !touch);
                            // Folding counts only in the touch layout; on desktop the text shows
                            // whatever the flag says.
                            EXPECT_EQ(f.shown("objective_text"), !touch || expanded);
                            EXPECT_EQ(f.hud->element("objectives")->tooltip_text(),
                                      touch ? PrototypeHUD::QUEST_TOOLTIP : "");
                            ++rows;
                        }
    // 2 · 2 · 2 · 2 · 3 · 2 = 96. A value dropped from one of the loops would otherwise pass
    // unnoticed.
    EXPECT_EQ(rows, 96);
}

TEST(PrototypeHud, APressOnTheObjectivesFoldsThemOnlyInTheTouchLayout) {
    HudFixture f;
    f.kit.layout();
    // A click in the desktop layout must leave the flag alone; had it toggled, the flag would be
    // true on the next line.
    f.kit.click(*f.hud->element("objectives"));
    EXPECT_FALSE(f.hud->quest_expanded);
    f.hud->set_touch_mode(true);
    // The layout runs again because the touch layout moves and resizes elements, and the tap below
    // is aimed at the card's centre.
    f.kit.layout();
    EXPECT_FALSE(f.shown("objective_text"));
    f.kit.touch(1, f.kit.centre_of(*f.hud->element("objectives")), true);
    f.kit.touch(1, f.kit.centre_of(*f.hud->element("objectives")), false);
    EXPECT_TRUE(f.hud->quest_expanded);
    EXPECT_TRUE(f.shown("objective_text"));
}

TEST(PrototypeHud, SafeAreaInsetsAndTheCornerButtonsFollowTheScreen) {
    // The insets are in the order left, top, right, bottom, in the root's units. The screen is in
    // physical pixels and the root is the size the interface is laid out in.
    struct Case {
        const char* what;
        Platform platform;
        Vec2 screen;
        std::array<double, 4> insets;
        Vec2 root;
    };
    Platform notched = Platform::phone_for_tests();
    // Strips of 100, 30, 50 and 30 screen pixels; the root is 1600 x 720, so
    // each grows by two thirds of its strip, cut to whole pixels.
    notched.safe_area = Rect2{100, 30, 2250, 1020};
    // A safe rectangle reaching past the screen's right edge leaves no strip there.
    Platform overhanging = Platform::phone_for_tests();
    // 96 + 2400 = 2496 goes past the 2400 wide screen. The right strip would be -96 and counts as
    // 0, leaving the plain margin of 20, while the left is 96 · 2/3 = 64, plus 20, or 84.
    overhanging.safe_area = Rect2{96, 0, 2400, 1080};
    // The desktop row gives the plain margins, 20 at the sides and 16 above and below. On the
    // notched phone the left is 100 · 2/3 = 66.7, cut to 66, plus 20, or 86; the right is 50 · 2/3
    // = 33.3, cut to 33, plus 20, or 53; 30 gives 20 plus 16, or 36.
    const Case cases[] = {
        {"desktop", Platform::desktop_for_tests(), {1280, 720}, {20, 16, 20, 16}, {1280, 720}},
        {"phone", notched, {2400, 1080}, {86, 36, 53, 36}, {1600, 720}},
        {"overhanging safe rectangle", overhanging, {2400, 1080}, {84, 16, 20, 16}, {1600, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HudFixture f(c.platform, c.screen);
        const bool touch = c.platform.mobile;
        // Nothing has set the mode yet, so this is the layout the HUD picked from its platform.
        EXPECT_EQ(f.hud->touch_mode(), touch);
        f.kit.layout();
        EXPECT_EQ(f.hud->insets(), c.insets);
        const auto [left, top, right, bottom] = c.insets;
        EXPECT_EQ(f.hud->margins->margin(Side::left), left);
        EXPECT_EQ(f.hud->margins->margin(Side::bottom), bottom);
        // The bottom right corner inside the insets, from which the offsets below count back with
        // negative numbers. For the notched phone it is {1600 - 53, 720 - 36} = {1547, 684}.
        const Vec2 corner{c.root.x - right, c.root.y - bottom};
        auto centre = [&](std::string_view name) { return f.hud->element(name)->global_rect().center(); };
        auto size = [&](std::string_view name) { return f.hud->element(name)->global_rect().size; };
        // Desktop skill centres as distances from the corner: a row of four, 64 apart, at one
        // height. The touch layout has its own table of spots instead.
        const double desktop_x[] = {-246, -182, -118, -54};
        for (int n = 0; n < 4; ++n) {
            const Vec2 expected = touch ? PrototypeHUD::SKILL_SPOTS[static_cast<size_t>(n)]
                                        : Vec2{desktop_x[n], -173};
            EXPECT_EQ(centre(fmt::format("skill{}", n + 1)), corner + expected) << n;
        }
        EXPECT_EQ(size("top:Carte"), touch ? Vec2(56, 56) : Vec2(70, 70));
        EXPECT_EQ(f.hud->element("energy")->global_rect(), Rect2(corner + Vec2{-380, -196}, {100, 46}));
        // The touch buttons sit at the same places in both layouts.
        f.hud->set_touch_mode(true);
        // The action button needs a prompt and the target button needs at least two targets before
        // they show, so both are given before the layout that places them.
        f.hud->set_prompt("Couper");
        f.hud->set_target_choices(2, 0);
        f.kit.layout();
        EXPECT_EQ(centre("attack"), corner + PrototypeHUD::ATTACK_CENTER);
        EXPECT_EQ(size("attack"), Vec2(136, 136));
        EXPECT_EQ(centre("dodge"), corner + PrototypeHUD::DODGE_SPOT);
        EXPECT_EQ(centre("action"), corner + PrototypeHUD::ACTION_SPOT);
        EXPECT_EQ(size("action"), Vec2(96, 96));
        EXPECT_EQ(f.hud->element("target")->global_rect(), Rect2(corner + Vec2{-268, -380}, {244, 50}));
    }
}

TEST(PrototypeHud, PromptShowsTheKeysOnDesktopAndACutVerbOnTheActionButton) {
    HudFixture f;
    EXPECT_TRUE(f.hud->element("action")->is_disabled());
    EXPECT_EQ(caption_of(f.hud->element("action")), "Interagir");
    // The part before " · " is the verb and the rest is a counter. The desktop line shows both
    // behind its keys, while the action button keeps the verb.
    f.hud->set_prompt("Parler à la marchande · 1/2");
    EXPECT_EQ(f.hud->shown_prompt(), "[ E / A ]  Parler à la marchande · 1/2");
    f.hud->set_touch_mode(true);
    // The prompt line belongs to the desktop layout; by touch its words move to the button and the
    // line reads as empty.
    EXPECT_EQ(f.hud->shown_prompt(), "");
    const Control* action = f.hud->element("action");
    EXPECT_FALSE(action->is_disabled());
    // The verb has 21 characters; the caption keeps the first 18 and adds an ellipsis. The tooltip
    // still carries the whole verb.
    EXPECT_EQ(caption_of(action), "Parler à la marcha…");
    EXPECT_EQ(action->tooltip_text(), "Parler à la marchande");
    // The spaces around the verb are trimmed, so "  Couper  · 2/3" gives "Couper".
    f.hud->set_prompt("  Couper  · 2/3");
    EXPECT_EQ(caption_of(action), "Couper");
    // Clearing the prompt puts back the default caption and disables the button, the same state as
    // at the start, so no old verb lingers.
    f.hud->set_prompt("");
    EXPECT_EQ(caption_of(action), "Interagir");
    EXPECT_EQ(action->tooltip_text(), "Interagir");
    EXPECT_TRUE(action->is_disabled());
    // The chosen index counts from zero and the label from one: index 1 of 3 reads "2/3".
    f.hud->set_target_choices(3, 1);
    EXPECT_EQ(text_of(f.hud->element("target")), "Cible 2/3 · Suivante");
}

TEST(PrototypeHud, HealthLabelBarAndColourFromTheRecordAndTheFight) {
    // When record is false the fixture gets no record, the soul column is not used, and the label
    // leaves out the soul part.
    struct Row {
        const char* what;
        bool record;
        int64_t soul;
        int64_t value;
        bool combat;
        const char* label;
        const char* colour;
    };
    // The rows fix how the maximum follows the soul: 100 and 60 keep a maximum of 100, while 0
    // halves it to 50 and adds "(brisée)". The colour changes for combat and not for a broken
    // soul.
    const Row rows[] = {
        {"no record", false, 0, 80, false, "PV 80 / 100", "ecedd9"},
        {"whole soul", true, 100, 100, false, "PV 100 / 100  ·  Âme 100", "ecedd9"},
        {"in combat", true, 60, 45, true, "PV 45 / 100  ·  Âme 60  ·  combat", "f3a37e"},
        {"broken soul at full health", true, 0, 50, false, "PV 50 / 50  ·  Âme 0 (brisée)", "ecedd9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HudFixture f;
        if (row.record) f.record()->soul = row.soul;
        // Forgets the value last shown, so that set_health cannot take the row's value for one
        // already on screen and return early.
        f.hud->reset_shown_health();
        f.hud->set_health(row.value, row.combat);
        const auto* label = dynamic_cast<const Label*>(f.hud->element("health_label"));
        EXPECT_EQ(label->text(), row.label);
        EXPECT_EQ(label->font_color(), Color::hex(row.colour));
        // The bar's range is 100 whatever the soul: a broken soul's full health is half a bar.
        EXPECT_DOUBLE_EQ(dynamic_cast<const ProgressBar*>(f.hud->element("health_bar"))->ratio(),
                         static_cast<double>(row.value) / 100.0);
    }
    // The same value twice changes nothing; -1 forces the next call through.
    HudFixture f;
    f.record()->soul = 100;
    f.hud->set_health(70, false);
    // A change of the soul alone goes unnoticed: the next call brings the same 70, so the label
    // keeps "Âme 100" until the shown value is reset.
    f.host.progress->soul = 0;
    f.hud->set_health(70, false);
    EXPECT_EQ(text_of(f.hud->element("health_label")), "PV 70 / 100  ·  Âme 100");
    f.hud->reset_shown_health();
    EXPECT_EQ(f.hud->shown_health, -1);
    f.hud->set_health(70, false);
    // The value is printed as given: 70 stays 70 beside the lowered maximum of 50.
    EXPECT_EQ(text_of(f.hud->element("health_label")), "PV 70 / 50  ·  Âme 0 (brisée)");
}

TEST(PrototypeHud, SkillButtonsShowTheWaitOrTheSkillAndFadeWhenNotReady) {
    HudFixture f;
    auto record = f.record();
    // The skills come from the class, so the rest of the test has no skill to read unless this
    // choice took effect; hence the ASSERT.
    ASSERT_TRUE(TalvaneSkills::choose_class(*record, "warrior", false).changed);
    const std::string skill = TalvaneSkills::skill_at(*record, 0);
    const auto spec = TalvaneTalents::spec(*record, skill);
    ASSERT_TRUE(spec.has_value());
    const std::string label(spec->label);
    // The button shows the label's first word, cut to 5. With no space in the label, find gives
    // npos and substr keeps the whole of it before the cut.
    const std::string word = utf8::cut(label.substr(0, label.find(' ')), 5);
    const double cost = static_cast<double>(spec->cost);

    struct Row {
        const char* what;
        double wait;
        double energy;
        std::string text;
        float alpha;
    };
    // The edges of "ready": energy equal to the cost is enough and one less is not, and a negative
    // wait counts as no wait. A wait is rounded up, so 2.2 s shows "3s" and the number does not
    // reach zero while time is left.
    const Row rows[] = {
        {"ready", 0.0, cost, "1\n" + word, 1.0f},
        {"waiting 2.2 s", 2.2, 100, "1\n3s", 0.55f},
        {"short of energy", -1.0, cost - 1, "1\n" + word, 0.55f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The array holds one wait for each of the four skill buttons; the rows vary the first and
        // read "skill1".
        f.hud->update_skills(record, {row.wait, 0, 0, 0}, row.energy);
        const Control* button = f.hud->element("skill1");
        EXPECT_EQ(text_of(button), row.text);
        EXPECT_FLOAT_EQ(button->modulate().a, row.alpha);
        // The tooltip takes its cost and recharge from the spec as the talents leave it, with the
        // recharge cut to whole seconds. It is the same in the three rows, ready or not.
        EXPECT_EQ(button->tooltip_text(), fmt::format("{} · {} énergie · recharge {} s", label, spec->cost,
                                                      static_cast<int64_t>(spec->cooldown)));
        EXPECT_FALSE(button->is_disabled()) << "a faded skill is still pressed; the game says why not";
    }
    // The energy label drops the fraction: 37.9 reads 37, so it does not announce a point the
    // player has not fully regained.
    f.hud->update_skills(record, {0, 0, 0, 0}, 37.9);
    EXPECT_EQ(text_of(f.hud->element("energy_label")), "Énergie 37");
}

TEST(PrototypeHud, HotbarPutsUsableItemsFirstAndShowsFiveSlotsAtMostByTouch) {
    HudFixture f;
    auto record = f.record();
    record->items.set("wood", 5);
    record->items.set("planks", 3);
    record->items.set("healing_balm", 2);
    f.hud->update_progress(record);
    // Stops the test here if the list is too short, since the next line indexes it directly.
    ASSERT_GE(f.hud->hotbar_items.size(), 3u);
    EXPECT_EQ(f.hud->hotbar_items[0], "healing_balm");
    EXPECT_EQ(text_of(f.hud->element("slot1")->child_control("Nombre")), "2");
    EXPECT_EQ(f.hud->element("slot1")->tooltip_text().find("×2") != std::string::npos, true);
    EXPECT_EQ(f.hud->element("slot8")->tooltip_text(), "Emplacement libre");
    // On desktop the eight slots stay in place, empty or not; the free ones say so in their
    // tooltip.
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(f.shown(fmt::format("slot{}", i))) << i;
    f.hud->set_touch_mode(true);
    // By touch a free slot is hidden, so three kinds of item leave three slots.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(f.shown(fmt::format("slot{}", i)), i <= 3) << i;
    // An empty bag shows none by touch.
    f.hud->update_progress(f.record());
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(f.shown(fmt::format("slot{}", i))) << i;
    // Back to the first record, which this pointer kept alive, now with twelve kinds of item: more
    // than the eight slots of the desktop and the five allowed by touch.
    for (int i = 0; i < 12; ++i) record->items.set(std::string(TalvaneCatalog::ITEM_IDS[static_cast<size_t>(i)]), 1);
    f.hud->update_progress(record);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(f.shown(fmt::format("slot{}", i)), i <= 5) << i;
}

TEST(PrototypeHud, ObjectivesFollowTheChainOfFirstSteps) {
    struct Row {
        int64_t harvested, crafted, mined, smelted;
        bool house;
        std::string title;
        std::string text;
    };
    // A counter stops at its goal: 9 planks read "4 / 4" and 5 iron read "3 / 3". A step gives way
    // when both its halves are done, so 2 wood with 9 planks stays on the first, 8 and 4 reach the
    // metal step, and 3 iron with 1 ingot reach the house.
    const Row rows[] = {
        {2, 9, 0, 0, false, "S'INSTALLER À TALVANE", "Récolter du bois  2 / 6\nFabriquer des planches  4 / 4"},
        {8, 4, 5, 0, false, "S'INSTALLER À TALVANE", "Atelier du métal\nMiner du fer  3 / 3\nFondre un lingot  0 / 1"},
        {6, 4, 3, 1, false, "S'INSTALLER À TALVANE",
         "Un chez-vous à Talvane\nVotre île : barque au port · Bâtir → Maison."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        HudFixture f;
        auto record = f.record();
        record->harvested_total = row.harvested;
        record->crafted_total = row.crafted;
        record->mined_total = row.mined;
        record->smelted_total = row.smelted;
        f.hud->update_progress(record);
        EXPECT_EQ(text_of(f.hud->element("objective_text")), row.text);
    }
    // With a house the village's commissions take the card.
    HudFixture f;
    auto record = f.record();
    record->harvested_total = 6;
    record->crafted_total = 4;
    record->mined_total = 3;
    record->smelted_total = 1;
    // A default PlotHouse is enough: what matters is that the plot has a house, not what is in it.
    record->plot.house = PlotHouse{};
    // Calls the card's own refresh directly, without the rest of update_progress.
    f.hud->update_objective(record);
    EXPECT_EQ(text_of(f.hud->element("objective_text")), TalvaneCommission::summary(*record, TalvaneGarden::now()));
}

TEST(PrototypeHud, OneToastSlotOfThreeAndAHalfSecondsThatRunsWhilePaused) {
    HudFixture f;
    // Two toasts in a row with no frame between them: the second replaces the first and is not
    // queued behind it.
    f.hud->toast("Premier");
    f.hud->toast("Second");
    f.kit.frame();
    EXPECT_EQ(f.hud->shown_toast(), "Second");
    f.kit.tree().set_paused(true);
    // 20 · 0.17 = 3.4 s, just short of the 3.5 s. The 0.2 s frame that follows passes the limit,
    // and since the tree is paused throughout, the toast must run on time that a pause does not
    // stop.
    for (int i = 0; i < 20; ++i) f.kit.frame(0.17);
    EXPECT_EQ(f.hud->shown_toast(), "Second");
    f.kit.frame(0.2);
    EXPECT_EQ(f.hud->shown_toast(), "");
    f.hud->toast("Troisième");
    // 10 · 0.3 = 3.0 s: the new toast has its own full time and inherits nothing from the one that
    // ran out.
    for (int i = 0; i < 10; ++i) f.kit.frame(0.3);
    EXPECT_EQ(f.hud->shown_toast(), "Troisième");
}

TEST(PrototypeHud, ProgressRisesOfTheSameRecordSoundAndToastANewRecordIsSilent) {
    HudFixture f;
    auto record = f.record();
    // The first fill sets the totals to compare with later and makes no sound. take() hands over
    // what was noted and empties the list, so each check sees the events since the one before.
    f.hud->update_progress(record);
    EXPECT_EQ(f.take(), std::vector<std::string>{});

    // The record is changed in place and handed over again under the same pointer. The HUD can
    // notice the rise only by keeping its own copy of the totals it last showed.
    record->crafted_total += 1;
    f.hud->update_progress(record);
    EXPECT_EQ(f.take(), std::vector<std::string>{"sound:saw"});
    // Both totals rise in one update, yet a single sound is played: smelting is looked at before
    // crafting.
    record->smelted_total += 1;
    record->crafted_total += 1;
    f.hud->update_progress(record);
    EXPECT_EQ(f.take(), std::vector<std::string>{"sound:smelt"}) << "the first that holds wins";
    // A balm made while the bag is open sounds like the furnace.
    f.hud->show_inventory(record, -1, "");
    // Drops the sound and the signal of the bag opening, so the check below sees the craft alone.
    f.take();
    record->items.set("healing_balm", 1);
    record->crafted_total += 1;
    f.hud->update_progress(record);
    EXPECT_EQ(f.take(), std::vector<std::string>{"sound:smelt"});
    f.hud->hide_inventory();
    f.take();

    // Two professions rising at once: the later one in the order is told.
    record->jobs.set("lumberjack", TalvaneJobs::LEVELS[1]);
    // The table counts from zero and levels from one: LEVELS[2] is the threshold of level 3, the
    // level named in the toast below.
    record->jobs.set("fisher", TalvaneJobs::LEVELS[2]);
    f.hud->update_progress(record);
    // One sound for the two rises, and the toast likewise tells of one profession.
    EXPECT_EQ(f.take(), std::vector<std::string>{"sound:success"});
    EXPECT_EQ(f.hud->shown_toast(), TalvaneJobs::level_up_text("fisher", 3));

    // A new record with higher totals and levels is shown as it is.
    auto fresh = f.record();
    fresh->crafted_total = 40;
    fresh->smelted_total = 9;
    fresh->jobs.set("smith", TalvaneJobs::LEVELS[4]);
    f.hud->toast("");
    f.hud->update_progress(fresh);
    EXPECT_EQ(f.take(), std::vector<std::string>{});
    // The HUD now holds this very record; both sides are pointers, so this compares identity and
    // not content.
    EXPECT_EQ(f.hud->shown_progress, fresh);
    // ...and its next change counts.
    fresh->jobs.set("smith", TalvaneJobs::LEVELS[5]);
    f.hud->update_progress(fresh);
    EXPECT_EQ(f.take(), std::vector<std::string>{"sound:success"});

    // Once forgotten, the same record's next fill is a new record too.
    fresh->crafted_total += 5;
    fresh->jobs.set("smith", TalvaneJobs::LEVELS[6]);
    // Drops the comparison with the last fill. The five crafts and the new level added above are
    // taken as a starting point by the next update and are not announced.
    f.hud->forget_progress_shown();
    f.hud->update_progress(fresh);
    EXPECT_EQ(f.take(), std::vector<std::string>{});
    // Shows that the silent fill did store its totals: one more craft is heard as a single rise.
    fresh->crafted_total += 1;
    f.hud->update_progress(fresh);
    EXPECT_EQ(f.take(), std::vector<std::string>{"sound:saw"});
}

TEST(PrototypeHud, HomeReturnIsOfferedOnceTheRecordHasAHome) {
    HudFixture f;
    auto record = f.record();
    f.hud->update_progress(record);
    const Control* home = f.hud->element("home");
    // With no home in the record the button stays in place but disabled, and its tooltip tells the
    // player how to get one.
    EXPECT_TRUE(home->is_disabled());
    EXPECT_EQ(home->tooltip_text(), "Choisissez votre foyer avec E près de votre lit.");
    record->home = Value{{"level", 1}, {"cell", Value::array({2, 3})}};
    // The button is filled from the record during the update, so setting the home field has no
    // effect on screen until this call.
    f.hud->update_progress(record);
    EXPECT_FALSE(home->is_disabled());
    EXPECT_EQ(home->tooltip_text(), "Revenir près du lit : " + TalvanePlot::level_name(1));
}

}  // namespace
