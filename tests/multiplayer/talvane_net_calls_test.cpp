/*
 * Pins the network call table against a second copy written out by hand, then checks how its calls
 * behave on the wire. CALLS drives both the comparison with the table and a round trip of sample
 * arguments through WireCodec and the schema of each entry. Further tests hand encoded packets to
 * an RpcDispatcher to see which mode, side and channel let a handler run, and measure a large
 * welcome against the decoding limits. A call that is added or reshaped in the table has to be
 * changed in CALLS as well, or the first test fails.
 */
#include "multiplayer/talvane_net_calls.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/net/rpc_dispatcher.h"
#include "multiplayer/session_mode.h"
#include "professions/prototype_progress.h"
#include "save/save_test_records.h"

namespace {

// A call's arguments in one word: I int, R real, B bool, T text, V vector,
// C cell, A array, D dictionary; lower case for an optional argument.
struct Signature {
    // The key for looking the entry up, and the number the packet is encoded with.
    int64_t number;
    const char* name;
    // Read left to right: "IIti" is two required integers, then an optional text and an optional
    // integer.
    const char* args;
    char side;  // 'c' client to server, 's' server to client, 'l' also local
    // Channel 0 is expected to be reliable and any other unreliable, so delivery needs no column
    // of its own.
    int channel;
};

// The numbers run from 1 to 48 without a repeat. Equal sizes and a hit for each row therefore
// leave no room for a table entry that is not listed here.
constexpr Signature CALLS[] = {
    {1, "_hello", "ITTt", 'c', 0},          {2, "_welcome", "IADAAadddd", 's', 0},
    {3, "_reject", "T", 's', 0},             {4, "_input_command", "IVB", 'c', 1},
    {5, "_action_command", "IIti", 'c', 0},  {6, "_discover_command", "I", 'c', 0},
    {7, "_receipt", "ITD", 's', 0},          {8, "_resource_state", "A", 's', 0},
    {9, "_players", "IAar", 's', 2},         {10, "_action_effect", "IVT", 's', 0},
    {11, "_progress_push", "D", 's', 0},     {12, "_dodge_command", "IV", 'c', 0},
    {13, "_use_command", "IT", 'c', 0},      {14, "_table_command", "IIICTIt", 'c', 0},
    {15, "_rune_command", "II", 'c', 0},     {16, "_gift_command", "IITI", 'c', 0},
    {17, "_crypt_command", "IT", 'c', 0},    {18, "_crypt_state", "D", 's', 0},
    {19, "_breach_state", "D", 's', 0},      {20, "_board_command", "I", 'c', 0},
    {21, "_board_state", "D", 's', 0},       {22, "_farm_command", "IT", 'c', 0},
    {23, "_wild_state", "D", 's', 0},        {24, "_travel_command", "II", 'c', 0},
    {25, "_deliver_command", "IT", 'c', 0},  {26, "_fish_command", "ITT", 'c', 0},
    {27, "_garden_command", "IICt", 'c', 0}, {28, "_trade_command", "ITTI", 'c', 0},
    {29, "_chat_command", "T", 'c', 0},      {30, "_report_command", "I", 'c', 0},
    {31, "_chat_message", "ITT", 's', 0},    {32, "_build_command", "ITICTIIi", 'c', 0},
    {33, "_build_batch_command", "ITIATIi", 'c', 0}, {34, "_plot_state", "D", 's', 0},
    {35, "_climb_command", "IICIii", 'c', 0},        {36, "_home_command", "ITIICI", 'c', 0},
    {37, "_storage_command", "IIICTTII", 'c', 0},    {38, "_storage_receipt", "ITD", 's', 0},
    {39, "_attack_command", "IV", 'c', 0},   {40, "_skill_command", "IIV", 'c', 0},
    {41, "_skill_effect", "ITV", 's', 0},    {42, "_class_command", "IT", 'c', 0},
    {43, "_talent_command", "IT", 'c', 0},   {44, "_party_command", "ITI", 'c', 0},
    {45, "_party_state", "A", 'l', 0},       {46, "_party_invite", "IT", 'l', 0},
    {47, "_revive_command", "II", 'c', 0},   {48, "_combat_notice", "T", 'l', 0},
};

// Gives the upper-case letter; the caller lowers it for an optional argument.
char letter(ArgType type) {
    switch (type) {
        case ArgType::Int: return 'I';
        case ArgType::Real: return 'R';
        case ArgType::Bool: return 'B';
        case ArgType::Text: return 'T';
        case ArgType::Vec2: return 'V';
        case ArgType::Cell: return 'C';
        case ArgType::Array: return 'A';
        case ArgType::Dictionary: return 'D';
    }
    // Reached only by a type without a case above. No row of CALLS contains '?', so such a type
    // fails the comparison.
    return '?';
}

// A value of each type that is not any default.
Value sample(ArgType type) {
    switch (type) {
        case ArgType::Int: return 7;
        case ArgType::Real: return 0.5;
        case ArgType::Bool: return true;
        // A letter outside ASCII, so that text damaged on the way through the codec shows in the
        // comparison.
        case ArgType::Text: return "é";
        case ArgType::Vec2: return Value::array({1.5, -2.0});
        // The negative half checks that a cell keeps its sign on the wire.
        case ArgType::Cell: return Value::array({3, -4});
        case ArgType::Array: return Value::array({Value::array({1, "x"})});
        case ArgType::Dictionary: return Value{{"k", 1}};
    }
    return {};
}

TEST(TalvaneNetCalls, TheFortyEightCallsKeepTheirNumbersShapesAndChannels) {
    const RpcTable& table = TalvaneNetCalls::table();
    EXPECT_EQ(table.size(), std::size(CALLS));
    for (const Signature& call : CALLS) {
        SCOPED_TRACE(call.name);
        const RpcEntry* entry = table.find(call.number);
        // The entry is dereferenced below, so a missing number ends the whole test here and the
        // later rows are not looked at.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, call.name);
        std::string args;
        for (const ArgSpec& spec : entry->schema.args()) {
            const char c = letter(spec.type);
            // A spec with a fallback is an optional argument. The last text of _hello has one, so
            // its letters come out as "ITTt".
            args += spec.fallback ? static_cast<char>(std::tolower(c)) : c;
        }
        EXPECT_EQ(args, std::string(call.args));
        // Whatever is neither of the two one-way directions counts as 'l'.
        const char side = entry->direction == RpcDirection::ClientToServer   ? 'c'
                          : entry->direction == RpcDirection::ServerToClient ? 's'
                                                                             : 'l';
        EXPECT_EQ(side, call.side);
        EXPECT_EQ(entry->channel, call.channel);
        // Only _input_command on channel 1 and _players on channel 2 are expected to be
        // unreliable.
        EXPECT_EQ(entry->delivery, call.channel == 0 ? RpcDelivery::Reliable : RpcDelivery::Unreliable);
    }
}

TEST(TalvaneNetCalls, EverySignatureRoundTripsWholeAndWithItsDefaults) {
    for (const Signature& call : CALLS) {
        SCOPED_TRACE(call.name);
        const RpcEntry& entry = *TalvaneNetCalls::table().find(call.number);
        // For _hello, full is [7, "é", "é", "é"], required stops after the third value, and
        // with_defaults is required plus the fallback of the fourth. Building required by skipping
        // works because optional arguments come last in each signature; one in the middle would
        // shift the values after it.
        Value full = Value::array();
        Value required = Value::array();
        Value with_defaults = Value::array();
        for (const ArgSpec& spec : entry.schema.args()) {
            full.push_back(sample(spec.type));
            if (!spec.fallback) required.push_back(sample(spec.type));
            with_defaults.push_back(spec.fallback ? *spec.fallback : sample(spec.type));
        }
        // The second pair sends the short list and expects the filled-in one. For a call without
        // optional arguments both pairs are the same.
        for (const auto& [sent, expected] : {std::pair{full, full}, std::pair{required, with_defaults}}) {
            const auto message = WireCodec::decode(WireCodec::encode(call.number, sent), TalvaneNetCalls::limits());
            ASSERT_TRUE(message);
            EXPECT_EQ(message->number, call.number);
            const auto checked = entry.schema.check(message->args);
            ASSERT_TRUE(checked);
            EXPECT_EQ(*checked, expected);
        }
    }
    // The defaults the game relies on, by value.
    const ArgSchema& climb = TalvaneNetCalls::table().find("_climb_command")->schema;
    // Four of the six arguments are given, so back() is the last one that check filled in.
    EXPECT_EQ(climb.check(Value::array({1, 2, Value::array({0, 0}), 1}))->back(), -1);
    const ArgSchema& players = TalvaneNetCalls::table().find("_players")->schema;
    // Both optional arguments are left out here: the array becomes empty and the real becomes
    // -1.0.
    EXPECT_EQ(players.check(Value::array({1, Value::array()})), Value::array({1, Value::array(), Value::array(), -1.0}));
}

TEST(TalvaneNetCalls, CallsActOnlyInTheirModesAndFromTheirSide) {
    // Delivers one packet to a fresh dispatcher, so no mode or handler carries over from one case
    // to the next. It also checks that the handler ran once when nothing was dropped and not at
    // all otherwise, then returns the drop reason for the caller to compare.
    const auto at = [](NetRole role, SessionMode mode, RpcArrival from, int64_t number, Value args) {
        RpcDispatcher dispatcher(TalvaneNetCalls::table(), role, TalvaneNetCalls::limits());
        dispatcher.set_mode(static_cast<int>(mode));
        int handled = 0;
        const std::string name = TalvaneNetCalls::table().find(number)->name;
        dispatcher.on(name, [&](int, const Value&) { ++handled; });
        const RpcDrop drop = dispatcher.receive(from, WireCodec::encode(number, args));
        EXPECT_EQ(handled, drop == RpcDrop::None ? 1 : 0);
        return drop;
    };
    // Sender, channel and whether the packet came reliably. Sender 1 plays the server and 2 a
    // client.
    const RpcArrival server{1, 0, true}, peer{2, 0, true};
    const Value hello = Value::array({52, "Ana", std::string(64, 'a')});
    // Just the five required arguments; the five optional ones are left to their defaults.
    const Value welcome = Value::array({2, Value::array(), Value::object(), Value::array(), Value::array()});
    EXPECT_EQ(at(NetRole::Server, SessionMode::SERVER, peer, 1, hello), RpcDrop::None);
    EXPECT_EQ(at(NetRole::Client, SessionMode::CONNECTING, server, 2, welcome), RpcDrop::None);
    // The same packet that was accepted while connecting is dropped once the client is admitted.
    EXPECT_EQ(at(NetRole::Client, SessionMode::CLIENT, server, 2, welcome), RpcDrop::WrongMode);
    EXPECT_EQ(at(NetRole::Client, SessionMode::CLIENT, server, 3, Value::array({"non"})), RpcDrop::WrongMode);
    EXPECT_EQ(at(NetRole::Client, SessionMode::CONNECTING, server, 3, Value::array({"non"})), RpcDrop::None);
    // The also-local calls reach a listen server only by the host's direct call.
    EXPECT_EQ(at(NetRole::Server, SessionMode::SERVER, peer, 48, Value::array({"x"})), RpcDrop::WrongSide);
    EXPECT_EQ(at(NetRole::Client, SessionMode::CLIENT, server, 48, Value::array({"x"})), RpcDrop::None);
    // Snapshots only on their own unreliable channel.
    const Value snapshot = Value::array({1, Value::array()});
    EXPECT_EQ(at(NetRole::Client, SessionMode::CLIENT, RpcArrival{1, 2, false}, 9, snapshot), RpcDrop::None);
    // The same snapshot as above; only the arrival differs.
    EXPECT_EQ(at(NetRole::Client, SessionMode::CLIENT, RpcArrival{1, 0, true}, 9, snapshot), RpcDrop::WrongChannel);
}

// Counts nested arrays and dictionaries: a plain value is 0, an empty array 1, and [[1]] is 2.
int depth(const Value& value) {
    int deepest = 0;
    if (value.is_structured()) {
        for (const Value& child : value) deepest = std::max(deepest, depth(child));
        return deepest + 1;
    }
    return 0;
}

TEST(TalvaneNetCalls, AWelcomeWithSixteenBuiltPlotsFitsTheLimitsWithItsMargin) {
    const PrototypeProgress record = save_test::built_record();
    Value plots = Value::array();
    // Each slot gets a copy of the same built plot, so the packet carries the full building data
    // once per slot.
    for (int slot = 0; slot < TalvanePlot::SLOT_COUNT; ++slot) {
        TalvanePlot plot = record.plot;
        plot.slot = slot;
        // The deepest a plot goes: an older house's upper wall with its refund.
        plot.higher_levels[0].edges.set("3,4:0", LegacyEdge{"wall", false, ItemCounts{{"planks", 2}}});
        plots.push_back(plot.to_data());
    }
    Value rows = Value::array();
    // Sixteen player rows with ids 2 to 17, twelve values each, share the packet with the plots.
    for (int i = 0; i < 16; ++i) {
        rows.push_back(Value::array({i + 2, Value::array({1.0, 2.0}), Value::array({0, 0}), Value::array({0, 1}),
                                     "Ana", 0, -1, 100, false, "court_brun", false, false}));
    }
    // All ten arguments are given, the optional ones included, with the full record used a second
    // time among them.
    const Value welcome = Value::array({2, Value::array({Value::array({0, 1, 0.5})}), record.to_data(), rows, plots,
                                        Value::array(), Value::object(), record.to_data(), Value::object(),
                                        Value::object()});
    const std::string packet = WireCodec::encode(2, welcome);
    ASSERT_FALSE(packet.empty());
    // The argument list is the packet's own array, which counts 1.
    EXPECT_EQ(depth(welcome), TalvaneNetCalls::WELCOME_DEPTH);
    // Two levels are left above this welcome. Data that nests one level deeper fails the depth
    // check above while real packets would still decode.
    EXPECT_EQ(TalvaneNetCalls::limits().depth, depth(welcome) + 2);
    EXPECT_TRUE(WireCodec::decode(packet, TalvaneNetCalls::limits()));
}

}  // namespace
