/*
 * Runs the game scene without a window and lets tests talk to its session over an in-memory
 * network. SessionScene prepares the services, the log sink and the factories for HUD and session,
 * and start() then adds the game to the tree. Time moves only when a test asks for steps. RawPeer
 * sits on the other end of the same network, encoding calls from the call table and keeping the
 * decoded replies, so a packet is seen only after the scene has stepped and the peer has polled.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/prototype_game.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/input/input_map.h"
#include "engine/net/memory_network.h"
#include "engine/net/net_transport.h"
#include "engine/net/network_host.h"
#include "engine/net/wire_codec.h"
#include "engine/physics/physics_space.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "multiplayer/talvane_net_calls.h"
#include "multiplayer/talvane_network.h"
#include "support/fake_hud.h"
#include "support/temp_dir.h"
#include "world/talvane_day_cycle.h"
#include "world/talvane_world_context.h"

// The game scene headless with the real session over an in-memory network,
// as the program starts it with the given user arguments: "--server" makes
// the dedicated server, anything else a player's game with the recording
// HUD. Warnings and errors are kept, one line each.
class SessionScene {
public:
    // Scenes given the same network can reach each other; by default each scene gets one of its
    // own.
    explicit SessionScene(std::vector<std::string> arguments,
                          std::shared_ptr<MemoryNetwork> network = std::make_shared<MemoryNetwork>())
        : net(std::move(network)), runner(tree, FakeClock()) {
        // The world context is shared by the whole process, so it is reset here and again in the
        // destructor to keep one scene's state out of the next.
        TalvaneWorldContext::current().reset();
        platform.user_arguments = std::move(arguments);
        platform.user_arguments.push_back("--test-mode");
        // The tree holds plain pointers to members of this object, so the scene must stay where it
        // was built.
        tree.services().platform = &platform;
        tree.services().network_host = &host;
        space.attach(tree);
        input.attach(tree);
        // The sink is global and captures this object. The destructor has to replace it before the
        // log vector goes away.
        logging::set_sink([this](logging::Level level, std::string_view line) {
            if (level != logging::Level::info) log.emplace_back(line);
        });
        // The hud and session pointers stay null until the game calls these factories. The game
        // owns both children; the scene only looks at them.
        parts.make_hud = [this](PrototypeGame& owner) {
            hud = owner.emplace_child<FakeHud>();
            return hud;
        };
        parts.make_session = [this](PrototypeGame& owner) {
            session = owner.emplace_child<TalvaneNetwork>();
            // Both folders are set before the session is handed over, so accounts and identities
            // land in this scene's temporary data.
            session->save_directory = data.file("server");
            session->identity_directory = data.file("identities");
            return session;
        };
    }
    // The game leaves first, while the tree, physics space, input and network it uses are still
    // alive. The shared state is reset after it, since it may be used until then.
    ~SessionScene() {
        if (game != nullptr) tree.root()->remove_child(game);
        input.detach();
        logging::set_sink({});
        TalvaneDayCycle::reset_shared();
        TalvaneWorldContext::current().reset();
    }

    // Kept apart from the constructor so that a test can fill the data folder first, as
    // DedicatedServer does with its prepare function.
    PrototypeGame* start() {
        game = tree.root()->add_child(std::make_unique<PrototypeGame>(parts));
        return game;
    }
    // Fixed steps of 1/60 s.
    void steps(int count) { runner.run_frames(count, 60.0); }
    void seconds(double time) { runner.run_for(time, 60.0); }

    ScopedDataDir data;
    std::shared_ptr<MemoryNetwork> net;
    // Members are built in the order they are declared: host needs net, and runner needs tree, so
    // neither may move above what it is built from.
    NetworkHost host{*net};
    Platform platform = Platform::of_build();
    SceneTree tree;
    PhysicsSpace space;
    InputMap input;
    HeadlessRunner runner;
    std::vector<std::string> log;
    PrototypeGame::Parts parts;
    PrototypeGame* game = nullptr;
    FakeHud* hud = nullptr;
    TalvaneNetwork* session = nullptr;
};

// A client that speaks the call table by hand, over the same in-memory
// network: it sends any call (or raw bytes) and keeps what it receives.
class RawPeer {
public:
    struct Call {
        std::string name;
        Value args;
    };

    RawPeer(MemoryNetwork& network, int port) {
        NetTransportResult made = network.create_client("127.0.0.1", port);
        transport = std::move(made.transport);
    }

    // Events are taken in order. A packet that does not decode is dropped, while a decoded one
    // with an unknown number is kept under the name "?".
    void poll() {
        if (!transport) return;
        for (const NetEvent& event : transport->poll()) {
            if (event.type == NetEventType::Connected) connected = true;
            if (event.type == NetEventType::Disconnected) disconnected = true;
            if (event.type != NetEventType::Received) continue;
            const auto message = WireCodec::decode(event.data, TalvaneNetCalls::limits());
            if (!message) continue;
            const RpcEntry* entry = TalvaneNetCalls::table().find(message->number);
            received.push_back({entry != nullptr ? entry->name : "?", message->args});
        }
    }
    // The table supplies number and channel. The arguments are not checked against the call's
    // schema, so a test can send wrong types or counts on purpose. An unknown name sends nothing
    // and returns false.
    bool send(std::string_view name, const Value& args) {
        const RpcEntry* entry = TalvaneNetCalls::table().find(name);
        if (entry == nullptr) return false;
        const bool sent = transport->send_packet(NetTransport::SERVER_PEER, entry->channel,
                                                 WireCodec::encode(entry->number, args), entry->channel == 0);
        // On the wire now: the server's next step reads it.
        transport->flush();
        return sent;
    }
    // The version can be given by hand to try a client of another protocol.
    bool hello(const std::string& profile, const std::string& secret, int64_t version = TalvaneNetwork::PROTOCOL) {
        return send("_hello", Value::array({version, profile, secret, "court_brun"}));
    }
    void flush() {
        if (transport) transport->flush();
    }
    // The calls of that name received so far.
    std::vector<Value> of(std::string_view name) const {
        // Copies in order of arrival: back() is the newest, and later polls do not change a list
        // already returned.
        std::vector<Value> found;
        for (const Call& call : received) {
            if (call.name == name) found.push_back(call.args);
        }
        return found;
    }

    std::unique_ptr<NetTransport> transport;
    bool connected = false;
    bool disconnected = false;
    std::vector<Call> received;
};

// The account that a digit stands for is the same in every test. Only hex digits make a secret
// that TalvaneIdentity accepts.
inline std::string secret_of(char digit) { return std::string(64, digit); }
