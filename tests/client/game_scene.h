#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/prototype_game.h"
#include "client/talvane_game_scene.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/input/input_map.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_space.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "support/fake_hud.h"
#include "support/fake_session.h"
#include "support/temp_dir.h"
#include "world/talvane_day_cycle.h"
#include "world/talvane_world_context.h"

// The game scene headless, as the program starts it with the given user
// arguments: a tree on fake time, its physics space and input map, a
// per-user data folder of its own, and the recording HUD and session. The
// log is kept, errors and warnings, one line each.
class GameScene {
public:
    explicit GameScene(std::vector<std::string> arguments, bool with_hud = true)
        : runner(tree, FakeClock()) {
        TalvaneWorldContext::current().reset();
        platform.user_arguments = std::move(arguments);
        tree.services().platform = &platform;
        space.attach(tree);
        script.attach(tree, input);
        logging::set_sink([this](logging::Level level, std::string_view line) {
            if (level != logging::Level::info) log.emplace_back(line);
        });
        PrototypeGame::Parts parts;
        if (with_hud) {
            parts.make_hud = [this](PrototypeGame& owner) {
                hud = owner.emplace_child<FakeHud>();
                return hud;
            };
        }
        parts.make_session = [this](PrototypeGame& owner) {
            session = owner.emplace_child<FakeSession>();
            session->start_result = start_result;
            return session;
        };
        _parts = std::move(parts);
    }
    ~GameScene() {
        // Before the physics space and the input map go.
        if (game != nullptr) tree.root()->remove_child(game);
        input.detach();
        logging::set_sink({});
        TalvaneDayCycle::reset_shared();
        TalvaneWorldContext::current().reset();
    }

    // Adds the controller: its whole start-up runs here.
    PrototypeGame* start() {
        game = tree.root()->add_child(std::make_unique<PrototypeGame>(_parts));
        return game;
    }
    // Adds the scene the program opens, with its own interface and session.
    PrototypeGame* start_program() {
        game = tree.root()->add_child(TalvaneGameScene::create());
        return game;
    }
    void frames(int count) { runner.run_frames(count, 60.0); }
    // The number of the next fixed step, for scripting input.
    int64_t next_step() const { return static_cast<int64_t>(tree.physics_frame_count()) + 1; }
    // Closes the character screen that start-up opens, as the player would.
    void close_home_screen() {
        hud->character_screen = false;
        hud->modal = false;
        game->_set_modal(false);
    }

    std::vector<std::string> child_names(const Node& node) const {
        std::vector<std::string> names;
        for (const Node* child : node.children()) names.push_back(child->name());
        return names;
    }

    ScopedDataDir data;
    Platform platform = Platform::of_build();
    SceneTree tree;
    PhysicsSpace space;
    ScriptedInput script;
    InputMap input;
    HeadlessRunner runner;
    std::vector<std::string> log;
    int start_result = 0;
    PrototypeGame* game = nullptr;
    FakeHud* hud = nullptr;
    FakeSession* session = nullptr;

private:
    PrototypeGame::Parts _parts;
};
