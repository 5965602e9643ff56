#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/vec2.h"

class PrototypePlayer;

// What the game controller asks of the network session. Solo play has a
// session too, one that is never active, so the controller asks `is_active`
// wherever solo and session paths part and never tests for a missing session.
// Failures are NetError codes (0 for success; an errno value passes through),
// shown to the player with NetError::error_text.
class SessionPort {
public:
    // The game's port, for hosting, joining and the dedicated server alike.
    static constexpr int64_t DEFAULT_PORT = 24980;

    virtual ~SessionPort() = default;

    // A listen server, a dedicated server or an admitted or connecting client.
    virtual bool is_active() const = 0;
    // This program is the server of the session (listen or dedicated).
    virtual bool is_server() const = 0;
    // Writes every account file (the server's save).
    virtual void save_all() = 0;
    // An empty save folder means the session's own default folder.
    virtual int start_server(int64_t port, const std::string& profile, const std::string& save_dir,
                             bool dedicated) = 0;
    // An empty secret: the one stored for that profile and endpoint.
    virtual int join_server(const std::string& address, int64_t port, const std::string& profile,
                            const std::string& secret = {}) = 0;
    // "" when no identity can be made on this device.
    virtual std::string identity_for(const std::string& profile, const std::string& endpoint) = 0;
    virtual void set_online(bool online) = 0;
    virtual bool online() const = 0;
    virtual void stop() = 0;
    // The server's word on whether the own player is in combat.
    virtual bool own_in_combat() const = 0;
    // Every player avatar of the session this program knows.
    virtual std::vector<PrototypePlayer*> actors() const = 0;
    // This program's peer id in the session.
    virtual int64_t own_peer() const = 0;
    // Every avatar by its peer id, in peer order (the own one included).
    virtual std::vector<std::pair<int64_t, PrototypePlayer*>> peer_actors() const = 0;
    // The own party as [peer id, name], in its order; empty outside a party.
    virtual std::vector<std::pair<int64_t, std::string>> party_members() const = 0;
    // That peer's invitation to this player has not yet expired.
    virtual bool invite_open(int64_t peer) const = 0;
    // `operation` is "invite", "accept" or "leave" (target 0). The request
    // id, or below 0 while not admitted; the answer comes as a notice.
    virtual int64_t request_party(const std::string& operation, int64_t target) = 0;
    virtual void request_revive(int64_t peer) = 0;
    // The action on a resource node, judged by the server.
    virtual void request_interaction(int64_t net_id) = 0;
    // Reports the player of that peer id to the server's moderation; false
    // while not admitted or for oneself.
    virtual bool request_report(int64_t target) = 0;

    // Gameplay requests. Each answers its request id (a sequence number for
    // attack and dodge), or a value below 0 while the session cannot take
    // requests yet; the outcome comes back later with the receipt.
    // `destination` is a dock: -1 the hub, 0 to 19 an island, -10 boarding.
    virtual int64_t request_travel(int64_t destination) = 0;
    // No answer: the server records the island when it agrees it is in sight.
    virtual void request_discover(int64_t slot) = 0;
    virtual int64_t request_attack(Vec2 direction) = 0;
    virtual int64_t request_dodge(Vec2 direction) = 0;
    virtual int64_t request_use(const std::string& item) = 0;
    virtual int64_t request_skill(int64_t slot, Vec2 direction) = 0;
    virtual int64_t request_talent(const std::string& talent_id) = 0;
    virtual int64_t request_class(const std::string& class_id) = 0;
    // `operation` is "cast" or "reel".
    virtual int64_t request_fish(const std::string& operation, const std::string& water) = 0;
    // Whether the line was sent.
    virtual bool request_chat(const std::string& text) = 0;

    // --- the player's actions, judged by the server -------------------------
    // Each answers the request id, or below 0 when no request can be sent
    // yet (not admitted); the receipt brings the outcome later.
    virtual int64_t request_deliver(const std::string& giver) = 0;
    virtual int64_t request_rune(int64_t index) = 0;
    virtual int64_t request_board() = 0;
    virtual int64_t request_farm(const std::string& source) = 0;
    virtual int64_t request_garden(int64_t slot, Vec2i cell, const std::string& crop) = 0;
    virtual int64_t request_crypt(const std::string& operation) = 0;
    virtual int64_t request_trade(const std::string& operation, const std::string& item, int64_t amount) = 0;
    virtual int64_t request_craft(int64_t station_id, const std::string& recipe_id, int64_t batches) = 0;
    // The workbench's "slot", "level", "cell" and "kind" come from `context`;
    // an empty context is refused with -1.
    virtual int64_t request_table_craft(const Value& context, const std::string& recipe_id,
                                        int64_t batches) = 0;
    // Also below 0 when the recipient is not a peer id above 0.
    virtual int64_t request_gift(int64_t recipient, const std::string& item, int64_t amount) = 0;
    virtual int64_t request_storage(int64_t slot, int64_t level, Vec2i cell, const std::string& operation,
                                    const std::string& item, int64_t amount, int64_t revision) = 0;
    virtual int64_t request_build(const std::string& operation, int64_t slot, Vec2i cell,
                                  const std::string& piece, int64_t turns, int64_t revision,
                                  int64_t level) = 0;
    virtual int64_t request_build_batch(const std::string& operation, int64_t slot, const Value& entries,
                                        const std::string& piece, int64_t revision, int64_t level) = 0;
    // `destination`: the floor a stacked stair leads to, -1 for the rule's own choice.
    virtual int64_t request_climb(int64_t slot, Vec2i cell, int64_t expected_level, int64_t source_level,
                                  int64_t destination) = 0;
    virtual int64_t request_home(const std::string& operation, int64_t slot, int64_t level, Vec2i cell,
                                 int64_t revision) = 0;
};
