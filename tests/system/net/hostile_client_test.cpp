// Hostile clients against the real dedicated server, one named case per
// test so that CTest runs them side by side. Whatever a case sends, the
// server keeps running, the honest player beside it keeps getting receipts
// and snapshots, the account files keep their content, and a message the
// server drops gets no answer at all: no reply and no disconnect.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/files.h"
#include "hostile_server.h"
#include "multiplayer/talvane_net_calls.h"
#include "save_folder_audit.h"
#include "support/net/net_case.h"

namespace {

using Case = NetCase<HostileServer>;

// Differs from the 64 'a' of the honest player, whose identity some cases claim on purpose.
const std::string HOSTILE_SECRET(64, 'b');
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

// A value of the type the call expects, so that a row can change one
// argument at a time.
Value valid_of(ArgType type) {
    // These values satisfy the type, not the game's rules: "a" passes as text but is no
    // 64-character secret.
    switch (type) {
        case ArgType::Int: return 1;
        case ArgType::Real: return 1.0;
        case ArgType::Bool: return false;
        case ArgType::Text: return "a";
        case ArgType::Vec2: return Value::array({1.0, 0.0});
        case ArgType::Cell: return Value::array({0, 0});
        case ArgType::Array: return Value::array();
        case ArgType::Dictionary: return Value::object();
    }
    return nullptr;
}

// Values of the wrong type, or out of the type's range, for one argument.
std::vector<Value> wrong_of(ArgType type) {
    // 2^63 is 9223372036854775808, one more than a signed 64-bit integer can hold, so a careless
    // conversion would turn it negative.
    const Value huge_unsigned = uint64_t{1} << 63;
    switch (type) {
        // The number as text, a fraction, a real far beyond 64 bits, the unsigned value above, a
        // boolean and a list: six ways for an integer to be wrong.
        case ArgType::Int: return {"1", 1.5, 1e300, huge_unsigned, true, Value::array({1})};
        case ArgType::Real: return {"1.0", true, Value::array()};
        case ArgType::Bool: return {0, "true"};
        case ArgType::Text: return {5, Value::array({"a"}), nullptr};
        case ArgType::Vec2:
            // Non-finite coordinates on either axis, then one coordinate too few, one too many,
            // and a text that looks like a pair.
            return {Value::array({NaN, 0.0}), Value::array({0.0, INF}), Value::array({1.0}),
                    Value::array({1.0, 0.0, 0.0}), "1,0"};
        case ArgType::Cell:
            // The first two lie one step outside the signed 32-bit range: 2147483648 above and
            // -2147483649 below.
            return {Value::array({int64_t{1} << 31, 0}), Value::array({0, -(int64_t{1} << 31) - 1}),
                    Value::array({1.5, 0}), Value::array({huge_unsigned, 0}), 7};
        case ArgType::Array: return {5, Value::object()};
        case ArgType::Dictionary: return {Value::array(), "x"};
    }
    return {};
}

// Every argument list of a call that its schema refuses: each argument in
// turn mistyped, the last required one missing, one beyond the last.
std::vector<Value> refused_arguments(const RpcEntry& entry) {
    const auto& specs = entry.schema.args();
    Value full = Value::array();
    for (const ArgSpec& spec : specs) full.push_back(valid_of(spec.type));
    std::vector<Value> out;
    // A call with one required Int gives 6 mistyped lists, 1 that is too short and 1 that is too
    // long, 8 in total.
    for (std::size_t i = 0; i < specs.size(); ++i) {
        for (const Value& wrong : wrong_of(specs[i].type)) {
            // A fresh copy for each wrong value keeps the other arguments valid, so the refusal
            // can come from this one alone.
            Value args = full;
            args[i] = wrong;
            out.push_back(args);
        }
    }
    // With nothing required there is no list that is too short. With 3 required, arguments 0 and 1
    // are kept, and the optional ones after them go as well.
    if (entry.schema.required() > 0) {
        Value missing = Value::array();
        for (std::size_t i = 0; i + 1 < entry.schema.required(); ++i) missing.push_back(full[i]);
        out.push_back(missing);
    }
    // `full` already holds the optional arguments, so one more exceeds the longest list the schema
    // describes.
    Value extra = full;
    extra.push_back(1);
    out.push_back(extra);
    return out;
}

// Valid arguments for every call of a direction, with the request ids and
// sequences given.
std::vector<std::pair<int64_t, Value>> every_call(RpcDirection direction) {
    std::vector<std::pair<int64_t, Value>> out;
    const RpcTable& table = TalvaneNetCalls::table();
    // Numbers without an entry are skipped. A call numbered above 48 would stay out of the cases
    // built on this list until the bound is raised.
    for (int64_t number = 1; number <= 48; ++number) {
        const RpcEntry* entry = table.find(number);
        if (entry == nullptr) continue;
        const bool up = entry->direction == RpcDirection::ClientToServer;
        if (up != (direction == RpcDirection::ClientToServer)) continue;
        Value args = Value::array();
        // Integers are all 1 here, request ids and sequences included; a case that needs
        // particular ids builds its own arguments.
        for (const ArgSpec& spec : entry->schema.args()) args.push_back(valid_of(spec.type));
        out.emplace_back(number, args);
    }
    return out;
}

// Uses the channel and delivery the table gives for the call, so that a message is judged on its
// content and not on how it travelled. A number without an entry goes reliably on channel 0.
bool send_on_its_channel(ScriptedClient& client, int64_t number, const Value& args) {
    const RpcEntry* entry = TalvaneNetCalls::table().find(number);
    const bool unreliable = entry != nullptr && entry->delivery == RpcDelivery::Unreliable;
    return client.send_call(number, args, entry != nullptr ? entry->channel : 0, !unreliable);
}

// Profile and look are plain values so that a case can pass something other than well-formed text.
Value hello(const Value& profile, const std::string& secret = HOSTILE_SECRET, const Value& look = "court_brun") {
    return Value::array({NetPlayer::PROTOCOL, profile, secret, look});
}

// Appends three bytes that are not valid UTF-8; the count matters where a text must keep an exact
// length.
std::string bad_utf8(const char* before) { return std::string(before) + "\xC3\x28\xFF"; }

const std::vector<Case>& cases() {
    static const std::vector<Case> rows = {
        {"call_before_hello",
         [](HostileServer& s) {
             ScriptedClient& peer = s.connect();
             for (const auto& [number, args] : every_call(RpcDirection::ClientToServer)) {
                 // The hello is what a pending peer may send; an answer to it here would spoil the
                 // silence check, so it is kept for the end.
                 if (number == NetPlayer::HELLO) continue;
                 ASSERT_TRUE(send_on_its_channel(peer, number, args)) << number;
             }
             EXPECT_TRUE(s.silent_for(1.5));
             // Still pending: its hello is answered.
             ASSERT_TRUE(peer.send_call(NetPlayer::HELLO, hello("Tardif")));
             ASSERT_TRUE(peer.wait_received(1, 10.0));
             // Looking at the first packet, not just for a welcome somewhere, shows that none of
             // the earlier calls got a late answer ahead of it.
             EXPECT_EQ(peer.numbers().front(), NetPlayer::WELCOME);
         }},
        {"second_hello",
         [](HostileServer& s) {
             // Once admitted, a peer's further hellos are ignored whether they repeat its
             // identity, bring a new one or claim the honest player's. The last would earn a
             // pending peer a reject, as in same_identity_twice.
             ASSERT_GT(s.admit("Double", HOSTILE_SECRET), 0);
             ASSERT_TRUE(s.peer->send_call(NetPlayer::HELLO, hello("Double")));
             ASSERT_TRUE(s.peer->send_call(NetPlayer::HELLO, hello("Autre", std::string(64, 'c'))));
             ASSERT_TRUE(s.peer->send_call(NetPlayer::HELLO, hello("Honnete", std::string(64, 'a'))));
             EXPECT_TRUE(s.silent_for(1.5));
         }},
        {"hello_wrong_types",
         [](HostileServer& s) {
             ScriptedClient& peer = s.connect();
             // Taken after the connection is made, so it may run slightly behind the server's own
             // count; the lower bound of 7 seconds instead of 8 leaves room for that.
             const auto opened = std::chrono::steady_clock::now();
             for (const Value& args : refused_arguments(*TalvaneNetCalls::table().find(NetPlayer::HELLO))) {
                 ASSERT_TRUE(peer.send_call(NetPlayer::HELLO, args)) << args.dump();
             }
             // Pending peers are dropped 8 s after they connect: still there
             // well before that, gone some time after.
             EXPECT_TRUE(s.silent_for(4.0));
             bool dropped = false;
             // 1200 pumps of 0.01 add about 12 seconds to the 4 already spent, well past the
             // 8-second limit. The honest client is pumped too, so that its own connection is kept
             // alive during the wait.
             for (int i = 0; i < 1200 && !dropped; ++i) {
                 peer.pump(0.01);
                 s.honest->pump();
                 dropped = peer.disconnected();
             }
             const double after = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
             EXPECT_TRUE(dropped);
             // An earlier drop would mean that the malformed hellos caused it and not the time
             // limit.
             EXPECT_GT(after, 7.0);
             EXPECT_TRUE(peer.numbers().empty()) << "a pending peer got an answer";
         }},
        {"same_identity_twice",
         [](HostileServer& s) {
             ScriptedClient& peer = s.connect();
             // The profile name differs from the honest player's while the secret is the same: it
             // is the secret that makes the identity.
             ASSERT_TRUE(peer.send_call(NetPlayer::HELLO, hello("Imposteur", std::string(64, 'a'))));
             ASSERT_TRUE(peer.wait_received(1, 10.0));
             ASSERT_TRUE(peer.received().front().message);
             EXPECT_EQ(peer.received().front().message->number, NetPlayer::REJECT);
             EXPECT_EQ(peer.received().front().message->args[0],
                       "Personnage déjà connecté, serveur complet ou sauvegarde inaccessible.");
             // A well-formed hello that is turned down gets a reason and then a disconnect,
             // whereas a malformed one gets neither at once.
             EXPECT_TRUE(peer.wait_disconnected(10.0));
         }},
        {"wrong_side",
         [](HostileServer& s) {
             // Before the hello, then once admitted.
             ScriptedClient& pending = s.connect();
             // These are calls that the server sends and a client receives; coming from a client
             // they must be dropped, whatever their arguments.
             for (const auto& [number, args] : every_call(RpcDirection::ServerToClient)) {
                 ASSERT_TRUE(send_on_its_channel(pending, number, args)) << number;
             }
             EXPECT_TRUE(s.silent_for(1.0));
             ASSERT_GT(s.admit("Envers", HOSTILE_SECRET), 0);
             for (const auto& [number, args] : every_call(RpcDirection::ServerToClient)) {
                 ASSERT_TRUE(send_on_its_channel(*s.peer, number, args)) << number;
             }
             // A welcome that would make the peer someone else, a party that
             // would take in the honest player.
             ASSERT_TRUE(s.peer->send_call(2, Value::array({s.honest->id(), Value::array(), Value::object(),
                                                             Value::array(), Value::array()})));
             ASSERT_TRUE(s.peer->send_call(45, Value::array({Value::array({Value::array({s.honest->id(), "x"})})})));
             EXPECT_TRUE(s.silent_for(1.5));
             // The silence check concerns answers; this loop reads what the honest player
             // received, where a forged party would show up as a party state or a notice.
             for (const ScriptedClient::Received& packet : s.honest->client().received()) {
                 if (!packet.message) continue;
                 EXPECT_NE(packet.message->number, NetPlayer::PARTY_STATE);
                 EXPECT_NE(packet.message->number, NetPlayer::COMBAT_NOTICE);
             }
         }},
        {"wrong_types",
         [](HostileServer& s) {
             ASSERT_GT(s.admit("Types", HOSTILE_SECRET), 0);
             const RpcTable& table = TalvaneNetCalls::table();
             std::size_t sent = 0;
             for (const auto& [number, valid] : every_call(RpcDirection::ClientToServer)) {
                 for (const Value& args : refused_arguments(*table.find(number))) {
                     ASSERT_TRUE(send_on_its_channel(*s.peer, number, args)) << number << " " << args.dump();
                     // A short pump after 64 messages lets the transport send and the server read
                     // as the run goes on, instead of queueing hundreds of messages at once.
                     if (++sent % 64 == 0) s.pump(0.05);
                 }
             }
             // Guards against an empty run: if the table or the wrong values yielded next to
             // nothing, the silence below would prove nothing.
             EXPECT_GT(sent, 300u);
             EXPECT_TRUE(s.silent_for(2.0));
         }},
        {"huge_payloads",
         [](HostileServer& s) {
             ASSERT_GT(s.admit("Lourd", HOSTILE_SECRET), 0);
             // Under the transport's limit, refused by the reader: silent.
             std::string deep(20, '\x91');
             deep = "\x92\x1d" + deep + "\xc0";
             ASSERT_TRUE(s.peer->send_raw(deep));
             // The length is passed because the bytes include zeros; built from the pointer alone,
             // the string would stop at the first of them.
             ASSERT_TRUE(s.peer->send_raw(std::string("\x92\x1d\xdf\xff\xff\xff\xff\x00\x00\x00", 10)));
             ASSERT_TRUE(s.peer->send_call(29, Value::array({std::string(4097, 'a')})));
             Value cells = Value::array();
             for (int i = 0; i < 4097; ++i) cells.push_back(0);
             ASSERT_TRUE(s.peer->send_call(33, Value::array({s.honest->next_id(), "place", 0, cells, "mur", 0})));
             EXPECT_TRUE(s.silent_for(1.5));
             // Over it: ENet refuses these unacknowledged and the peer is lost
             // by time-out; the server, the honest player and the files stay.
             Value entries = Value::array();
             // The cells are distinct, 64 to a row: entry 130 is (2, 2). The list is therefore
             // large without repeating itself.
             for (int i = 0; i < 10'000; ++i) entries.push_back(Value::array({i % 64, i / 64}));
             // The results of these sends are not checked, since the connection may be lost
             // between one and the next.
             s.peer->send_call(33, Value::array({1, "place", 0, entries, "mur", 0}));
             s.peer->send_call(29, Value::array({std::string(1 << 20, 'a')}));
             s.peer->send_raw(std::string(64 << 10, '\x00'), 1, false);
             s.peer->send_raw(std::string(100'000, '\x91'));
             // No silence is asserted here. The checks that follow each case decide: the honest
             // player still served, the accounts unchanged and a normal stop.
             s.pump(1.0);
         }},
        {"unknown_calls",
         [](HostileServer& s) {
             // The same messages are sent by a peer that has not said hello and by an admitted
             // one, since the server may treat the two states differently.
             for (const bool admitted : {false, true}) {
                 SCOPED_TRACE(admitted ? "admitted" : "pending");
                 if (admitted) {
                     ASSERT_GT(s.admit("Inconnu", HOSTILE_SECRET), 0);
                 } else {
                     s.connect();
                 }
                 // 0 and 49 lie just outside the numbers `every_call` walks. The last two would
                 // wrap if cut to 16 bits: -1 to 65535 and 65536 to 0.
                 for (const int64_t number : {int64_t{0}, int64_t{49}, int64_t{255}, int64_t{65535}, int64_t{-1},
                                              int64_t{65536}}) {
                     ASSERT_TRUE(s.peer->send_call(number, Value::array({1})));
                 }
                 std::string text_number;
                 // Written as raw bytes because `send_call` takes a number: here the call is named
                 // by text, and below the message is an object instead of a list.
                 Value::to_msgpack(Value::array({"_hello", 52, "x", HOSTILE_SECRET}),
                                   nlohmann::detail::output_adapter<char>(text_number));
                 ASSERT_TRUE(s.peer->send_raw(text_number));
                 std::string not_array;
                 Value::to_msgpack(Value::object({{"call", 5}}), nlohmann::detail::output_adapter<char>(not_array));
                 ASSERT_TRUE(s.peer->send_raw(not_array));
                 ASSERT_TRUE(s.peer->send_raw(std::string("\x05", 1)));
                 ASSERT_TRUE(s.peer->send_raw(std::string("\x90", 1)));
                 // A packet without a single byte must be dropped like the rest.
                 ASSERT_TRUE(s.peer->send_raw(std::string()));
                 EXPECT_TRUE(s.silent_for(1.0));
             }
         }},
        {"replayed_ids",
         [](HostileServer& s) {
             ASSERT_GT(s.admit("Rejoue", HOSTILE_SECRET), 0);
             // Encoded once, so the fifty packets are identical down to the byte and carry the
             // same id, 7.
             const std::string bytes = ScriptedClient::encode_unchecked(5, Value::array({7, -1}));
             // Paced under the action limit of 12 a second, so each is judged.
             for (int i = 0; i < 50; ++i) {
                 ASSERT_TRUE(s.peer->send_raw(bytes));
                 // One message per 0.1 seconds is about 10 a second. Sent faster, some would be
                 // dropped by the rate limit and the count of 50 would not hold.
                 s.pump(0.1);
             }
             s.pump(1.0);
             int receipts = 0;
             for (const ScriptedClient::Received& packet : s.peer->received()) {
                 if (!packet.message || packet.message->number != NetPlayer::RECEIPT) continue;
                 ++receipts;
                 EXPECT_EQ(packet.message->args[0], 7);
                 EXPECT_EQ(packet.message->args[1], "Cible inconnue.");
             }
             // Repeating the latest id is not silence: the same receipt comes back for each copy,
             // unlike the lower ids tried next.
             EXPECT_EQ(receipts, 50);
             // Marks the fifty receipts as dealt with; the wait and the loop further down count
             // from here.
             s.peer_seen = s.peer->received().size();
             // Below the window, then the window's edge: +1000 taken, +1001 not.
             for (const int64_t id : {int64_t{6}, int64_t{1}, int64_t{0}, int64_t{-5}}) {
                 ASSERT_TRUE(s.peer->send_call(5, Value::array({id, -1})));
             }
             EXPECT_TRUE(s.silent_for(1.0));
             // The refused id has to go first. Had 1007 been taken before it, the window would
             // have moved and 1008 would be just the next id.
             ASSERT_TRUE(s.peer->send_call(5, Value::array({7 + 1001, -1})));
             EXPECT_TRUE(s.silent_for(1.0));
             ASSERT_TRUE(s.peer->send_call(5, Value::array({7 + 1000, -1})));
             ASSERT_TRUE(s.peer->wait_received(s.peer_seen + 1, 10.0));
             // Leaves time for a second receipt to arrive, so that the count of 1 below can catch
             // a duplicate.
             s.pump(0.3);
             int edge = 0;
             for (std::size_t i = s.peer_seen; i < s.peer->received().size(); ++i) {
                 const auto& m = s.peer->received()[i].message;
                 if (m && m->number == NetPlayer::RECEIPT) {
                     EXPECT_EQ(m->args[0], 1007);
                     ++edge;
                 }
             }
             EXPECT_EQ(edge, 1);
             s.peer_seen = s.peer->received().size();
             // Dodges and attacks answer nothing, whatever their sequence.
             for (const int64_t sequence : {int64_t{5}, int64_t{5}, int64_t{3}, int64_t{5 + 1'000'001}}) {
                 // The sequences are a first use, a repeat, a lower one and a jump to 1000006, for
                 // both the dodge and the attack.
                 ASSERT_TRUE(s.peer->send_call(12, Value::array({sequence, Value::array({1.0, 0.0})})));
                 ASSERT_TRUE(s.peer->send_call(39, Value::array({sequence, Value::array({1.0, 0.0})})));
             }
             EXPECT_TRUE(s.silent_for(1.0));
         }},
        {"out_of_order",
         [](HostileServer& s) {
             const int64_t id = s.admit("Desordre", HOSTILE_SECRET);
             ASSERT_GT(id, 0);
             // Pumps first so that a recent snapshot is in, then reads the packets from the newest
             // back and returns this player's position. Empty when no snapshot held the player.
             auto position = [&]() -> std::optional<Value> {
                 s.pump(0.3);
                 for (auto it = s.peer->received().rbegin(); it != s.peer->received().rend(); ++it) {
                     if (!it->message || it->message->number != NetPlayer::PLAYERS) continue;
                     for (const Value& row : it->message->args[1]) {
                         if (row[0] == id) return row[1];
                     }
                 }
                 return std::nullopt;
             };
             // Movement goes unreliably on channel 1, so a single lost packet is normal; the loops
             // below send several and do not depend on any one of them.
             auto walk = [&](int64_t sequence, double x) {
                 s.peer->send_call(4, Value::array({sequence, Value::array({x, 0.0}), false}), 1, false);
             };
             // A zero direction sets the latest sequence to 100 while the player stands still,
             // which gives the later comparisons a fixed starting point.
             walk(100, 0.0);
             const auto start = position();
             ASSERT_TRUE(start);
             // Older, repeated and far-jumping sequences move nobody.
             for (int64_t sequence = 99; sequence > 80; --sequence) {
                 walk(sequence, 1.0);
                 s.pump(0.02);
             }
             for (int i = 0; i < 10; ++i) {
                 walk(100, 1.0);
                 // 100 + 1000001 is 1000101, too far ahead of the latest sequence to be believed.
                 walk(100 + 1'000'001, 1.0);
                 s.pump(0.02);
             }
             // Exact equality is fair here: a player who has not moved is reported at the same
             // coordinates.
             EXPECT_EQ(position(), start);
             // The next sequence does: the checks above were not vacuous.
             for (int64_t sequence = 101; sequence < 110; ++sequence) {
                 walk(sequence, 1.0);
                 s.pump(0.05);
             }
             EXPECT_NE(position(), start);
             // Stops the walk. The sequence jumps from 109 to 111, since it has to be higher but
             // not consecutive.
             walk(111, 0.0);
             // Ten dodges with falling sequences, 20 down to 11, which get no answer either.
             for (int64_t sequence = 20; sequence > 10; --sequence) {
                 ASSERT_TRUE(s.peer->send_call(12, Value::array({sequence, Value::array({0.0, 1.0})})));
             }
             s.peer_seen = s.peer->received().size();
             EXPECT_TRUE(s.silent_for(1.0));
             // A chest transfer answered, then pushed out of the answer cache by
             // 40 later requests: replayed, it is below the id window and gets
             // nothing, neither a second transfer nor its receipt.
             const Value storage = Value::array({1, 0, 0, Value::array({0, 0}), "deposit", "wood", 1, 0});
             ASSERT_TRUE(s.peer->send_call(37, storage));
             ASSERT_TRUE(s.peer->wait_received(s.peer_seen + 1, 10.0));
             s.pump(0.2);
             int storage_receipts = 0;
             for (const auto& packet : s.peer->received()) {
                 // Adds 1 for a storage receipt and 0 for anything else; a packet without a
                 // decoded message stops at the first test.
                 storage_receipts += packet.message && packet.message->number == NetPlayer::STORAGE_RECEIPT;
             }
             EXPECT_EQ(storage_receipts, 1);
             for (int64_t id = 2; id <= 41; ++id) {
                 ASSERT_TRUE(s.peer->send_call(5, Value::array({id, -1})));
                 s.pump(0.1);
             }
             s.pump(0.5);
             // The receipts of the forty requests are set aside here, so the silence check is
             // about the replay.
             s.peer_seen = s.peer->received().size();
             ASSERT_TRUE(s.peer->send_call(37, storage));
             EXPECT_TRUE(s.silent_for(1.0));
         }},
        {"path_like_names",
         [](HostileServer& s) {
             const std::vector<std::string> profiles = {"../../x", "..\\..\\x", "/x/y", "a/b", "NUL", "."};
             for (std::size_t i = 0; i < profiles.size(); ++i) {
                 SCOPED_TRACE(profiles[i]);
                 // The profiles get secrets of 'c' to 'h', so they are six separate identities and
                 // none collides with the honest player's or the usual hostile one.
                 std::string secret(64, static_cast<char>('c' + i));
                 s.connect();
                 ASSERT_TRUE(s.peer->send_call(NetPlayer::HELLO, hello(profiles[i], secret, "../../../x")));
                 // Any answer will do, welcome or reject. What matters is the state of the save
                 // folder, which is checked after the case.
                 ASSERT_TRUE(s.peer->wait_received(1, 10.0));
                 s.peer->disconnect();
             }
             // A secret of 64 characters holding "/" is no valid secret.
             s.connect();
             // "../" and 61 letters make exactly 64 characters, so the length is right and the
             // content must be what gets it refused.
             ASSERT_TRUE(s.peer->send_call(NetPlayer::HELLO, hello("Slash", "../" + std::string(61, 'a'))));
             ASSERT_TRUE(s.peer->wait_received(1, 10.0));
             // The types are correct, so this hello passes the schema and is refused with a reject
             // instead of being dropped in silence.
             EXPECT_EQ(s.peer->numbers().front(), NetPlayer::REJECT);
         }},
        {"invalid_utf8",
         [](HostileServer& s) {
             ScriptedClient& pending = s.connect();
             // The bad bytes go into the profile, then the look, then the secret, with the other
             // fields valid. The secret is 3 + 61 = 64 bytes long, so its length is not what is
             // wrong.
             ASSERT_TRUE(pending.send_call(NetPlayer::HELLO, hello(bad_utf8("Ana"))));
             ASSERT_TRUE(pending.send_call(NetPlayer::HELLO, hello("Ana", HOSTILE_SECRET, bad_utf8("court"))));
             ASSERT_TRUE(pending.send_call(NetPlayer::HELLO, hello("Ana", bad_utf8("") + std::string(61, 'b'))));
             // Silence, not a reject: text that is not valid UTF-8 is dropped before the hello is
             // considered.
             EXPECT_TRUE(s.silent_for(1.0));
             ASSERT_GT(s.admit("Octets", HOSTILE_SECRET), 0);
             const int64_t id = s.honest->next_id();
             // Seven calls with the bad text in different argument positions: the server must drop
             // them without a receipt, although they come from an admitted peer.
             const std::vector<std::pair<int64_t, Value>> calls = {
                 {29, Value::array({bad_utf8("bonjour")})},
                 {13, Value::array({id, bad_utf8("pain")})},
                 {16, Value::array({id, s.honest->id(), bad_utf8("bois"), 1})},
                 {28, Value::array({id, "sell", bad_utf8("bois"), 1})},
                 {5, Value::array({id, 0, bad_utf8("planche"), 1})},
                 {42, Value::array({id, bad_utf8("guerrier")})},
                 {43, Value::array({id, bad_utf8("t")})},
             };
             for (const auto& [number, args] : calls) ASSERT_TRUE(s.peer->send_call(number, args));
             EXPECT_TRUE(s.silent_for(1.5));
         }},
    };
    return rows;
}

class HostileClient : public ::testing::TestWithParam<Case> {};

TEST_P(HostileClient, LeavesTheServerTheHonestPlayerAndTheFilesAsTheyWere) {
    HostileServer server;
    ASSERT_TRUE(server.ready) << server.process->output();
    // Checked before the case as well, so that a later failure can be put down to what the case
    // sent.
    ASSERT_TRUE(server.honest_still_served());
    // A failed ASSERT inside a case leaves the case alone, not this test, so the checks below
    // still run.
    GetParam().run(server);
    EXPECT_TRUE(server.honest_still_served());
    EXPECT_TRUE(server.accounts_unchanged());
    // Comes last because it ends the server, which the honest player's check still needs.
    EXPECT_TRUE(server.stops_cleanly());
}

// The cases are named through `NetCaseName`, which gives CTest separate tests to run, each with a
// server of its own.
INSTANTIATE_TEST_SUITE_P(Cases, HostileClient, ::testing::ValuesIn(cases()), NetCaseName());

}  // namespace
