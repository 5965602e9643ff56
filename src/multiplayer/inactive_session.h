/*
 * Fills the session interface with a scene node that does no network work, so code written against
 * SessionPort can run without a connection. Lists come back empty, commands do nothing, and
 * requests that return a number return -1. The online flag is the only state the class adds:
 * set_online stores it and online reads it back, and nothing else here depends on it.
 */
#pragma once

#include <string>

#include "client/session_port.h"
#include "engine/scene/node.h"

// The session of a build that cannot play over the network yet: never
// active, and every start refused with "operation not supported", so that a
// dedicated server start fails loudly instead of running a server that no
// one can reach.
class InactiveSession : public Node, public SessionPort {
public:
    // Being explicit, it keeps a bare string from silently turning into a session.
    explicit InactiveSession(std::string name = "Network");

    // Stays false whatever was called before, since neither way of starting can succeed.
    bool is_active() const override { return false; }
    bool is_server() const override { return false; }
    void save_all() override {}
    // The refusal is a returned error number, not an exception, so a caller that ignores the
    // result will not notice it.
    int start_server(int64_t port, const std::string& profile, const std::string& save_dir,
                     bool dedicated) override;
    int join_server(const std::string& address, int64_t port, const std::string& profile,
                    const std::string& secret = {}) override;
    // The same empty text for any arguments, so it cannot tell two identities apart.
    std::string identity_for(const std::string&, const std::string&) override { return {}; }
    // Only records the setting. After set_online(true), online() is true while is_active() is
    // still false, so one must not be taken for the other.
    void set_online(bool online) override { _online = online; }
    bool online() const override { return _online; }
    void stop() override {}
    bool own_in_combat() const override { return false; }
    std::vector<PrototypePlayer*> actors() const override { return {}; }
    // No entry in peer_actors goes with this 0, as that list is empty.
    int64_t own_peer() const override { return 0; }
    std::vector<std::pair<int64_t, PrototypePlayer*>> peer_actors() const override { return {}; }
    std::vector<std::pair<int64_t, std::string>> party_members() const override { return {}; }
    bool invite_open(int64_t) const override { return false; }
    int64_t request_party(const std::string&, int64_t) override { return -1; }
    void request_revive(int64_t) override {}
    void request_interaction(int64_t) override {}
    // Returns a bool, so its refusal is false where the numbered requests give -1.
    bool request_report(int64_t) override { return false; }
    // Nothing can be sent: every request is refused as not admitted.
    int64_t request_travel(int64_t) override { return -1; }
    void request_discover(int64_t) override {}
    int64_t request_attack(Vec2) override { return -1; }
    int64_t request_dodge(Vec2) override { return -1; }
    int64_t request_use(const std::string&) override { return -1; }
    int64_t request_skill(int64_t, Vec2) override { return -1; }
    int64_t request_talent(const std::string&) override { return -1; }
    int64_t request_class(const std::string&) override { return -1; }
    int64_t request_fish(const std::string&, const std::string&) override { return -1; }
    bool request_chat(const std::string&) override { return false; }
    // No request can ever be sent.
    int64_t request_deliver(const std::string&) override { return -1; }
    int64_t request_rune(int64_t) override { return -1; }
    int64_t request_board() override { return -1; }
    int64_t request_farm(const std::string&) override { return -1; }
    int64_t request_garden(int64_t, Vec2i, const std::string&) override { return -1; }
    int64_t request_crypt(const std::string&) override { return -1; }
    int64_t request_trade(const std::string&, const std::string&, int64_t) override { return -1; }
    int64_t request_craft(int64_t, const std::string&, int64_t) override { return -1; }
    int64_t request_table_craft(const Value&, const std::string&, int64_t) override { return -1; }
    int64_t request_gift(int64_t, const std::string&, int64_t) override { return -1; }
    // Level, cell, amount and revision are not examined, so the answer says nothing about whether
    // the transfer itself would be allowed.
    int64_t request_storage(int64_t, int64_t, Vec2i, const std::string&, const std::string&, int64_t,
                            int64_t) override {
        return -1;
    }
    int64_t request_build(const std::string&, int64_t, Vec2i, const std::string&, int64_t, int64_t,
                          int64_t) override {
        return -1;
    }
    int64_t request_build_batch(const std::string&, int64_t, const Value&, const std::string&, int64_t,
                                int64_t) override {
        return -1;
    }
    int64_t request_climb(int64_t, Vec2i, int64_t, int64_t, int64_t) override { return -1; }
    int64_t request_home(const std::string&, int64_t, int64_t, Vec2i, int64_t) override { return -1; }

private:
    // Changed by set_online alone; stop and the refused starts leave it as it was.
    bool _online = false;
};
