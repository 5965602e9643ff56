#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "audio/talvane_audio.h"
#include "client/input/prototype_input.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "game_scene.h"
#include "housing/talvane_build_controller.h"
#include "housing/talvane_building.h"
#include "housing/talvane_furniture.h"
#include "housing/talvane_housing.h"
#include "housing/talvane_plot.h"
#include "professions/prototype_progress.h"
#include "world/prototype_world.h"

namespace {

// Solo play with the interface's root in the tree, as the program has it,
// so the build controller hears the keys the interface leaves; the player
// stands at the own plot's centre with planks in the bag.
class SoloBuilding {
public:
    SoloBuilding() {
        TalvaneAudio::install_screen_sfx_sink([this](std::string_view name, double) { sounds.emplace_back(name); });
        scene.tree.root()->emplace_child<UiRoot>();
        scene.start();
        scene.close_home_screen();
        game = scene.game;
        game->progress->items.set("planks", 60);
        slot = static_cast<int>(game->progress->plot.slot);
        game->player->set_elevation(0, -1);
        game->player->set_position(TalvanePlot::center(slot));
        builder = game->builder;
    }
    ~SoloBuilding() { TalvaneAudio::install_screen_sfx_sink({}); }

    void press(Key key) {
        UiRoot* root = UiRoot::of(&scene.tree);
        root->sink().input_event(InputEvent::key_down(key));
        root->sink().input_event(InputEvent::key_up(key));
    }
    // The key reaches the interface and the input map, as the platform sends it.
    void press_in_play(Key key) {
        UiRoot* root = UiRoot::of(&scene.tree);
        root->sink().input_event(InputEvent::key_down(key));
        scene.input.feed(InputEvent::key_down(key));
        scene.frames(2);
        root->sink().input_event(InputEvent::key_up(key));
        scene.input.feed(InputEvent::key_up(key));
        scene.frames(1);
    }
    // The first cell, row by row, where the rules let a bench stand now.
    Vec2i free_bench_cell() const {
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                if (TalvaneBuilding::preview(*game->progress, "place", {x, y}, "bench", 0,
                                             game->progress->plot.revision, game->build_positions(0, slot), 0, {},
                                             {})
                        .error.empty())
                    return {x, y};
            }
        }
        ADD_FAILURE() << "no free cell for a bench";
        return {};
    }

    GameScene scene{{}};
    PrototypeGame* game = nullptr;
    TalvaneBuildController* builder = nullptr;
    int slot = -1;
    std::vector<std::string> sounds;
};

}  // namespace

TEST(BuildControllerSolo, ABenchChosenAndConfirmedWithEStandsOnThePlot) {
    SoloBuilding solo;
    ASSERT_NE(solo.builder, nullptr);
    EXPECT_EQ(solo.game->children().back(), solo.builder) << "made last";
    solo.scene.hud->building_requested.emit();
    ASSERT_TRUE(solo.builder->active);
    EXPECT_TRUE(solo.game->building_active());
    EXPECT_TRUE(solo.game->controls->building);

    (*solo.builder->choices.find("bench"))->pressed.emit();
    ASSERT_EQ(solo.builder->selected, "bench");
    const Vec2i cell = solo.free_bench_cell();
    solo.builder->cursor = cell;
    solo.builder->refresh();
    solo.press(Key::e);

    EXPECT_EQ(solo.builder->status->text(), "Modification validée.");
    const std::string key = TalvaneFurniture::key("bench", cell);
    EXPECT_TRUE(solo.game->progress->plot.furniture[0].contains(key));
    EXPECT_TRUE(solo.game->world->housing->plot(solo.slot)->furniture[0].contains(key));
    // The button's click, then the answer's sound.
    EXPECT_EQ(solo.sounds, (std::vector<std::string>{"click", "build"}));
    EXPECT_TRUE(solo.scene.hud->toasts.empty() || solo.scene.hud->last_toast() != "Modification validée.");
}

TEST(BuildControllerSolo, TheAnswerSoundFollowsWhatTheRequestDid) {
    SoloBuilding solo;
    solo.game->_toggle_building();
    ASSERT_TRUE(solo.builder->active);
    solo.builder->select("bench");
    const Vec2i cell = solo.free_bench_cell();
    solo.builder->cursor = cell;
    solo.builder->refresh();
    solo.builder->submit();
    solo.builder->select("pick");
    solo.builder->picked = TalvaneFurniture::key("bench", cell);
    solo.builder->store();
    EXPECT_TRUE(solo.builder->removing());
    // A refusal: the answer of a request for a plot that is not the player's.
    solo.game->request_build("place", solo.slot + 1, cell, "bench", 0, 0, 0);
    EXPECT_EQ(solo.sounds, (std::vector<std::string>{"build", "unbuild", "error"}));
    EXPECT_FALSE(solo.game->progress->plot.furniture[0].contains(TalvaneFurniture::key("bench", cell)));

    // B ends build mode once: the play loop's own build toggle hears the
    // same press and must not open it again.
    solo.press_in_play(Key::b);
    EXPECT_FALSE(solo.builder->active);
    EXPECT_FALSE(solo.game->controls->building);
    solo.press_in_play(Key::b);
    EXPECT_TRUE(solo.builder->active);
    solo.game->_toggle_building();
    EXPECT_FALSE(solo.builder->active);

    // Once build mode is over, answers are toasts.
    solo.game->request_build("place", solo.slot + 1, cell, "bench", 0, 0, 0);
    EXPECT_EQ(solo.scene.hud->last_toast(), "Cette parcelle ne vous appartient pas.");
    EXPECT_GE(solo.game->interaction_cooldown, 0.15);
}
