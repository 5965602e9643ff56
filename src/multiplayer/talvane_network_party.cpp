// Parties: invitations, joining and leaving on the server, the lists and
// invitations each player receives, and the share of a kill's hunter
// experience for members nearby. Nothing of parties is saved; a server's
// restart dissolves them all.
#include <algorithm>

#include <fmt/printf.h>

#include "actors/player/prototype_player.h"
#include "client/hud_port.h"
#include "combat/talvane_combat.h"
#include "engine/net/net_transport.h"
#include "multiplayer/talvane_network.h"
#include "multiplayer/talvane_party.h"
#include "professions/talvane_jobs.h"

namespace {

// Texts shown to players. Those with %s take exactly one name and OWN_FULL takes a whole number,
// so changing a placeholder means changing its fmt::sprintf call as well; the others are sent as
// they stand.
constexpr const char* GONE = "Cette personne n'est plus là.";
constexpr const char* COME_CLOSER = "Approchez-vous pour inviter %s.";
constexpr const char* ALREADY_MEMBER = "%s est déjà dans votre groupe.";
constexpr const char* OWN_FULL = "Votre groupe est complet (%d).";
constexpr const char* INVITED = "Invitation envoyée à %s.";
constexpr const char* EXPIRED = "Invitation expirée.";
constexpr const char* PARTY_FULL = "Ce groupe est complet.";
constexpr const char* JOINS = "%s rejoint le groupe.";
constexpr const char* JOINED = "Vous rejoignez le groupe de %s.";
constexpr const char* NO_PARTY = "Vous n'êtes dans aucun groupe.";
constexpr const char* LEFT = "Vous quittez le groupe.";
constexpr const char* UNKNOWN_OPERATION = "Action inconnue.";
constexpr const char* DISSOLVED = "Le groupe est dissous.";
constexpr const char* LEAVES = "%s quitte le groupe.";
constexpr const char* INVITE_TOAST = "%s vous invite dans son groupe : approchez-vous et acceptez (E).";
// The server's allowance beyond a client's reach.
constexpr double INVITE_SLACK = 12.0;
// Widens distance limits as well as the invitation's expiry, so a value that misses its limit only
// by rounding still passes.
constexpr double TIME_TOLERANCE = 1e-9;

}  // namespace

// --- the requesting side ----------------------------------------------------------

int64_t TalvaneNetwork::request_party(const std::string& operation, int64_t target) {
    // The array and the callback carry the same values: a client's request reaches _accept_party
    // through the handler, the host's directly as peer 1. A "leave" sends its target too, though
    // the server does not read it.
    const int64_t id = _request(action_sequence, "_party_command", Value::array({operation, target}),
                                [&](int64_t request) { _accept_party(1, request, operation, target); });
    // The server uses an invitation up whatever it answers, so the
    // targeting stops offering it now rather than until it lapses.
    if (id >= 0 && operation == "accept") invitations.erase(target);
    return id;
}

// --- the server ------------------------------------------------------------------

void TalvaneNetwork::_accept_party(int id, int64_t request_id, const std::string& operation, int64_t target) {
    // Every branch below only fills `answer`, and the one _combat_message at the end sends it. An
    // unknown account, an exceeded rate or a stale number returns before that and gets no reply at
    // all.
    AccountRecord* record = account(id);
    if (record == nullptr || !_rate_limit(id, false, ACTION_LIMIT)) return;
    // No answer is cached: a repeated id is simply ignored.
    if (request_id <= record->last_request || request_id > record->last_request + REQUEST_WINDOW) return;
    // Stored before the operation is judged, so a refused request uses its number up too. With
    // last_request at 7, another 7 is ignored and 8 runs; numbers may be skipped as far as
    // REQUEST_WINDOW, but a skipped one cannot be used afterwards.
    record->last_request = request_id;

    // A peer id beyond the transport's range names nobody, never a wrapped id.
    const int other_id = target >= 1 && target <= INT32_MAX && target != id ? static_cast<int>(target) : 0;
    // A target out of range, or the sender's own id, has become 0 and leaves `other` null: an
    // invite then answers GONE and an accept EXPIRED. Narrowed unchecked, 4294967298 would have
    // named peer 2.
    AccountRecord* other = other_id != 0 ? account(other_id) : nullptr;
    std::string answer;
    if (operation == "invite") {
        PrototypePlayer* actor = actor_of(id);
        PrototypePlayer* invited = actor_of(other_id);
        // This test has to come first, since the later branches read the name and party of
        // `other`.
        if (other == nullptr) {
            answer = GONE;
        } else if (actor == nullptr || invited == nullptr ||
                   actor->position().distance_to(invited->position()) >
                       TalvaneParty::INVITE_RANGE + INVITE_SLACK + TIME_TOLERANCE) {
            // An absent actor on either side gets the same answer as one too far away, as there is
            // no distance to measure.
            answer = fmt::sprintf(COME_CLOSER, other->name);
        } else if (other->party != 0 && other->party == record->party) {
            // Two players without a party both hold 0, so comparing the numbers alone would call
            // them members of the same group.
            answer = fmt::sprintf(ALREADY_MEMBER, other->name);
        } else if (const auto own = parties.find(record->party);
                   own != parties.end() &&
                   own->second.size() >= static_cast<std::size_t>(TalvaneParty::MAX)) {
            // An inviter without a party has no member list to measure and passes; the party is
            // only created once somebody accepts.
            answer = fmt::sprintf(OWN_FULL, TalvaneParty::MAX);
        } else {
            // A newer invitation from the same player replaces the older.
            other->invites.set(id, elapsed + TalvaneParty::INVITE_TIME);
            // The invited side starts a countdown of its own on arrival, but an accept is judged
            // by the expiry just stored in the account, not by that copy.
            _send_invite(other_id, id);
            answer = fmt::sprintf(INVITED, other->name);
        }
    } else if (operation == "accept") {
        // A null `other` gives a null expiry, so past the next test both are known to exist and
        // the inviter's party and name can be read.
        const double* expiry = other != nullptr ? record->invites.find(other_id) : nullptr;
        if (expiry == nullptr || *expiry < elapsed - TIME_TOLERANCE) {
            answer = EXPIRED;
        } else {
            // Erased before the outcome is known, so a full party costs the invitation as well.
            // `expiry` pointed at this entry and must not be read from here on.
            record->invites.erase(other_id);
            if (record->party != 0 && record->party == other->party) {
                // Two players who invited each other: the second acceptance
                // would leave and rejoin, or dissolve a party of two and join
                // one no longer there.
                answer = fmt::sprintf(ALREADY_MEMBER, other->name);
            } else {
                // The inviter's party is looked up now, not when the invitation was sent, as it
                // may have changed in between. A number whose party is gone counts as none, and a
                // new party starts with the inviter as its first member.
                if (other->party == 0 || parties.count(other->party) == 0) {
                    other->party = next_party++;
                    parties[other->party] = {other_id};
                }
                const int64_t party = other->party;
                // The invite's own size check does not settle this: several invitations can be
                // open at once, and others may have accepted first.
                if (parties[party].size() >= static_cast<std::size_t>(TalvaneParty::MAX)) {
                    answer = PARTY_FULL;
                } else {
                    // Placed after the size check, so a refused player keeps the old party, and
                    // before the new number is set, because _leave_party zeroes record->party. The
                    // old party differs from the new one, as tested above, so this call cannot
                    // dissolve the party being joined.
                    _leave_party(id);
                    record->party = party;
                    parties[party].push_back(id);
                    // Sent after push_back, so the newcomer is in the list and receives it too.
                    // The newcomer is skipped for JOINS below and gets JOINED instead.
                    _send_members(party);
                    for (const int member : parties[party]) {
                        if (member != id) _combat_message(member, fmt::sprintf(JOINS, record->name));
                    }
                    answer = fmt::sprintf(JOINED, other->name);
                }
            }
        }
    } else if (operation == "leave") {
        // A number whose party no longer exists is treated as no party and cleared on the way.
        if (record->party == 0 || parties.count(record->party) == 0) {
            record->party = 0;
            answer = NO_PARTY;
        } else {
            _leave_party(id);
            answer = LEFT;
        }
    } else {
        answer = UNKNOWN_OPERATION;
    }
    _combat_message(id, answer);
}

// Takes a player out of their party, for a "leave" and for an accept that changes parties. The
// leaver gets an empty list but no message, which is left to the caller; those who stay get either
// the shortened list or the news that the party is dissolved. Without a party it does nothing
// visible.
void TalvaneNetwork::_leave_party(int id) {
    AccountRecord* record = account(id);
    if (record == nullptr) return;
    const int64_t number = record->party;
    record->party = 0;
    const auto party = parties.find(number);
    if (number == 0 || party == parties.end()) return;
    std::vector<int>& members = party->second;
    members.erase(std::remove(members.begin(), members.end(), id), members.end());
    _send_party(id, Value::array());
    // One member does not make a party. When A leaves a party of A and B, B's number is cleared
    // too and the entry goes; when A leaves a party of three, the other two keep the number.
    if (members.size() <= 1) {
        // Copied because erasing the entry destroys the vector that `members` refers to. For the
        // same reason the branch has to return before the code below it.
        const std::vector<int> remaining = members;
        parties.erase(party);
        for (const int member : remaining) {
            if (AccountRecord* left = account(member)) left->party = 0;
            _send_party(member, Value::array());
            _combat_message(member, DISSOLVED);
        }
        return;
    }
    _send_members(number);
    for (const int member : members) _combat_message(member, fmt::sprintf(LEAVES, record->name));
}

// Builds one [peer id, name] pair per member, the shape _party_state insists on. A party that is
// gone gives an empty list, and a member without an account is named "?".
Value TalvaneNetwork::_party_list(int64_t party) {
    Value list = Value::array();
    const auto found = parties.find(party);
    if (found == parties.end()) return list;
    for (const int member : found->second) {
        const AccountRecord* record = account(member);
        list.push_back(Value::array({member, record != nullptr ? record->name : std::string("?")}));
    }
    return list;
}

// On a server that is not dedicated, peer 1 is the local player and is called directly; the others
// are reached over the network. The list is wrapped in an outer array because the handler reads
// a[0], which would otherwise be the first member.
void TalvaneNetwork::_send_party(int id, const Value& list) {
    if (id == 1 && !dedicated) {
        _party_state(list);
    } else {
        send(id, "_party_state", Value::array({list}));
    }
}

// The list is built once and the same one goes to each member; which entry is the reader's own is
// settled on arrival, with own_id.
void TalvaneNetwork::_send_members(int64_t party) {
    const auto found = parties.find(party);
    if (found == parties.end()) return;
    const Value list = _party_list(party);
    for (const int member : found->second) _send_party(member, list);
}

void TalvaneNetwork::_send_invite(int id, int from) {
    const AccountRecord* inviter = account(from);
    const std::string name = inviter != nullptr ? inviter->name : std::string("?");
    if (id == 1 && !dedicated) {
        _party_invite(from, name);
    } else {
        send(id, "_party_invite", Value::array({from, name}));
    }
}

// Each other member within SHARE_RANGE gets the whole shared_xp of the kind: it is not divided by
// the number of members. The distance is taken from the position passed in, not from the killer.
void TalvaneNetwork::_share_kill(int killer, const std::string& kind, Vec2 position) {
    const AccountRecord* record = account(killer);
    if (record == nullptr || record->party == 0) return;
    const auto party = parties.find(record->party);
    if (party == parties.end()) return;
    const int64_t share = TalvaneParty::shared_xp(kind);
    // The killer's own reward is the combat's. Floors and houses do not matter here.
    for (const int member : party->second) {
        AccountRecord* other = account(member);
        PrototypePlayer* actor = actor_of(member);
        if (member == killer || other == nullptr || actor == nullptr) continue;
        if (actor->position().distance_to(position) > TalvaneParty::SHARE_RANGE + TIME_TOLERANCE) continue;
        TalvaneJobs::add(*other->progress, "hunter", share);
        _push_progress(member);
    }
}

// --- the receiving side -------------------------------------------------------------

void TalvaneNetwork::_party_state(const Value& list) {
    if (mode != Mode::CLIENT && mode != Mode::SERVER) return;
    std::vector<std::pair<int64_t, std::string>> members;
    Value shown = Value::array();
    for (const Value& entry : list) {
        // A malformed list changes nothing.
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number_integer() || !entry[1].is_string())
            return;
        members.emplace_back(entry[0].get<int64_t>(), entry[1].get<std::string>());
        shown.push_back(entry);
    }
    // The list replaces the former one as a whole, so an empty list is how a player learns of
    // being in no party. Rows were gathered in locals up to here so that party_list and the HUD
    // change together or not at all.
    party_list = std::move(members);
    if (HudPort* h = hud()) h->set_party(shown, own_id);
}

void TalvaneNetwork::_party_invite(int64_t from, const std::string& name) {
    if (mode != Mode::CLIENT && mode != Mode::SERVER) return;
    // Counted on the receiver's own clock from the moment of arrival. A second invitation from the
    // same player overwrites the entry and restarts its time.
    invitations[from] = elapsed + TalvaneParty::INVITE_TIME;
    if (HudPort* h = hud()) h->toast(fmt::sprintf(INVITE_TOAST, name));
}

// --- the calls of this part -----------------------------------------------------------

void TalvaneNetwork::_register_social_handlers() {
    RpcDispatcher& d = *_dispatcher;
    // These two converters are locals, and the handlers run after this function has returned; [=,
    // this] gives each handler its own copy, where a capture by reference would dangle.
    const auto i = [](const Value& v) { return v.get<int64_t>(); };
    const auto t = [](const Value& v) { return v.get<std::string>(); };
    // Server side: the sender is always the transport's.
    d.on("_chat_command", [=, this](int id, const Value& a) { _accept_chat(id, t(a[0])); });
    d.on("_report_command", [=, this](int id, const Value& a) { _accept_report(id, i(a[0])); });
    // The indices follow the order in which _request sends: the request number first, then the
    // operation and the target from request_party.
    d.on("_party_command",
         [=, this](int id, const Value& a) { _accept_party(id, i(a[0]), t(a[1]), i(a[2])); });
    // Client side.
    d.on("_chat_message", [=, this](int, const Value& a) {
        _show_chat(i(a[0]), t(a[1]), TalvaneCombat::clean_chat(t(a[2])));
    });
    d.on("_party_state", [this](int, const Value& a) { _party_state(a[0]); });
    d.on("_party_invite", [=, this](int, const Value& a) { _party_invite(i(a[0]), t(a[1])); });
}
