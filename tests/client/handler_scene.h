#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "audio/talvane_audio.h"
#include "client/prototype_game.h"
#include "engine/core/files.h"
#include "game_scene.h"
#include "professions/prototype_progress.h"

// The game scene for the player's actions: the player put where a test
// wants it, the effects it asks for heard, and the solo save made to fail
// the way a full or broken disk would.
class HandlerScene : public GameScene {
public:
    explicit HandlerScene(std::vector<std::string> arguments = {}) : GameScene(std::move(arguments)) {
        TalvaneAudio::install_screen_sfx_sink(
            [this](std::string_view name, double) { sounds.emplace_back(name); });
        start();
    }
    ~HandlerScene() { TalvaneAudio::install_screen_sfx_sink({}); }

    void stand(Vec2 point, int level = 0, int slot = -1) {
        game->player->set_elevation(level, slot);
        game->player->set_position(point);
    }
    // A folder where the temporary file of the next save must go.
    void break_saves() { ASSERT_EQ(files::make_dirs(game->save_path() + ".tmp"), 0); }
    void mend_saves() { std::filesystem::remove_all(game->save_path() + ".tmp"); }
    std::string saved_file() const {
        const auto text = files::read_file(game->save_path(), 1 << 22);
        return text ? *text : std::string();
    }
    // Whatever the last answer was, toast or panel.
    std::string last_answer() const {
        const std::string& toast = hud->last_toast();
        const std::string& panel = hud->last_finished();
        for (auto call = hud->calls.rbegin(); call != hud->calls.rend(); ++call) {
            if (call->rfind("toast:", 0) == 0) return toast;
            if (call->rfind("finish_request:", 0) == 0) return panel;
        }
        return {};
    }
    void forget_answers() {
        hud->calls.clear();
        hud->toasts.clear();
        hud->finished.clear();
        sounds.clear();
    }

    std::vector<std::string> sounds;
};

// An action whose save fails: the record and the file stay as they were
// before it, the player is told with the action's own text, and `after`
// checks what the action may still have changed.
struct SaveFailureRow {
    const char* name;
    std::function<void(HandlerScene&)> setup;
    std::function<void(HandlerScene&)> act;
    std::string text;
    std::function<void(HandlerScene&)> after;
};

inline void expect_rollbacks(const std::vector<SaveFailureRow>& rows,
                             const std::function<void(HandlerScene&)>& prepare = {}) {
    for (const SaveFailureRow& row : rows) {
        SCOPED_TRACE(row.name);
        HandlerScene scene;
        if (prepare) prepare(scene);
        if (row.setup) row.setup(scene);
        scene.game->_save();
        scene.break_saves();
        const std::string on_disk = scene.saved_file();
        // Put back as the record reads it: a place in the crypt, say, is
        // read as the crypt's arrival.
        PrototypeProgress snapshot;
        ASSERT_TRUE(snapshot.apply_data(scene.game->progress->to_data()));
        const Value before = snapshot.to_data();
        scene.forget_answers();
        row.act(scene);
        EXPECT_EQ(scene.last_answer(), row.text);
        EXPECT_EQ(scene.game->progress->to_data(), before);
        EXPECT_EQ(scene.saved_file(), on_disk);
        ASSERT_FALSE(scene.log.empty());
        EXPECT_EQ(scene.log.back().rfind("Échec de sauvegarde locale : ", 0), 0u) << scene.log.back();
        if (row.after) row.after(scene);
    }
}
