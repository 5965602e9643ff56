#pragma once

#include <map>
#include <string>
#include <vector>

#include "actors/player/prototype_player.h"
#include "multiplayer/session_server.h"
#include "multiplayer/talvane_identity.h"

// A dedicated server with players admitted from the secrets' digits ('a'
// for Ana, 'b' for Bea, ...), all standing close together outdoors, and the
// helpers the social tests speak through: chat lines, reports and party
// requests sent as their clients would, and what each player received.
struct Gathering {
    static constexpr Vec2 PLACE{620.0, 560.0};

    explicit Gathering(const std::vector<std::string>& names = {"Ana", "Bea", "Cid", "Dan"},
                       std::function<void(const std::string& folder)> prepare = {})
        : server(std::move(prepare)) {
        for (const std::string& name : names) {
            const char digit = static_cast<char>('a' + (name[0] - 'A'));
            const int id = server.join(name, secret_of(digit));
            EXPECT_NE(id, 0) << name;
            ids.push_back(id);
            keys.push_back(TalvaneIdentity::account_key(secret_of(digit)));
            place(static_cast<int>(ids.size()) - 1, PLACE + Vec2{4.0 * static_cast<double>(ids.size()), 0});
        }
        // Past every admission's pacing window.
        server.pump(120);
        for (auto& peer : server.peers) peer->received.clear();
    }

    TalvaneNetwork& session() { return server.session(); }
    RawPeer& peer(int who) { return *server.peers[static_cast<std::size_t>(who)]; }
    AccountRecord& account(int who) { return *session().accounts.find(ids[static_cast<std::size_t>(who)]); }
    PrototypePlayer& actor(int who) { return **session().actor_map.find(ids[static_cast<std::size_t>(who)]); }
    void place(int who, Vec2 at) {
        actor(who).set_elevation(0, -1);
        actor(who).set_position(at);
    }

    void say(int who, const std::string& text, int steps = 2) {
        peer(who).send("_chat_command", Value::array({text}));
        server.pump(steps);
    }
    void report(int who, int64_t target, int steps = 2) {
        peer(who).send("_report_command", Value::array({target}));
        server.pump(steps);
    }
    // A party request under the player's next request id.
    void party(int who, const std::string& operation, int64_t target, int steps = 2) {
        peer(who).send("_party_command", Value::array({++request_ids[who], operation, target}));
        server.pump(steps);
    }
    // Texts of every notice the player received, in order.
    std::vector<std::string> notices(int who) {
        std::vector<std::string> texts;
        for (const Value& args : peer(who).of("_combat_notice")) texts.push_back(args[0].get<std::string>());
        return texts;
    }
    std::string last_notice(int who) {
        const auto texts = notices(who);
        return texts.empty() ? std::string() : texts.back();
    }
    // The chat lines the player received, as "author: text".
    std::vector<std::string> lines(int who) {
        std::vector<std::string> texts;
        for (const Value& args : peer(who).of("_chat_message")) {
            texts.push_back(args[1].get<std::string>() + ": " + args[2].get<std::string>());
        }
        return texts;
    }
    void clear() {
        for (auto& peer : server.peers) peer->received.clear();
    }

    DedicatedServer server;
    std::vector<int> ids;
    std::vector<std::string> keys;
    std::map<int, int64_t> request_ids;
};
