/*
 * Sets up the headless tree with its physics, scripted input and recording sinks, and fills it on
 * demand. There are three ways to get a world: open ground (bare or with the hub), the full world,
 * or one adopted from a game scene. The first one to set `world` wins, and the later builders
 * refuse or reuse it. The nodes belong to the tree; the pointers kept here only refer to them.
 */
#include "sim_world.h"

#include <memory>

#include "actors/player/prototype_player.h"
#include "audio/talvane_audio.h"
#include "client/input/prototype_input.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/y_sort.h"
#include "ui/talvane_world_text.h"
#include "world/prototype_world.h"
#include "world/talvane_hub.h"

SimWorld::SimWorld(double unix_time) : runner(tree, FakeClock(unix_time)) {
    space.attach(tree);
    script.attach(tree, input);

    TalvaneAudio::install_sfx_sink([this](std::string_view name, Vec2 point, double) {
        // The name arrives as a view and is copied, since the record is read long after the call.
        sounds.push_back({std::string(name), point, step_count()});
    });
    TalvaneAudio::install_screen_sfx_sink(
        [this](std::string_view name, double) { screen_sounds.emplace_back(name); });
    TalvaneAudio::install_vibrate_sink([this](int milliseconds) { vibrations.push_back(milliseconds); });
    TalvaneWorldText::install_number_sink([this](Node2D&, int64_t amount, bool heal) -> Node* {
        numbers.push_back({amount, heal, step_count()});
        // No label node is made; the record is all that remains of the number.
        return nullptr;
    });
}

SimWorld::~SimWorld() {
    // The sinks capture `this`, so they are emptied before the vectors they write to are
    // destroyed.
    TalvaneAudio::install_sfx_sink({});
    TalvaneAudio::install_screen_sfx_sink({});
    TalvaneAudio::install_vibrate_sink({});
    TalvaneWorldText::install_number_sink({});
    input.detach();
}

void SimWorld::add_router() {
    // The router is the game scene's first child, so it registers the
    // actions before anything reads them.
    if (!controls) controls = tree.root()->emplace_child<PrototypeInput>();
}

void SimWorld::open_ground() {
    // Returning early lets avatars be added to whatever world is there, built or adopted.
    if (world) return;
    add_router();
    world = tree.root()->emplace_child<Node2D>("World");
    actors = world->emplace_child<YSort>("Actors");
}

bool SimWorld::build_hub() {
    if (world) return false;
    open_ground();
    // The open ground stays even when the hub cannot be built, so `world` is set either way.
    return TalvaneHub::build(*world, *actors).has_value();
}

PrototypeWorld* SimWorld::build_world() {
    if (world) return nullptr;
    add_router();
    full_world = tree.root()->emplace_child<PrototypeWorld>();
    world = full_world;
    actors = full_world->actors;
    return full_world;
}

PrototypePlayer* SimWorld::add_player(Vec2 point) {
    open_ground();
    auto made = std::make_unique<PrototypePlayer>("Player");
    // Router and position are set before the avatar enters the tree, so it never stands there
    // without them.
    made->controls = controls;
    made->set_position(point);
    player = actors->add_child(std::move(made));
    return player;
}

PrototypePlayer* SimWorld::add_actor(Vec2 point, const std::string& mode) {
    open_ground();
    auto made = std::make_unique<PrototypePlayer>("Actor");
    made->local_view = false;
    made->simulation_mode = mode;
    made->set_position(point);
    // `player` is left alone: it means the screen's own avatar only.
    return actors->add_child(std::move(made));
}

bool SimWorld::adopt_game(PrototypeInput& router, PrototypeWorld& built, PrototypePlayer* own) {
    if (world || controls) return false;
    controls = &router;
    full_world = &built;
    world = full_world;
    actors = full_world->actors;
    player = own;
    return true;
}

void SimWorld::steps(int count) {
    // One frame per fixed step: a count of 90 plays 1.5 s.
    runner.run_frames(count, STEP_RATE);
}
