// The class and the professions panels against the real class, talent and
// profession rules, and the solo game's answers to class and talent presses.
#include <functional>
#include <string>
#include <vector>

#include <fmt/printf.h>
#include <gtest/gtest.h>

#include "client/handler_scene.h"
#include "combat/talvane_talents.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_container.h"
#include "panel_fixture.h"
#include "professions/talvane_jobs.h"
#include "ui/talvane_class_panel.h"
#include "ui/talvane_jobs_panel.h"

namespace {

// The class panel beside a solo game, wired as the HUD wires it: its presses
// go to the controller, and the controller's refresh and result come back.
struct Classes {
    // The callbacks set up in the constructor capture this, so a Classes must stay where it was
    // built: a copy or a move would leave them pointing at the old object. The panel is declared
    // after the scene and is therefore destroyed before it.
    HandlerScene scene{{"--test-mode"}};
    PanelFixture<TalvaneClassPanel> panel;
    // One entry per signal, in the order of the presses, with "class:" or "talent:" in front to
    // tell which signal sent it.
    std::vector<std::string> requests;

    Classes() {
        // The record arrives as a shared pointer that may be null, while the panel's refresh takes
        // a reference, so a null record is dropped here.
        scene.hud->on_refresh_classes = [this](const std::shared_ptr<PrototypeProgress>& p) {
            if (p != nullptr) panel.panel->refresh(*p);
        };
        scene.hud->on_class_result = [this](const std::string& text) { panel.panel->result_label()->set_text(text); };
        // The press is logged before the game is asked, so it is in the list even when the game
        // refuses it.
        panel.panel->class_requested.connect([this](const std::string& id) {
            requests.push_back("class:" + id);
            scene.game->request_class(id);
        });
        panel.panel->talent_requested.connect([this](const std::string& id) {
            requests.push_back("talent:" + id);
            scene.game->request_talent(id);
        });
    }
    PrototypeProgress& record() { return *scene.game->progress; }
    // Levels count from 1 and LEVELS from 0, so level 3 reads LEVELS[2], the experience at which
    // that level begins. The level is not checked and must lie within the table. All professions
    // are cleared first, and a threshold of 0 leaves the record with no hunter entry.
    void hunter_level(int level) {
        record().jobs = {};
        const int64_t xp = TalvaneJobs::LEVELS[static_cast<size_t>(level - 1)];
        if (xp > 0) record().jobs.set("hunter", xp);
    }
    void open() { panel.panel->open(record()); }
    Button* talent(const char* id) const { return panel.panel->talent_button(id); }
    // The order matters: layout gives the button a place, scrolling brings it inside the visible
    // area, and the click is then aimed at that place. The ASSERT needs a void function and leaves
    // just this helper on failure, so the calling row carries on.
    void press(const char* id) {
        ASSERT_NE(talent(id), nullptr) << id;
        // Scrolled into view first, as a player would.
        panel.kit.layout();
        panel.panel->scroll()->ensure_control_visible(*talent(id));
        panel.click(*talent(id));
        // The columns the press replaced go at the frame's deferred phase.
        panel.kit.frame();
    }
    // The ids come out in the order of talent_buttons(), and the rows compare whole vectors, so a
    // change in that order fails them as much as a wrong id does.
    std::vector<std::string> enabled_talents() const {
        std::vector<std::string> out;
        for (const auto& [id, button] : panel.panel->talent_buttons())
            if (!button->is_disabled()) out.push_back(id);
        return out;
    }
};

// The name is what a failure message shows; act receives a Classes built for that row alone.
struct Row {
    const char* name;
    std::function<void(Classes&)> act;
};

}  // namespace

TEST(TalvaneClassPanel, EdgeCases) {
    const std::vector<Row> rows{
        {"a stored class that is none of the four shows the warrior's card and tree",
         [](Classes& c) {
             // Written straight into the record, past request_class, so the panel itself has to
             // cope with an id it has no card for.
             c.record().class_id = "bard";
             c.open();
             EXPECT_EQ(c.panel.panel->choose_button("warrior")->text(), "Votre classe");
             EXPECT_TRUE(c.panel.panel->choose_button("warrior")->is_disabled());
             EXPECT_EQ(c.panel.panel->choose_button("mage")->text(), "Choisir");
             EXPECT_FALSE(c.panel.panel->choose_button("mage")->is_disabled());
             EXPECT_NE(c.talent("w_heavy"), nullptr);
             // The exact count catches buttons left over from another tree, which the look-up of
             // w_heavy alone would miss.
             EXPECT_EQ(c.panel.panel->talent_buttons().size(), 9u);
         }},
        {"hunter level 1: 0 of 0 points, every talent and the reset disabled",
         [](Classes& c) {
             // The first level brings no point: level 1 gives 0 here, and level 3 gives 2 in the
             // next row.
             c.hunter_level(1);
             c.open();
             EXPECT_EQ(c.panel.panel->talent_points()->text(),
                       "Talents du guerrier : 0 / 0 points (un point par niveau de chasseur de monstres)");
             EXPECT_TRUE(c.enabled_talents().empty());
             EXPECT_TRUE(c.panel.panel->reset_button()->is_disabled());
             EXPECT_EQ(c.panel.panel->result_label()->text(), "");
         }},
        {"a rank-2 talent waits for its rank-1 talent; learning marks it and opens the next",
         [](Classes& c) {
             c.hunter_level(3);
             c.open();
             // With two points free, the first-rank talents alone are open. No class was set in
             // this row, so the warrior's tree is what a new record shows.
             EXPECT_EQ(c.enabled_talents(), (std::vector<std::string>{"w_cry", "w_heavy", "w_rush"}));
             EXPECT_EQ(c.talent("w_sweep")->tooltip_text(), "Tourbillon : portée +25 %.");
             c.press("w_heavy");
             EXPECT_EQ(c.talent("w_heavy")->text(), "✓ Coup appuyé");
             // A learned talent is disabled although a point is still left, so the same talent
             // cannot be bought twice.
             EXPECT_TRUE(c.talent("w_heavy")->is_disabled());
             EXPECT_FALSE(c.talent("w_sweep")->is_disabled());
             EXPECT_EQ(c.panel.panel->talent_points()->text(),
                       "Talents du guerrier : 1 / 2 points (un point par niveau de chasseur de monstres)");
             EXPECT_FALSE(c.panel.panel->reset_button()->is_disabled());
             EXPECT_FALSE(c.panel.panel->result_label()->text().empty());
             c.press("w_sweep");
             EXPECT_TRUE(c.enabled_talents().empty()) << "both points spent";
             // The press helper takes a talent id and so cannot reach the reset button; the
             // scrolling it does is repeated by hand.
             c.panel.panel->scroll()->ensure_control_visible(*c.panel.panel->reset_button());
             c.panel.click(*c.panel.panel->reset_button());
             // The reset has no signal of its own: it travels through talent_requested with the id
             // "reset".
             EXPECT_EQ(c.requests, (std::vector<std::string>{"talent:w_heavy", "talent:w_sweep", "talent:reset"}));
             // Read from the record through the talent rule, so the reset is proved in the game's
             // data and not just on the buttons.
             EXPECT_TRUE(TalvaneTalents::learned(c.record()).empty());
             EXPECT_EQ(c.talent("w_heavy")->text(), "Coup appuyé");
             EXPECT_TRUE(c.panel.panel->reset_button()->is_disabled());
         }},
        {"a class chosen in solo play marks its card and brings its own tree",
         [](Classes& c) {
             c.open();
             c.panel.click(*c.panel.panel->choose_button("healer"));
             EXPECT_EQ(c.requests, (std::vector<std::string>{"class:healer"}));
             EXPECT_EQ(c.panel.panel->choose_button("healer")->text(), "Votre classe");
             EXPECT_EQ(c.panel.panel->choose_button("warrior")->text(), "Choisir");
             EXPECT_NE(c.talent("h_heal"), nullptr);
             // No frame has run since the click, yet the look-up must already return null: the
             // panel's table of buttons changes at once, whenever the replaced nodes themselves
             // go.
             EXPECT_EQ(c.talent("w_heavy"), nullptr);
             // Just the start is compared, because the row sets no hunter level and the figures
             // that follow are not its concern.
             EXPECT_TRUE(c.panel.panel->talent_points()->text().starts_with("Talents du soigneur : "));
             EXPECT_EQ(c.panel.panel->result_label()->text(), "Vous suivez désormais la voie du soigneur.");
         }},
        {"the window: the scroll area fits it, at least 240 tall, and the panel scrolls",
         [](Classes& c) {
             // The window is resized before the panel opens, so that opening works out the scroll
             // area from it: 720 by 720 gives 660 by 630, that is 60 less in width and 90 less in
             // height.
             c.panel.kit.set_window_size({720, 720});
             c.open();
             c.panel.kit.layout();
             ScrollContainer& scroll = *c.panel.panel->scroll();
             EXPECT_EQ(scroll.custom_minimum_size(), (Vec2{660, 630}));
             EXPECT_GE(scroll.size().y, 240.0);
             // Stops the row if everything fits, since the wheel could then move nothing and the
             // check after it would mean nothing.
             ASSERT_GT(scroll.max_scroll(), 0.0);
             c.panel.kit.wheel(UiTestKit::centre_of(scroll), -3);
             EXPECT_GT(scroll.scroll(), 0.0);
             EXPECT_TRUE(scroll.is_ancestor_of(c.panel.panel->close_button())) << "the header scrolls too";
             EXPECT_TRUE(c.panel.panel->close_button()->has_focus());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new game and panel, so no record, request or scroll position passes to
        // the next. A failed ASSERT in a row ends that row's function, and the loop goes on.
        Classes c;
        row.act(c);
    }
}

TEST(TalvaneJobsPanel, EachCardShowsItsLevelExperienceAndNextUnlock) {
    PanelFixture<TalvaneJobsPanel> f;
    PrototypeProgress& state = *f.progress;
    state.jobs = {};
    // A profession at 0, one within a level, one at the top.
    state.jobs.set("smith", TalvaneJobs::LEVELS[1] + 30);
    // Five past the last threshold: with no next level to count towards, the extra 5 must not
    // show, and the bar stands full at 1 of 1.
    state.jobs.set("fisher", TalvaneJobs::LEVELS[TalvaneJobs::MAX_LEVEL - 1] + 5);
    f.panel->open(state);
    EXPECT_TRUE(f.panel->close_button()->has_focus());
    ASSERT_EQ(f.panel->rows().size(), 10u);

    // Builds the expected line from the rule's own table, so a reworded unlock does not break the
    // test. front() needs a profession with at least one unlock.
    const auto first = [](std::string_view job) {
        const TalvaneJobs::Unlock u = TalvaneJobs::unlocks(job).front();
        return fmt::sprintf("Niveau %d : %s", u.level, u.text);
    };
    struct Case {
        const char* job;
        std::string name;
        std::string detail;
        double max;
        double value;
    };
    const std::vector<Case> cases{
        {"lumberjack", "Bûcheron · niveau 1", "0 / 50 XP\n" + first("lumberjack"), 50, 0},
        {"smith", "Forgeron · niveau 2", "30 / 80 XP\n" + TalvaneJobs::next_unlock(state, "smith"), 80, 30},
        {"fisher", "Pêcheur · niveau 10", "Niveau maximal\nTous les déblocages obtenus.", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        const TalvaneJobsPanel::Row& row = f.panel->rows().at(c.job);
        EXPECT_EQ(row.name->text(), c.name);
        EXPECT_EQ(row.detail->text(), c.detail);
        // The bar is checked as a share: 30 of 80 is 0.375 for the smith, 0 for the lumberjack.
        EXPECT_DOUBLE_EQ(row.bar->ratio(), c.value / c.max);
    }
    // A new record rewrites every card; the tooltip says how the profession is practised.
    state.jobs.set("lumberjack", 60);
    f.panel->refresh(state);
    // Level 2 begins at 50, as the first card's 0 / 50 showed, so a total of 60 is already past
    // it.
    EXPECT_EQ(f.panel->rows().at("lumberjack").name->text(), "Bûcheron · niveau 2");
    f.kit.layout();
    const Control* card = f.panel->find_child<Control>("Metier_hunter");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->tooltip_text(), "Vaincre gobelins et squelettes.");
    EXPECT_GE(card->size().x, 300.0);
    EXPECT_GE(card->size().y, 104.0);
}
