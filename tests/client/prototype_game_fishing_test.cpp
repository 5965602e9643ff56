/*
 * Plays fishing from cast to reel on a game stepped frame by frame, and checks the toasts,
 * prompts, sounds and counters that come out. An Angler starts the game and puts the player on the
 * first bank it finds; a test then casts, lets the clock run to a chosen moment and strikes, walks
 * off or lets the line reel itself. The bite delay is computed from progress->fish_casts, so the
 * moment of the bite is known in advance. Read that delay before a reel, because a finished cast
 * raises the count.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "audio/talvane_audio.h"
#include "client/prototype_game.h"
#include "engine/core/files.h"
#include "engine/input/key.h"
#include "game_scene.h"
#include "sound_log.h"
#include "professions/prototype_progress.h"
#include "professions/talvane_fishing.h"
#include "world/prototype_world.h"
#include "world/talvane_fishing_line.h"

namespace {

// Turns seconds into steps: frames(FPS) is one second of play, and 1.0 / FPS is the most a timed
// event may lag behind its due moment.
constexpr int FPS = 60;

// The first place of the hub, in reading order, where a player on the bank may fish.
Vec2 bank(std::string& water) {
    for (double y = 8; y < PrototypeWorld::WORLD_HEIGHT - 8; y += 4) {
        for (double x = 8; x < PrototypeWorld::WORLD_WIDTH - 8; x += 4) {
            // An empty answer means no water within reach of this point. If the whole scan fails,
            // the last probe leaves water empty, which is what the first test asserts on.
            water = TalvaneFishing::water_near({x, y});
            if (!water.empty()) return {x, y};
        }
    }
    return Vec2::no_point();
}

// A game with the player standing on the bank, line not yet cast.
struct Angler {
    explicit Angler(std::vector<std::string> arguments = {"--test-mode"}) : scene(std::move(arguments)) {
        game = scene.start();
        if (game->save_enabled) scene.close_home_screen();
        spot = bank(water);
        game->player->set_position(spot);
        // The player must not drift, since the walking test measures its 6 and 7 units from spot.
        game->player->set_velocity({});
    }
    // Runs the play loop until the wait has reached `seconds` since the cast.
    void wait_until(double seconds) {
        while (!game->fishing.empty() && game->fishing_waited() + 1e-9 < seconds) scene.frames(1);
    }
    // Follows the current fish_casts, so it gives the delay of the line now out, or of the next
    // cast when none is. After a counted reel it answers for another cast.
    double bite() const { return TalvaneFishing::bite_delay(game->progress->fish_casts); }

    // Declared first, so it is destroyed after the other members; game is a plain pointer obtained
    // from scene.start() and must not be used once the scene is gone.
    GameScene scene;
    PrototypeGame* game = nullptr;
    std::string water;
    Vec2 spot;
};

TEST(PrototypeGameFishing, CastDrawsTheLineAndWaits) {
    Angler angler;
    PrototypeGame& game = *angler.game;
    ASSERT_FALSE(angler.water.empty()) << "no bank in the hub";
    // Asks for a kind of water that is not the one at hand: a pond bank asks for "lake", any other
    // asks for "pond". The cast must be refused without leaving a line out.
    game.cast_fishing(angler.water == "pond" ? "lake" : "pond");
    EXPECT_EQ(angler.scene.hud->last_toast(), "Approchez-vous de l'eau.");
    EXPECT_TRUE(game.fishing.empty());

    game.cast_fishing(angler.water);
    ASSERT_FALSE(game.fishing.empty());
    // The line keeps the count it was cast with, so its bite delay can be worked out again from
    // fishing["casts"].
    EXPECT_EQ(game.fishing["casts"], game.progress->fish_casts);
    EXPECT_EQ(game.fishing_line->holder.get(), game.player);
    EXPECT_EQ(angler.scene.hud->prompt, "Attendez que ça morde…");
    EXPECT_EQ(game.player->action_anim().empty(), false);
}

TEST(PrototypeGameFishing, StrikeTimingTable) {
    struct Row {
        const char* name;
        double after_bite;  // seconds after the bite the player strikes
        std::string toast;
        int64_t fish;
    };
    // The last row strikes after the catch is lost but before 1.75 s, when the line reels itself.
    // At 1.6 s a line is therefore still out for reel_fishing to judge.
    const std::vector<Row> rows{
        {"before the bite", -1.0, "Trop tôt : le poisson a fui.", 0},
        {"inside the window", 0.5, "", 1},
        {"1.6 s late", 1.6, "Le poisson s'est échappé.", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Angler angler;
        PrototypeGame& game = *angler.game;
        const int64_t casts = game.progress->fish_casts;
        game.cast_fishing(angler.water);
        angler.wait_until(angler.bite() + row.after_bite);
        ASSERT_FALSE(game.fishing.empty());
        // Opened after the wait, so the sounds of the cast and of the bite stay out of the log and
        // the reel's own sound stands alone.
        SoundLog sounds;
        game.reel_fishing();
        EXPECT_EQ(sounds.names, (std::vector<std::string>{row.fish > 0 ? "success" : "close"}));

        EXPECT_TRUE(game.fishing.empty());
        // A reel counts as a cast whether the fish was caught or lost, unlike a line dropped by
        // walking away.
        EXPECT_EQ(game.progress->fish_casts, casts + 1);
        EXPECT_EQ(game.progress->fished_total, row.fish);
        EXPECT_DOUBLE_EQ(game.interaction_cooldown, 0.8);
        EXPECT_EQ(angler.scene.hud->prompt, "");
        if (!row.toast.empty()) {
            EXPECT_EQ(angler.scene.hud->last_toast(), row.toast);
        }
        // The catch row leaves its toast empty because the full text is not fixed here; finding
        // the verb in it is enough.
        if (row.fish > 0) {
            EXPECT_NE(angler.scene.hud->last_toast().find("pêché"), std::string::npos);
        }
    }
}

TEST(PrototypeGameFishing, BiteSignalsAndReelsItselfAfterTheWindow) {
    Angler angler;
    PrototypeGame& game = *angler.game;
    angler.scene.hud->touch = true;
    SoundLog sounds;
    std::vector<int> buzzes;
    // The sink outlives the test unless replaced, and it holds a reference to the local buzzes, so
    // the last line of the test installs an empty one.
    TalvaneAudio::install_vibrate_sink([&buzzes](int ms) { buzzes.push_back(ms); });
    game.cast_fishing(angler.water);

    angler.wait_until(angler.bite());
    EXPECT_TRUE(game.fishing["bitten"].get<bool>());
    EXPECT_TRUE(game.fishing_line->bitten);
    EXPECT_EQ(angler.scene.hud->prompt, "Ça mord ! Ferrer");
    EXPECT_EQ(buzzes, (std::vector<int>{60}));

    const int64_t cast_ms = game.fishing["start"].get<int64_t>();
    // Taken before the loop below, in which the line reels itself and the count behind bite() can
    // move on.
    const double bite = angler.bite();
    while (!game.fishing.empty()) angler.scene.frames(1);
    const double reeled_at = static_cast<double>(angler.scene.tree.clock().ticks_msec() - cast_ms) / 1000.0;
    // The line must come in after the 1.75 s window, at the first step past it. With a bite at 4.0
    // s, that is later than 5.75 s and no later than about 5.767 s; 1e-9 absorbs rounding.
    EXPECT_GT(reeled_at, bite + 1.75);
    EXPECT_LE(reeled_at, bite + 1.75 + 1.0 / FPS + 1e-9);
    EXPECT_EQ(angler.scene.hud->last_toast(), "Le poisson s'est échappé.");
    EXPECT_EQ(sounds.names, (std::vector<std::string>{"swing", "select", "close"}));
    TalvaneAudio::install_vibrate_sink({});
}

// The pauses bracket two waits. After the cast, a press at 18 steps (0.3 s) is ignored and one at
// 27 (0.45 s) reels. After the reel, the 0.8 s cooldown is 48 steps, so a press at 42 does nothing
// and one at 51 casts again.
TEST(PrototypeGameFishing, InteractKeyWaitsAfterACastAndAfterAReel) {
    Angler angler;
    PrototypeGame& game = *angler.game;
    GameScene& scene = angler.scene;
    scene.frames(15);
    // Presses `steps` steps apart, each one step long.
    auto press_after = [&scene](int steps) {
        // Runs all but the last step, then schedules the tap for that last one, so presses lie
        // exactly `steps` apart.
        scene.frames(steps - 1);
        scene.script.tap(scene.next_step(), Key::e);
        scene.frames(1);
    };
    press_after(1);
    ASSERT_FALSE(game.fishing.empty()) << "the bank offers no fishing";
    press_after(18);  // 0.3 s after the cast: the gesture still runs
    EXPECT_FALSE(game.fishing.empty());
    press_after(9);  // 0.45 s: reeled, far too early
    EXPECT_TRUE(game.fishing.empty());
    EXPECT_EQ(scene.hud->last_toast(), "Trop tôt : le poisson a fui.");
    press_after(42);  // 0.7 s after the reel: nothing
    EXPECT_TRUE(game.fishing.empty());
    press_after(9);  // 0.85 s: a new cast
    EXPECT_FALSE(game.fishing.empty());
}

TEST(PrototypeGameFishing, WalkingAwayDropsTheLineWithoutACast) {
    Angler angler;
    PrototypeGame& game = *angler.game;
    const int64_t casts = game.progress->fish_casts;
    game.cast_fishing(angler.water);
    angler.scene.frames(FPS);
    const double first_bite = angler.bite();

    // Six units from the casting spot still hold the line and seven drop it, so the limit lies
    // between the two.
    game.player->set_position(angler.spot + Vec2{6, 0});
    angler.scene.frames(1);
    EXPECT_FALSE(game.fishing.empty());
    game.player->set_position(angler.spot + Vec2{7, 0});
    angler.scene.frames(1);
    EXPECT_TRUE(game.fishing.empty());
    EXPECT_EQ(angler.scene.hud->last_toast(), "Ligne relevée.");
    EXPECT_EQ(game.progress->fish_casts, casts);
    EXPECT_FALSE(game.fishing_line->holder.get());

    // The same count gives the same bite at the next cast.
    game.player->set_position(angler.spot);
    game.cast_fishing(angler.water);
    EXPECT_DOUBLE_EQ(TalvaneFishing::bite_delay(game.fishing["casts"].get<int64_t>()), first_bite);
}

TEST(PrototypeGameFishing, TheWaitRunsOnThroughAModalView) {
    Angler angler;
    PrototypeGame& game = *angler.game;
    game.cast_fishing(angler.water);
    angler.scene.hud->modal = true;
    const double past_window = angler.bite() + 2.0;
    // Steps past the bite and its 1.75 s window. A bite at 4.0 s gives 6.0 * 60 + 2 = 362 steps;
    // the extra two make up for the truncation.
    for (int step = 0; step < static_cast<int>(past_window * FPS) + 2; ++step) angler.scene.frames(1);
    // Not stepped under the view: still out, never bitten.
    ASSERT_FALSE(game.fishing.empty());
    EXPECT_FALSE(game.fishing["bitten"].get<bool>());

    angler.scene.hud->modal = false;
    // One step after the view closes is enough: the wait kept counting, so the loop finds the
    // window already over and reels a lost fish.
    angler.scene.frames(1);
    EXPECT_TRUE(game.fishing.empty());
    EXPECT_EQ(angler.scene.hud->last_toast(), "Le poisson s'est échappé.");
}

TEST(PrototypeGameFishing, FailedSaveLosesTheCatch) {
    Angler angler(std::vector<std::string>{});
    PrototypeGame& game = *angler.game;
    ASSERT_TRUE(game.save_enabled);
    const int64_t casts = game.progress->fish_casts;
    game.cast_fishing(angler.water);
    angler.wait_until(angler.bite() + 0.5);
    // A directory standing at the temporary path makes the save fail. It is created after the
    // wait, just before the reel that has to save.
    ASSERT_EQ(files::make_dirs(game.save_path() + ".tmp"), 0);
    game.reel_fishing();
    EXPECT_EQ(angler.scene.hud->last_toast(), "Sauvegarde impossible : prise perdue.");
    // The failed save takes back the cast count as well as the fish, so the record stays as it was
    // before the cast.
    EXPECT_EQ(game.progress->fish_casts, casts);
    EXPECT_EQ(game.progress->fished_total, 0);
}

TEST(PrototypeGameFishing, OnlineTheServerJudges) {
    Angler angler;
    PrototypeGame& game = *angler.game;
    FakeSession& session = *angler.scene.session;
    session.mode = FakeSession::Mode::client;
    // A result of -1 means the request could not be sent, so no line goes out. The fake session
    // still logs the attempt, which is why two casts appear in the calls below.
    session.request_result = -1;
    game.cast_fishing(angler.water);
    EXPECT_TRUE(game.fishing.empty());
    EXPECT_EQ(angler.scene.hud->last_toast(), "Connexion en cours. Patientez.");

    session.request_result = 4;
    game.cast_fishing(angler.water);
    ASSERT_FALSE(game.fishing.empty());
    const int64_t casts = game.progress->fish_casts;
    game.reel_fishing();
    EXPECT_EQ(session.calls, (std::vector<std::string>{"request_fish:cast:" + angler.water,
                                                       "request_fish:cast:" + angler.water,
                                                       "request_fish:reel:" + angler.water}));
    // Reeling online sends a request and leaves the local count alone.
    EXPECT_EQ(game.progress->fish_casts, casts);
}

}  // namespace
