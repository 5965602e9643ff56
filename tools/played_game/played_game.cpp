/*
 * Plays the game scene from code, with fed key events and frames run on a fake clock. The
 * constructor resets the shared world context, fills the tree's services and attaches space and
 * input before it creates the scene, which finds them ready. Walking and tapping both go through
 * hold, which keeps the list of pressed keys, and then run frames so the game can react.
 */
#include "played_game.h"

#include <algorithm>
#include <cmath>

#include "actors/player/prototype_player.h"
#include "client/prototype_game.h"
#include "client/talvane_game_scene.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/ui/ui_root.h"
#include "world/talvane_world_context.h"

PlayedGame::PlayedGame(const TextMetrics* metrics) : runner(tree, FakeClock()) {
    TalvaneWorldContext::current().reset();
    platform = Platform::of_build();
    platform.display = true;
    platform.user_arguments = {"--test-mode"};
    tree.services().platform = &platform;
    tree.services().input_map = &input;
    tree.services().text_metrics = metrics;
    space.attach(tree);
    input.attach(tree);
    tree.root()->emplace_child<UiRoot>();
    game = static_cast<PrototypeGame*>(tree.set_current_scene(TalvaneGameScene::create()));
    // Start-up's last deferred calls run in the first frame.
    frames(1);
}

PlayedGame::~PlayedGame() {
    // The scene goes before the space and the map it uses.
    tree.set_current_scene(nullptr);
    input.detach();
    TalvaneWorldContext::current().reset();
}

void PlayedGame::frames(int count) { runner.run_frames(count, STEP_RATE); }

void PlayedGame::hold(Key key, bool down) {
    const auto held = std::find(_held.begin(), _held.end(), key);
    // Nothing is fed when the key is already in the wanted state, so walk_to can call this every
    // frame and still send one event per change.
    if (down == (held != _held.end())) return;
    if (down) {
        _held.push_back(key);
        input.feed(InputEvent::key_down(key));
    } else {
        _held.erase(held);
        input.feed(InputEvent::key_up(key));
    }
}

bool PlayedGame::walk_to(Vec2 point, double near, int max_frames) {
    PrototypePlayer* player = game->player;
    for (int frame = 0; frame < max_frames && player->position().distance_to(point) > near; ++frame) {
        const Vec2 gap = point - player->position();
        hold(Key::right, gap.x > 2.0);
        hold(Key::left, gap.x < -2.0);
        hold(Key::down, gap.y > 2.0);
        hold(Key::up, gap.y < -2.0);
        frames(1);
    }
    // Loops over a copy, because hold erases from _held.
    for (const Key key : std::vector<Key>(_held)) hold(key, false);
    // The releases get a frame of their own, and the distance is judged after it.
    frames(1);
    return player->position().distance_to(point) <= near;
}

void PlayedGame::tap(Key key) {
    hold(key, true);
    frames(1);
    hold(key, false);
}
