#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "actors/player/prototype_player.h"
#include "engine/core/files.h"
#include "multiplayer/session_scene.h"
#include "world/prototype_resource.h"
#include "world/prototype_world.h"

// A dedicated server on the in-memory network and the raw clients a test
// adds; pump() runs one server step and lets every client read and send.
struct DedicatedServer {
    static constexpr int PORT = 24980;

    // `prepare` fills the save folder before the server starts.
    explicit DedicatedServer(std::function<void(const std::string& folder)> prepare = {},
                             std::vector<std::string> extra = {})
        : scene(arguments(extra)) {
        if (prepare) {
            files::make_dirs(scene.data.file("server"));
            prepare(scene.data.file("server"));
        }
        scene.start();
    }
    static std::vector<std::string> arguments(const std::vector<std::string>& extra) {
        std::vector<std::string> args{"--server", "--port=" + std::to_string(PORT)};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    RawPeer& connect() {
        peers.push_back(std::make_unique<RawPeer>(*scene.net, PORT));
        RawPeer& peer = *peers.back();
        for (int i = 0; i < 4 && !peer.connected; ++i) pump(1);
        return peer;
    }
    // Connected, hello sent and answered; its id on the server.
    int join(const std::string& profile, const std::string& secret) {
        RawPeer& peer = connect();
        peer.hello(profile, secret);
        pump(3);
        const auto welcome = peer.of("_welcome");
        return welcome.empty() ? 0 : welcome[0][0].get<int>();
    }
    void pump(int count) {
        for (int i = 0; i < count; ++i) {
            scene.steps(1);
            for (auto& peer : peers) {
                peer->poll();
                peer->flush();
            }
        }
    }
    TalvaneNetwork& session() { return *scene.session; }
    PrototypeWorld& world() { return *scene.game->world; }
    // The first resource node of a kind.
    PrototypeResource& first(PrototypeResource::Kind kind) {
        for (PrototypeResource* node : world().resources) {
            if (node->kind == kind) return *node;
        }
        ADD_FAILURE() << "no such node";
        return *world().resources.front();
    }
    // Puts a player's actor beside a node, outdoors.
    void beside(int id, const PrototypeResource& node, double gap = 10.0) {
        PrototypePlayer* actor = *session().actor_map.find(id);
        actor->set_elevation(0, -1);
        actor->set_position(node.position() + Vec2{gap, 0});
    }

    SessionScene scene;
    std::vector<std::unique_ptr<RawPeer>> peers;
};
