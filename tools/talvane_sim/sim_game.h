#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/platform.h"

class FakeHud;
class FakeSession;
class PrototypeGame;
class SimWorld;

// The game scene as the program composes it, headless in a SimWorld's tree:
// the controller runs its whole start-up with the given user arguments, the
// recording HUD and session of the test support stand in for the real ones,
// and the per-user data folder is a fresh empty one of its own, removed with
// everything in it afterwards. Warnings and errors of the log are kept.
//
// The sim's router, world and avatar become the game's, so every scripted
// input and avatar expectation of a scenario reaches the real composition.
// The data folder and the log sink are process-wide: one SimGame at a time.
class SimGame {
public:
    // The sim must still be empty (no router, ground or world of its own)
    // and a data folder must be made; else no game is built (`game` stays
    // null) and nothing is changed. A non-empty `first_save` is the solo
    // save file's content when the game starts.
    SimGame(SimWorld& sim, std::vector<std::string> arguments, const std::string& first_save = {});
    ~SimGame();
    SimGame(const SimGame&) = delete;
    SimGame& operator=(const SimGame&) = delete;

    // The character screen that start-up opens, closed as the player does:
    // the HUD hides it and reports the modal view closed.
    void close_character_screen();
    // The solo save as it stands on disk; nothing when there is no file or
    // it is not JSON.
    std::optional<Value> saved() const;
    bool save_exists() const;

    const std::string& data_dir() const { return _data_dir; }

    PrototypeGame* game = nullptr;
    FakeHud* hud = nullptr;
    FakeSession* session = nullptr;
    std::vector<std::string> log;

private:
    SimWorld& _sim;
    Platform _platform = Platform::of_build();
    std::string _data_dir;
    std::optional<std::string> _previous_data_dir;
};
