#include "multiplayer/talvane_dedicated_server.h"

#include <csignal>
#include <cstdio>

#include "engine/core/platform.h"
#include "engine/net/network_host.h"
#include "engine/physics/physics_space.h"
#include "engine/scene/headless_loop.h"
#include "engine/scene/scene_tree.h"
#include "multiplayer/talvane_network.h"

namespace {

// A signal only sets the session's flag; the next step saves and ends the
// server the way the STOP file does.
extern "C" void on_stop_signal(int) { TalvaneNetwork::request_stop(); }

}  // namespace

int TalvaneDedicatedServer::run(Platform& platform, std::unique_ptr<Node> scene) {
    // Console lines reach a service manager or a pipe at once.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::signal(SIGTERM, on_stop_signal);
    std::signal(SIGINT, on_stop_signal);

    SceneTree tree;
    tree.services().platform = &platform;
    NetworkHost network;
    tree.services().network_host = &network;
    PhysicsSpace space;
    space.attach(tree);
    tree.set_current_scene(std::move(scene));
    HeadlessLoop loop(tree);
    const int code = loop.run();
    // The scene goes before the space it moves bodies in.
    tree.set_current_scene(nullptr);
    std::fflush(stdout);
    return code;
}
