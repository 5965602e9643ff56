/*
 * Runs a SessionScene in each role over an in-memory network: Hosting makes it a listen server
 * with a RawPeer as guest, and Joined connects it to a RawServer that sends hand-written messages.
 * The tests step the scene so that messages travel, then compare the calls recorded by FakeHud
 * with what the raw end received. Both fixtures clear the HUD's records once the connection is up,
 * so setup calls are not counted.
 */
#include <gtest/gtest.h>

#include "actors/player/prototype_player.h"
#include "engine/ui/panel_container.h"
#include "multiplayer/session_scene.h"
#include "professions/prototype_progress.h"

// The two ends of the social calls that are not the dedicated server: the
// host of a listen server, who is peer 1 and hears by direct call, and a
// client, which stores and shows what the server sends.
namespace {

constexpr int PORT = 24980;

// The HUD calls of one kind, in order (the play loop makes others each frame).
std::vector<std::string> calls_of(const FakeHud& hud, std::string_view prefix) {
    std::vector<std::string> found;
    for (const std::string& call : hud.calls) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    }
    return found;
}

// The server has to listen before the guest peer is made, and the guest is given two steps to
// connect before it says hello. The constructor ends with Bea admitted as peer 2, standing 20
// units from the host, and with empty records on both ends.
struct Hosting {
    Hosting() : scene({}) {
        scene.start();
        EXPECT_EQ(scene.session->start_server(PORT, "Hôte", "", false), 0);
        guest_peer = std::make_unique<RawPeer>(*scene.net, PORT);
        pump(2);
        guest().hello("Bea", secret_of('b'));
        pump(120);
        EXPECT_TRUE(scene.session->accounts.contains(2));
        scene.game->player->set_position({700, 500});
        if (PrototypePlayer* const* bea = scene.session->actor_map.find(2)) (*bea)->set_position({720, 500});
        guest().received.clear();
        scene.hud->calls.clear();
    }
    void pump(int count) {
        // The guest polls after each step, so its messages are gathered as the scene advances
        // instead of in one go at the end.
        for (int i = 0; i < count; ++i) {
            scene.steps(1);
            if (guest_peer) guest_peer->poll();
        }
    }
    // Declared before guest_peer and so destroyed after it, which keeps the network alive for as
    // long as the guest that was built on it.
    SessionScene scene;
    std::unique_ptr<RawPeer> guest_peer;
    RawPeer& guest() { return *guest_peer; }
};

TEST(TalvaneNetworkSocialSides, TheHostHearsNoticesListsAndLinesByDirectCall) {
    Hosting host;
    TalvaneNetwork& session = *host.scene.session;
    FakeHud& hud = *host.scene.hud;
    // The arguments are the request id, the action and the target peer; here Bea invites peer 1,
    // the host.
    host.guest().send("_party_command", Value::array({1, "invite", 1}));
    host.pump(2);
    EXPECT_EQ(
        calls_of(hud, "toast:"),
        std::vector<std::string>{"toast:Bea vous invite dans son groupe : approchez-vous et acceptez (E)."});
    EXPECT_TRUE(session.invite_open(2));

    // No pump separates this call from the checks below: the host's request is handled inside the
    // call, where a client would have to wait for an answer.
    EXPECT_GE(session.request_party("accept", 2), 1);
    // Answered before the call returned, and the invitation no longer offered.
    EXPECT_FALSE(session.invite_open(2));
    // The inviter heads the list, and the number after it is the peer's own id, 1 for the host.
    EXPECT_EQ(hud.count(R"(set_party:[[2,"Bea"],[1,"Hôte"]]:1)"), 1);
    EXPECT_EQ(hud.last_toast(), "Vous rejoignez le groupe de Bea.");
    EXPECT_EQ(session.party_members(),
              (std::vector<std::pair<int64_t, std::string>>{{2, "Bea"}, {1, "Hôte"}}));
    // The guest hears of the same change over the network, so it needs steps before the list can
    // be looked for.
    host.pump(2);
    ASSERT_EQ(host.guest().of("_party_state").size(), 1u);

    // The command and the spaces around the text are removed and the group tag put in front. The
    // -1 marks the line as one's own, where a line from someone else carries the author's peer id.
    EXPECT_TRUE(session.request_chat("  /g   salut  "));
    EXPECT_EQ(hud.count("add_chat:Hôte:[Groupe] salut:-1"), 1);
    host.pump(2);
    EXPECT_EQ(host.guest().of("_chat_message").back(), Value::array({1, "Hôte", "[Groupe] salut"}));
    // A zero-width space and a plain space leave nothing to say once cleaned, so the request is
    // refused.
    EXPECT_FALSE(session.request_chat("\u200B "));
    // Peer 1 is the host itself, and one cannot report oneself.
    EXPECT_FALSE(session.request_report(1));
    EXPECT_TRUE(session.request_report(2));

    host.guest().send("_chat_command", Value::array({"coucou"}));
    host.pump(2);
    EXPECT_EQ(hud.count("add_chat:Bea:coucou:2"), 1);
    // Bea's character, present here, says it too.
    PrototypePlayer* bea = *session.actor_map.find(2);
    ASSERT_NE(bea->bubble(), nullptr);
    EXPECT_TRUE(bea->bubble()->is_visible());
    hud.ignored.insert("Bea");
    host.pump(60);
    host.guest().send("_chat_command", Value::array({"encore"}));
    host.pump(2);
    EXPECT_EQ(hud.count("add_chat:Bea:encore"), 0);
}

// The invitation offered by the targeting as it arrived: the interaction key accepts it.
TEST(TalvaneNetworkSocialSides, TheHostAcceptsAnInvitationWithTheInteractionKey) {
    Hosting host;
    host.guest().send("_party_command", Value::array({1, "invite", 1}));
    host.pump(10);
    host.scene.hud->interaction_requested.emit();
    host.pump(2);
    // No request_party call was made here, so the acceptance can only have come from the key.
    EXPECT_EQ(host.scene.session->party_members(),
              (std::vector<std::pair<int64_t, std::string>>{{2, "Bea"}, {1, "Hôte"}}));
    EXPECT_EQ(host.scene.hud->last_toast(), "Vous rejoignez le groupe de Bea.");
    // Now a member, Bea is offered neither an acceptance nor an invitation.
    host.pump(10);
    host.scene.hud->interaction_requested.emit();
    host.pump(2);
    // The second key press must neither send Bea an invitation nor start another group beside the
    // existing one.
    EXPECT_EQ(host.guest().of("_party_invite").size(), 0u);
    EXPECT_EQ(host.scene.session->parties.size(), 1u);
}

TEST(TalvaneNetworkSocialSides, CallsMeantForClientsAreDroppedWhenAGuestSendsThemToTheHost) {
    Hosting host;
    // These four calls go from a server to its clients. A host that obeyed them would let a guest
    // write on its HUD or change its group.
    host.guest().send("_party_state", Value::array({Value::array({Value::array({2, "Bea"})})}));
    host.guest().send("_party_invite", Value::array({2, "Bea"}));
    host.guest().send("_combat_notice", Value::array({"Mis à terre"}));
    host.guest().send("_chat_message", Value::array({2, "Bea", "faux"}));
    host.pump(3);
    for (const char* kind : {"toast:", "set_party:", "add_chat:"})
        EXPECT_TRUE(calls_of(*host.scene.hud, kind).empty());
    EXPECT_TRUE(host.scene.session->party_members().empty());
    EXPECT_FALSE(host.scene.session->invite_open(2));
}

// --- a client ----------------------------------------------------------------------

struct RawServer {
    explicit RawServer(MemoryNetwork& network) { transport = network.create_server(PORT, 16).transport; }
    void poll() {
        // The Connected event supplies the peer that send() addresses, so a poll must have seen
        // the client before anything is sent. Data that does not decode is left out of received.
        for (const NetEvent& event : transport->poll()) {
            if (event.type == NetEventType::Connected) client = event.peer;
            if (event.type != NetEventType::Received) continue;
            if (const auto message = WireCodec::decode(event.data, TalvaneNetCalls::limits())) {
                received.push_back({TalvaneNetCalls::table().find(message->number)->name, message->args});
            }
        }
    }
    void send(std::string_view name, const Value& args) {
        // Number and channel are looked up in the session's own call table, so a hand-written
        // message travels as a real one would.
        const RpcEntry* entry = TalvaneNetCalls::table().find(name);
        transport->send_packet(client, entry->channel, WireCodec::encode(entry->number, args),
                               entry->channel == 0);
        transport->flush();
    }
    std::unique_ptr<NetTransport> transport;
    int client = 0;
    std::vector<RawPeer::Call> received;
};

// The raw server is a member, so it already listens when the constructor body calls join_server.
// The welcome then gives the client peer id 5, the id by which the tests below recognise Ana's own
// lines and her place in the group.
struct Joined {
    Joined() : scene({}), server(*scene.net) {
        scene.start();
        EXPECT_EQ(scene.session->join_server("127.0.0.1", PORT, "Ana"), 0);
        pump(3);
        server.send("_welcome", Value::array({5, Value::array(), PrototypeProgress().to_data(),
                                              Value::array(), Value::array()}));
        pump(1);
        scene.hud->calls.clear();
        scene.hud->toasts.clear();
    }
    void pump(int count) {
        for (int i = 0; i < count; ++i) {
            scene.steps(1);
            server.poll();
        }
    }
    SessionScene scene;
    RawServer server;
};

TEST(TalvaneNetworkSocialSides, AClientCleansRelayedLinesAgainAndSkipsIgnoredAuthors) {
    Joined joined;
    FakeHud& hud = *joined.scene.hud;
    // The tag and its space take 9 characters, so the line has 129; the client cuts it to 120,
    // which leaves the tag and 111 letters.
    const std::string long_line = "[Groupe] " + std::string(120, 'a');
    joined.server.send("_chat_message", Value::array({3, "Cid", long_line}));
    joined.server.send("_chat_message", Value::array({5, "Ana", "moi"}));
    // Nothing is handled before the pump, so the ignored names apply to all three lines, including
    // the one already sent.
    hud.ignored = {"Dan", "Ana"};
    joined.server.send("_chat_message", Value::array({4, "Dan", "chut"}));
    joined.pump(2);
    EXPECT_EQ(calls_of(hud, "add_chat:"),
              (std::vector<std::string>{"add_chat:Cid:" + long_line.substr(0, 120) + ":3",
                                        // One's own lines open no menu, even under an ignored name.
                                        "add_chat:Ana:moi:-1"}));
}

TEST(TalvaneNetworkSocialSides, AClientKeepsInvitationsForSixtySecondsAndTheListItIsSent) {
    Joined joined;
    TalvaneNetwork& session = *joined.scene.session;
    joined.server.send("_party_invite", Value::array({7, "Gus"}));
    joined.pump(1);
    EXPECT_EQ(
        calls_of(*joined.scene.hud, "toast:"),
        std::vector<std::string>{"toast:Gus vous invite dans son groupe : approchez-vous et acceptez (E)."});
    EXPECT_TRUE(session.invite_open(7));
    EXPECT_FALSE(session.invite_open(8));
    // At 60 steps a second the invitation is now 3598 steps old, just under sixty seconds; the
    // three steps that follow take it to 3601 and past its end.
    joined.pump(60 * 60 - 2);
    EXPECT_TRUE(session.invite_open(7));
    joined.pump(3);
    EXPECT_FALSE(session.invite_open(7));

    joined.server.send("_party_state",
                       Value::array({Value::array({Value::array({7, "Gus"}), Value::array({5, "Ana"})})}));
    joined.pump(1);
    EXPECT_EQ(session.party_members(),
              (std::vector<std::pair<int64_t, std::string>>{{7, "Gus"}, {5, "Ana"}}));
    EXPECT_EQ(joined.scene.hud->count(R"(set_party:[[7,"Gus"],[5,"Ana"]]:5)"), 1);
    // A malformed list changes nothing.
    joined.server.send("_party_state", Value::array({Value::array({Value::array({7})})}));
    joined.pump(1);
    EXPECT_EQ(session.party_members().size(), 2u);

    // The requests go out with their ids; leaving sends target 0.
    EXPECT_EQ(session.request_party("leave", 0), 1);
    EXPECT_TRUE(session.request_chat("salut"));
    EXPECT_TRUE(session.request_report(7));
    joined.pump(1);
    std::vector<std::string> sent;
    for (const auto& call : joined.server.received) {
        // Joining and the play loop send these two by themselves, so they are left out to compare
        // only what the test asked for.
        if (call.name != "_hello" && call.name != "_input_command")
            sent.push_back(call.name + call.args.dump());
    }
    EXPECT_EQ(sent, (std::vector<std::string>{R"(_party_command[1,"leave",0])", R"(_chat_command["salut"])",
                                              "_report_command[7]"}));
    // Stopping empties the member list, and from then on requests report that nothing was sent,
    // with -1 or false.
    session.stop();
    EXPECT_TRUE(session.party_members().empty());
    EXPECT_EQ(session.request_party("leave", 0), -1);
    EXPECT_FALSE(session.request_chat("salut"));
}

}  // namespace
