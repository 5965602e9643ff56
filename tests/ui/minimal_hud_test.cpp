#include "ui/minimal_hud.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/canvas/recording_backend.h"
#include "engine/ui/ui_test_kit.h"

namespace {

// The HUD in an interface drawn into a recorder.
struct HudFixture {
    UiTestKit kit;
    MinimalHud* hud = kit.tree().root()->emplace_child<MinimalHud>();

    std::vector<std::string> drawn() {
        kit.layout();
        kit.frame();
        return kit.recording().texts();
    }
};

TEST(MinimalHud, DrawsTheNameCardTheToastAndThePromptOnly) {
    HudFixture f;
    // With no character the card shows the stand-in name, and nothing else is up.
    EXPECT_EQ(f.drawn(), (std::vector<std::string>{"Voyageur de Talvane"}));

    f.hud->set_character("Ana", "long_roux");
    f.hud->toast("Bienvenue à Talvane.");
    f.hud->set_prompt("Couper du bois  ·  1 / 3");
    EXPECT_EQ(f.drawn(),
              (std::vector<std::string>{"Ana", "Bienvenue à Talvane.", "[ E / A ]  Couper du bois  ·  1 / 3"}));

    // Requests it has no view for show nothing.
    f.hud->show_menu();
    f.hud->show_update("0.68.0");
    f.hud->set_floor(1, true);
    f.hud->set_health(40, true);
    f.hud->set_session("Connexion…", true);
    f.hud->set_prompt("");
    f.hud->set_character("", "court_brun");
    EXPECT_EQ(f.drawn(), (std::vector<std::string>{"Voyageur de Talvane", "Bienvenue à Talvane."}));
    EXPECT_FALSE(f.hud->modal_open());
}

TEST(MinimalHud, OneToastAtATimeForThreeAndAHalfSecondsEvenPaused) {
    HudFixture f;
    f.hud->toast("Premier");
    f.hud->toast("Second");
    EXPECT_EQ(f.hud->shown_toast(), "Second");
    f.kit.tree().set_paused(true);
    for (int i = 0; i < 20; ++i) f.kit.frame(0.17);  // 3.4 s
    EXPECT_EQ(f.hud->shown_toast(), "Second");
    f.kit.frame(0.2);
    EXPECT_EQ(f.hud->shown_toast(), "");
    // A new toast restarts the time.
    f.hud->toast("Troisième");
    for (int i = 0; i < 10; ++i) f.kit.frame(0.3);
    EXPECT_EQ(f.hud->shown_toast(), "Troisième");
}

TEST(MinimalHud, PromptHidesInBuildModeUnderAModalViewAndInTheTouchLayout) {
    HudFixture f;
    f.hud->set_prompt("Parler à la marchande");
    EXPECT_EQ(f.hud->shown_prompt(), "[ E / A ]  Parler à la marchande");
    f.hud->set_building_mode(true);
    EXPECT_EQ(f.hud->shown_prompt(), "");
    f.hud->set_building_mode(false);
    f.hud->set_touch_mode(true);
    // The touch layout has its action button instead (not built yet).
    EXPECT_EQ(f.hud->shown_prompt(), "");
    f.hud->set_touch_mode(false);
    f.hud->show_character_screen(true, Value::object());
    EXPECT_EQ(f.hud->shown_prompt(), "");
    f.hud->hide_character_screen();
    EXPECT_EQ(f.hud->shown_prompt(), "[ E / A ]  Parler à la marchande");
}

// With no character screen, the home screen's solo choice is taken at once:
// the screen is modal only until the deferred calls of that frame run.
TEST(MinimalHud, CharacterScreenTakesTheSoloChoiceOnItsFirstFrame) {
    HudFixture f;
    std::vector<std::string> heard;
    f.hud->character_solo_requested.connect([&] {
        heard.emplace_back("solo");
        f.hud->hide_character_screen();
    });
    f.hud->modal_changed.connect([&](bool open) { heard.push_back(open ? "open" : "closed"); });

    f.hud->show_character_screen(true, Value::object());
    EXPECT_TRUE(f.hud->modal_open());
    EXPECT_TRUE(f.hud->character_screen_shown());
    EXPECT_TRUE(heard.empty());
    f.kit.frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"solo", "closed"}));
    EXPECT_FALSE(f.hud->modal_open());
    EXPECT_FALSE(f.hud->character_screen_shown());

    // A screen closed before its frame sends nothing more.
    heard.clear();
    f.hud->show_character_screen(false, Value::object());
    f.hud->hide_character_screen();
    f.kit.frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"closed"}));
}

TEST(MinimalHud, NetworkErrorsAreToasted) {
    HudFixture f;
    f.hud->show_network_error("Connexion impossible : refusée");
    EXPECT_EQ(f.hud->shown_toast(), "Connexion impossible : refusée");
}

}  // namespace
