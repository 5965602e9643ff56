/*
 * Gives the code under test a session without any network: requests are written to `calls` and
 * answered from fields the test has set beforehand. Recording and answering are separate, so no
 * request changes the mode, the party or the peers. A test that wants the effect of a successful
 * start or an accepted invitation sets those fields itself. Plain queries such as is_server or
 * actors leave no line. Most gameplay requests share the single answer request_result, either
 * directly or through the private record helper.
 */
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "client/session_port.h"
#include "engine/scene/node.h"

// A session that connects nowhere. A test picks its mode (solo, listen
// server, dedicated server, client) and the answers of its starts; every
// call is recorded in order, one line each ("start_server:24980::x:1").
class FakeSession : public Node, public SessionPort {
public:
    enum class Mode { solo, listen, dedicated, client };

    explicit FakeSession(std::string name = "Network") : Node(std::move(name)) {}

    // The source of both is_active and is_server. start_server, join_server and stop do not change
    // it, so a test moves it along itself.
    Mode mode = Mode::solo;
    // Returned by start_server whatever its arguments are; join_result does the same for
    // join_server.
    int start_result = 0;
    int join_result = 0;
    std::string identity = "secret";
    bool in_combat = false;
    // The pointers here and in `peers` are not owned. The two lists are also independent: an actor
    // added to one does not appear in the other.
    std::vector<PrototypePlayer*> known_actors;
    // The avatars by peer id, and this program's own peer.
    std::vector<std::pair<int64_t, PrototypePlayer*>> peers;
    int64_t own = 1;
    std::vector<std::pair<int64_t, std::string>> party;
    // Peers whose invitation to this player is still open.
    std::vector<int64_t> open_invites;
    // What every gameplay request answers: an id, or below 0 for "not admitted".
    int64_t request_result = 1;
    bool chat_result = true;

    std::vector<std::string> calls;
    int save_all_count = 0;

    int count(std::string_view prefix) const {
        int found = 0;
        // Matches at the start of a line only. "request_build" also counts the
        // "request_build_batch" lines, while "request_build:" counts single builds alone.
        for (const std::string& call : calls) found += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return found;
    }

    bool is_active() const override { return mode != Mode::solo; }
    // A client is active without being a server: with Mode::client is_active is true and this is
    // false.
    bool is_server() const override { return mode == Mode::listen || mode == Mode::dedicated; }
    void save_all() override {
        calls.emplace_back("save_all");
        ++save_all_count;
    }
    // The flag is logged as 1 or 0, unlike the one in set_online, which fmt writes as true or
    // false. Empty texts leave adjacent colons.
    int start_server(int64_t port, const std::string& profile, const std::string& save_dir,
                     bool dedicated) override {
        calls.push_back(fmt::format("start_server:{}:{}:{}:{}", port, profile, save_dir, dedicated ? 1 : 0));
        return start_result;
    }
    int join_server(const std::string& address, int64_t port, const std::string& profile,
                    const std::string& secret = {}) override {
        calls.push_back(fmt::format("join_server:{}:{}:{}:{}", address, port, profile, secret));
        return join_result;
    }
    std::string identity_for(const std::string& profile, const std::string& endpoint) override {
        calls.push_back("identity_for:" + profile + ":" + endpoint);
        return identity;
    }
    // Changes only what online() answers; is_active still follows `mode`.
    void set_online(bool value) override {
        calls.push_back(fmt::format("set_online:{}", value));
        _online = value;
    }
    bool online() const override { return _online; }
    // Logged only: the mode, the online flag and the peers stay as they were.
    void stop() override { calls.emplace_back("stop"); }
    bool own_in_combat() const override { return in_combat; }
    std::vector<PrototypePlayer*> actors() const override { return known_actors; }
    int64_t own_peer() const override { return own; }
    std::vector<std::pair<int64_t, PrototypePlayer*>> peer_actors() const override { return peers; }
    std::vector<std::pair<int64_t, std::string>> party_members() const override { return party; }
    bool invite_open(int64_t peer) const override {
        return std::find(open_invites.begin(), open_invites.end(), peer) != open_invites.end();
    }
    void request_revive(int64_t peer) override { calls.push_back(fmt::format("request_revive:{}", peer)); }
    void request_interaction(int64_t net_id) override {
        calls.push_back(fmt::format("request_interaction:{}", net_id));
    }
    int64_t request_party(const std::string& operation, int64_t target) override {
        calls.push_back(fmt::format("request_party:{}:{}", operation, target));
        return request_result;
    }
    // Answers true even when request_result is negative, so a refused report cannot be played with
    // this class.
    bool request_report(int64_t target) override {
        calls.push_back(fmt::format("request_report:{}", target));
        return true;
    }

    int64_t request_travel(int64_t destination) override {
        calls.push_back(fmt::format("request_travel:{}", destination));
        return request_result;
    }
    void request_discover(int64_t slot) override { calls.push_back(fmt::format("request_discover:{}", slot)); }
    // The line is written before the answer, so a refused request (request_result below 0) is
    // still found in `calls`. The other requests behave the same way.
    int64_t request_attack(Vec2 direction) override {
        calls.push_back(fmt::format("request_attack:{},{}", direction.x, direction.y));
        return request_result;
    }
    int64_t request_dodge(Vec2 direction) override {
        calls.push_back(fmt::format("request_dodge:{},{}", direction.x, direction.y));
        return request_result;
    }
    int64_t request_use(const std::string& item) override {
        calls.push_back("request_use:" + item);
        return request_result;
    }
    int64_t request_skill(int64_t slot, Vec2 direction) override {
        calls.push_back(fmt::format("request_skill:{}:{},{}", slot, direction.x, direction.y));
        return request_result;
    }
    int64_t request_talent(const std::string& talent_id) override {
        calls.push_back("request_talent:" + talent_id);
        return request_result;
    }
    int64_t request_class(const std::string& class_id) override {
        calls.push_back("request_class:" + class_id);
        return request_result;
    }
    int64_t request_fish(const std::string& operation, const std::string& water) override {
        calls.push_back("request_fish:" + operation + ":" + water);
        return request_result;
    }
    bool request_chat(const std::string& text) override {
        calls.push_back("request_chat:" + text);
        return chat_result;
    }
    int64_t request_deliver(const std::string& giver) override { return record("request_deliver:" + giver); }
    int64_t request_rune(int64_t index) override { return record(fmt::format("request_rune:{}", index)); }
    int64_t request_board() override { return record("request_board"); }
    int64_t request_farm(const std::string& source) override { return record("request_farm:" + source); }
    // An empty crop leaves a trailing colon: slot 2 and cell (3, 4) give "request_garden:2:3,4:".
    int64_t request_garden(int64_t slot, Vec2i cell, const std::string& crop) override {
        return record(fmt::format("request_garden:{}:{},{}:{}", slot, cell.x, cell.y, crop));
    }
    int64_t request_crypt(const std::string& operation) override {
        return record("request_crypt:" + operation);
    }
    int64_t request_trade(const std::string& operation, const std::string& item, int64_t amount) override {
        return record(fmt::format("request_trade:{}:{}:{}", operation, item, amount));
    }
    int64_t request_craft(int64_t station_id, const std::string& recipe_id, int64_t batches) override {
        return record(fmt::format("request_craft:{}:{}:{}", station_id, recipe_id, batches));
    }
    int64_t request_table_craft(const Value& context, const std::string& recipe_id,
                                int64_t batches) override {
        return record(fmt::format("request_table_craft:{}:{}:{}", dump_json(context), recipe_id, batches));
    }
    // Logs the request in either case but refuses a recipient of 0 or below with -1, whatever
    // request_result holds. With request_result 5, recipient 3 gets 5 and recipient 0 gets -1.
    int64_t request_gift(int64_t recipient, const std::string& item, int64_t amount) override {
        const int64_t id = record(fmt::format("request_gift:{}:{}:{}", recipient, item, amount));
        return recipient > 0 ? id : -1;
    }
    // The fields follow the parameter order, the cell as "x,y". Slot 2, level 0, cell (3, 4),
    // "put", "wood", 5, revision 9 gives "request_storage:2:0:3,4:put:wood:5:9".
    int64_t request_storage(int64_t slot, int64_t level, Vec2i cell, const std::string& operation,
                            const std::string& item, int64_t amount, int64_t revision) override {
        return record(fmt::format("request_storage:{}:{}:{},{}:{}:{}:{}:{}", slot, level, cell.x, cell.y,
                                  operation, item, amount, revision));
    }
    // The level comes last here, not after the slot as in request_storage. "place" in slot 2 at
    // (3, 4) with piece "wall", 1 turn, revision 7 and level 0 gives
    // "request_build:place:2:3,4:wall:1:7:0".
    int64_t request_build(const std::string& operation, int64_t slot, Vec2i cell, const std::string& piece,
                          int64_t turns, int64_t revision, int64_t level) override {
        return record(fmt::format("request_build:{}:{}:{},{}:{}:{}:{}:{}", operation, slot, cell.x, cell.y,
                                  piece, turns, revision, level));
    }
    // The entries are logged as dump_json writes them, so an expected line is best built with
    // dump_json too; their text may hold colons of its own.
    int64_t request_build_batch(const std::string& operation, int64_t slot, const Value& entries,
                                const std::string& piece, int64_t revision, int64_t level) override {
        return record(fmt::format("request_build_batch:{}:{}:{}:{}:{}:{}", operation, slot,
                                  dump_json(entries), piece, revision, level));
    }
    // The three numbers after the cell are the expected level, the source level and the
    // destination, in that order; swapped values are easy to miss in a failed comparison.
    int64_t request_climb(int64_t slot, Vec2i cell, int64_t expected_level, int64_t source_level,
                          int64_t destination) override {
        return record(fmt::format("request_climb:{}:{},{}:{}:{}:{}", slot, cell.x, cell.y, expected_level,
                                  source_level, destination));
    }
    int64_t request_home(const std::string& operation, int64_t slot, int64_t level, Vec2i cell,
                         int64_t revision) override {
        return record(
            fmt::format("request_home:{}:{}:{}:{},{}:{}", operation, slot, level, cell.x, cell.y, revision));
    }

private:
    // The shared tail of the requests that need nothing special: log the finished line, then give
    // the common answer.
    int64_t record(std::string line) {
        calls.push_back(std::move(line));
        return request_result;
    }
    bool _online = false;
};
