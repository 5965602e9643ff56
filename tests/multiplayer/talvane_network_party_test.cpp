/*
 * Sends party commands from players gathered on one server and checks invitations, acceptances,
 * departures and the sharing of kills. An invite leaves an open offer with its target; an accept
 * naming the inviter uses that offer up and, if allowed, puts both in one party. Membership is
 * held twice, as a party number in each account and as a member list in the session's parties
 * table, and expect_invariant checks that they agree. Players are given by their index in the
 * room, but commands carry peer ids from room.ids.
 */
#include <gtest/gtest.h>

#include "multiplayer/social_server.h"
#include "professions/talvane_jobs.h"

namespace {

// Builds the [id, name] rows in the order given. JSON arrays compare in order, so tests using this
// also fix the order of members.
Value list_of(std::vector<std::pair<int, std::string>> members) {
    Value list = Value::array();
    for (const auto& [id, name] : members) list.push_back(Value::array({id, name}));
    return list;
}

// The last party list the player received.
Value last_list(Gathering& room, int who) {
    const auto lists = room.peer(who).of("_party_state");
    // Null means that no list ever came, which differs from the empty array sent to a player who
    // is no longer in a party.
    return lists.empty() ? Value() : lists.back()[0];
}

// Forms a party by invitation and acceptance, the founder first.
void form(Gathering& room, int founder, std::vector<int> joiners) {
    // Each offer is accepted before the next is sent, so the first joiner creates the party and
    // later ones enter it.
    for (const int who : joiners) {
        room.party(founder, "invite", room.ids[static_cast<std::size_t>(who)]);
        room.party(who, "accept", room.ids[static_cast<std::size_t>(founder)]);
    }
}

// The table's invariant: every player's party names a listed party holding it,
// and every listed party has at least two members.
void expect_invariant(Gathering& room) {
    for (const auto& [id, record] : room.session().accounts) {
        // Zero stands for no party, so there is nothing to look up.
        if (record.party == 0) continue;
        const auto party = room.session().parties.find(record.party);
        // Must be an ASSERT: the next line dereferences the iterator. It ends this helper, not the
        // calling test.
        ASSERT_NE(party, room.session().parties.end()) << id;
        EXPECT_NE(std::find(party->second.begin(), party->second.end(), id), party->second.end()) << id;
    }
    for (const auto& [number, members] : room.session().parties) EXPECT_GE(members.size(), 2u) << number;
}

TEST(TalvaneNetworkParty, AnInvitationAcceptedFormsAPartyAndEveryoneHearsOfIt) {
    Gathering room;
    room.party(0, "invite", room.ids[1]);
    EXPECT_EQ(room.notices(0), std::vector<std::string>{"Invitation envoyée à Bea."});
    ASSERT_EQ(room.peer(1).of("_party_invite").size(), 1u);
    EXPECT_EQ(room.peer(1).of("_party_invite")[0], Value::array({room.ids[0], "Ana"}));

    room.party(1, "accept", room.ids[0]);
    const Value two = list_of({{room.ids[0], "Ana"}, {room.ids[1], "Bea"}});
    EXPECT_EQ(last_list(room, 0), two);
    EXPECT_EQ(last_list(room, 1), two);
    EXPECT_EQ(room.last_notice(0), "Bea rejoint le groupe.");
    EXPECT_EQ(room.last_notice(1), "Vous rejoignez le groupe de Ana.");
    // Cid was in the room but not in the party, so no list goes to him.
    EXPECT_TRUE(room.peer(2).of("_party_state").empty());

    room.party(0, "invite", room.ids[2]);
    room.party(2, "accept", room.ids[0]);
    const Value three = list_of({{room.ids[0], "Ana"}, {room.ids[1], "Bea"}, {room.ids[2], "Cid"}});
    for (int who = 0; who < 3; ++who) EXPECT_EQ(last_list(room, who), three);
    EXPECT_EQ(room.last_notice(1), "Cid rejoint le groupe.");
    // Any member may invite; the accepted invitation is used up.
    room.party(2, "accept", room.ids[0]);
    EXPECT_EQ(room.last_notice(2), "Invitation expirée.");
    expect_invariant(room);
}

TEST(TalvaneNetworkParty, InvitationsAreRefusedInTheOrderOfTheirChecks) {
    Gathering room({"Ana", "Bea", "Cid", "Dan", "Eve"});
    form(room, 0, {1, 2});
    struct Case {
        const char* what;
        int from;
        int64_t target;
        double gap;  // between the two players
        std::string notice;
    };
    // Distance is checked before membership: Bea, already a member, gets the "come closer" answer
    // at 200 px and the "already in your group" one at 10 px. The reach of 60 px is inclusive.
    // Belonging to another party does not stop an invitation, as Dan's to Cid shows.
    const std::vector<Case> cases = {
        {"oneself", 0, room.ids[0], 0, "Cette personne n'est plus là."},
        {"nobody", 0, 99, 0, "Cette personne n'est plus là."},
        {"past any peer id", 0, int64_t{1} << 40, 0, "Cette personne n'est plus là."},
        {"a negative id", 0, -3, 0, "Cette personne n'est plus là."},
        {"1 px too far", 0, room.ids[3], 61, "Approchez-vous pour inviter Dan."},
        {"a member, even far off", 0, room.ids[1], 200, "Approchez-vous pour inviter Bea."},
        {"a member", 0, room.ids[1], 10, "Bea est déjà dans votre groupe."},
        {"at the reach", 0, room.ids[3], 60, "Invitation envoyée à Dan."},
        {"into another party", 3, room.ids[2], 20, "Invitation envoyée à Cid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        room.clear();
        // Spreads the players 400 px apart, so that only the target is moved near the inviter. In
        // the 61 px case Ana stands at (900, 400) and Dan goes from (2100, 400) to (900, 461).
        for (int who = 0; who < 5; ++who) room.place(who, {900.0 + 400.0 * who, 400.0});
        // Oneself and ids that belong to nobody are not placed: for an unknown id, find would
        // return the end and give an index outside the room.
        if (c.target >= 1 && c.target < 99 && c.target != room.ids[c.from]) {
            const int target =
                static_cast<int>(std::find(room.ids.begin(), room.ids.end(), c.target) - room.ids.begin());
            room.place(target, room.actor(c.from).position() + Vec2{0.0, c.gap});
        }
        room.party(c.from, "invite", c.target);
        EXPECT_EQ(room.notices(c.from), std::vector<std::string>{c.notice});
    }
    // A full party: Dan joins as the fourth, then Eve cannot be invited.
    room.party(3, "accept", room.ids[0]);
    // Dan accepted the offer from the "at the reach" case, which room.clear did not withdraw.
    ASSERT_EQ(room.session().parties.begin()->second.size(), 4u);
    // Eve stands exactly on Ana, so distance cannot be the reason for the refusal.
    room.place(4, room.actor(0).position());
    room.clear();
    room.party(0, "invite", room.ids[4]);
    EXPECT_EQ(room.notices(0), std::vector<std::string>{"Votre groupe est complet (4)."});
    EXPECT_TRUE(room.peer(4).of("_party_invite").empty());
    expect_invariant(room);
}

TEST(TalvaneNetworkParty, AnInvitationLapsesAfterSixtySecondsAndAFullPartyTakesNoFifth) {
    Gathering room({"Ana", "Bea", "Cid", "Dan", "Eve"});
    room.party(0, "invite", room.ids[1]);
    room.party(0, "invite", room.ids[2]);
    // Bea's invitation was read 3 steps ago; she accepts at exactly 60 s, Cid 1 step after his lapsed.
    room.server.pump(60 * 60 - 4);
    // The offer is 3 + 3596 + 1 = 3600 steps old when this is read. At 60 steps a second that is
    // exactly 60 s, and the limit still admits it.
    room.party(1, "accept", room.ids[0], 1);
    EXPECT_EQ(room.last_notice(1), "Vous rejoignez le groupe de Ana.");
    room.server.pump(2);
    room.party(2, "accept", room.ids[0], 1);
    EXPECT_EQ(room.last_notice(2), "Invitation expirée.");
    room.party(0, "invite", room.ids[4]);

    room.party(0, "invite", room.ids[2]);
    room.party(2, "accept", room.ids[0]);
    room.party(0, "invite", room.ids[3]);
    room.party(3, "accept", room.ids[0]);
    ASSERT_EQ(room.session().parties.begin()->second.size(), 4u);
    // Eve's invitation predates the full party and is still open.
    room.party(4, "accept", room.ids[0]);
    EXPECT_EQ(room.last_notice(4), "Ce groupe est complet.");
    // The refusal just before used the offer up, so a second try finds none, even though the party
    // is still full.
    room.party(4, "accept", room.ids[0]);
    EXPECT_EQ(room.last_notice(4), "Invitation expirée.");
    EXPECT_EQ(room.account(4).party, 0);
    expect_invariant(room);
}

TEST(TalvaneNetworkParty, AcceptingAPartnersCrossedInvitationIsRefusedWhateverThePartysSize) {
    for (const bool third : {false, true}) {
        SCOPED_TRACE(third ? "three members" : "two members");
        Gathering room({"Ana", "Bea", "Cid"});
        room.party(0, "invite", room.ids[1]);
        room.party(1, "invite", room.ids[0]);
        // Both held an offer from the other. Accepting Ana's forms the party and leaves Bea's to
        // Ana open, now pointing at a fellow member.
        room.party(1, "accept", room.ids[0]);
        if (third) form(room, 0, {2});
        // A copy, so the comparison below catches a member added twice or a changed order as well
        // as a lost one.
        const std::vector<int> before = room.session().parties.begin()->second;
        room.clear();
        room.party(0, "accept", room.ids[1]);
        EXPECT_EQ(room.notices(0), std::vector<std::string>{"Bea est déjà dans votre groupe."});
        EXPECT_EQ(room.session().parties.begin()->second, before);
        EXPECT_TRUE(room.peer(1).of("_party_state").empty());
        // Used up.
        room.party(0, "accept", room.ids[1]);
        EXPECT_EQ(room.last_notice(0), "Invitation expirée.");
        expect_invariant(room);
    }
}

TEST(TalvaneNetworkParty, LeavingOrDisconnectingDissolvesAPairAndShrinksALargerParty) {
    for (const bool disconnect : {false, true}) {
        SCOPED_TRACE(disconnect ? "disconnecting" : "leaving");
        Gathering room({"Ana", "Bea", "Cid", "Dan"});
        form(room, 0, {1, 2});
        room.clear();
        // Both ways out must look the same to those who stay. Only a player who leaves by command
        // can still be told, so the notice and empty list are checked in that branch alone.
        const auto leave = [&](int who) {
            if (disconnect) {
                room.peer(who).transport->disconnect_now(NetTransport::SERVER_PEER);
                room.server.pump(3);
            } else {
                room.party(who, "leave", 0);
                EXPECT_EQ(room.notices(who), std::vector<std::string>{"Vous quittez le groupe."});
                EXPECT_EQ(last_list(room, who), Value::array());
            }
        };
        leave(2);
        EXPECT_EQ(room.notices(0), std::vector<std::string>{"Cid quitte le groupe."});
        EXPECT_EQ(room.notices(1), std::vector<std::string>{"Cid quitte le groupe."});
        EXPECT_EQ(last_list(room, 1), list_of({{room.ids[0], "Ana"}, {room.ids[1], "Bea"}}));
        room.clear();
        // Two members less one would leave a party of one, which the table does not allow: the
        // entry goes, and Bea's party number returns to 0 without a command from her.
        leave(0);
        EXPECT_EQ(room.notices(1), std::vector<std::string>{"Le groupe est dissous."});
        EXPECT_EQ(last_list(room, 1), Value::array());
        EXPECT_EQ(room.account(1).party, 0);
        EXPECT_TRUE(room.session().parties.empty());
        room.party(1, "leave", 0);
        EXPECT_EQ(room.last_notice(1), "Vous n'êtes dans aucun groupe.");
        expect_invariant(room);
    }
}

TEST(TalvaneNetworkParty, RequestsOutsideTheIdWindowOrOverTheLimitAreIgnoredAndUnknownOnesAnswered) {
    Gathering room({"Ana", "Bea"});
    room.party(0, "danser", room.ids[1]);
    EXPECT_EQ(room.notices(0), std::vector<std::string>{"Action inconnue."});
    // A repeated id and one past the window get nothing, not even a replay.
    for (const int64_t id : {int64_t{1}, int64_t{0}, int64_t{1002}}) {
        room.peer(0).send("_party_command", Value::array({id, "invite", room.ids[1]}));
    }
    room.server.pump(2);
    EXPECT_EQ(room.notices(0).size(), 1u);
    EXPECT_TRUE(room.peer(1).of("_party_invite").empty());
    EXPECT_TRUE(room.peer(0).of("_receipt").empty());
    // Twelve a second, in a fresh window.
    room.server.pump(60);
    room.clear();
    // Ids 2 to 15 are new and rising, so the two of fourteen that get no answer are dropped by the
    // rate limit and not by the id check.
    for (int64_t id = 2; id < 2 + 14; ++id)
        room.peer(0).send("_party_command", Value::array({id, "leave", 0}));
    room.server.pump(2);
    EXPECT_EQ(room.notices(0).size(), 12u);
}

TEST(TalvaneNetworkParty, AKillSharesItsHunterExperienceWithMembersWithinThreeHundredPixels) {
    Gathering room({"Ana", "Bea", "Cid", "Dan"});
    form(room, 0, {1, 2});
    // Bea's offset gives the square root of 180² + 240², which is 300, and the limit includes it;
    // Cid at 301 px gets nothing. Height plays no part, since Bea is on another floor.
    const Vec2 kill{1000.0, 700.0};
    room.place(1, kill + Vec2{180.0, 240.0});  // exactly 300 px, on another floor
    room.actor(1).set_elevation(1, 0);
    room.place(2, kill + Vec2{301.0, 0.0});
    room.place(3, kill);  // not a member
    room.clear();
    // Called directly, with no combat behind it, so Ana's own experience must stay at 0 here.
    room.session()._share_kill(room.ids[0], "guardian", kill);
    room.server.pump(1);
    EXPECT_EQ(TalvaneJobs::xp(*room.account(1).progress, "hunter"), 13);
    EXPECT_EQ(TalvaneJobs::xp(*room.account(2).progress, "hunter"), 0);
    EXPECT_EQ(TalvaneJobs::xp(*room.account(3).progress, "hunter"), 0);
    EXPECT_EQ(TalvaneJobs::xp(*room.account(0).progress, "hunter"), 0);  // the combat rewards the killer
    // The member who gains is sent her progress once, and the share comes without a notice to
    // anyone.
    EXPECT_EQ(room.peer(1).of("_progress_push").size(), 1u);
    EXPECT_TRUE(room.peer(2).of("_progress_push").empty());
    for (int who = 0; who < 4; ++who) EXPECT_TRUE(room.notices(who).empty());
    // Outside a party nothing is shared.
    room.session()._share_kill(room.ids[3], "golem", kill);
    EXPECT_EQ(TalvaneJobs::xp(*room.account(0).progress, "hunter"), 0);
}

}  // namespace
