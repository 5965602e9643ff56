// The seeds of the network decoder's fuzz target (fuzz/net_decoder.cpp): one
// valid packet per call, received as its side receives it, and the hostile
// shapes the reader must refuse. Every seed it makes is checked here, and
// TALVANE_WRITE_CORPUS=1 writes them into the corpus again after the calls
// or the records change; a committed seed only has to exist, since an older
// one is still a fine starting point for the fuzzer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>

#include "commerce/board_state.h"
#include "engine/core/files.h"
#include "engine/net/rpc_dispatcher.h"
#include "housing/talvane_plot.h"
#include "multiplayer/session_mode.h"
#include "multiplayer/talvane_net_calls.h"
#include "professions/prototype_progress.h"
#include "world/crypt_state.h"
#include "world/wild_state.h"

namespace {

const std::string CORPUS = std::string(TALVANE_SOURCE_DIR) + "/fuzz/corpus/net_decoder";

// The fuzz target's first byte: mode (server, connecting, client), then
// sender (1 or 2), then channel.
uint8_t how(SessionMode mode, int sender, int channel) {
    // The three parts pack as mixed digits, so sender must be 1 or 2 and channel 0 to 2 for the
    // test below to unpack them again. A client hearing sender 1 on channel 2 gives 2 + 0 + 12 =
    // 14.
    const int m = mode == SessionMode::SERVER ? 0 : mode == SessionMode::CONNECTING ? 1 : 2;
    return static_cast<uint8_t>(m + 3 * (sender - 1) + 6 * channel);
}

// The argument's type picks the branch, and its name then picks a shape for the calls that need
// one. The records come from default objects' own to_data(), so seeds follow the records when
// those change.
Value value_for(const ArgSpec& spec, const std::string& call) {
    switch (spec.type) {
        case ArgType::Int: return 3;
        case ArgType::Real: return 0.25;
        case ArgType::Bool: return true;
        case ArgType::Text: return call == "_hello" && spec.name == "secret" ? std::string(64, 'a') : "bois";
        case ArgType::Vec2: return Value::array({1.0, -0.5});
        case ArgType::Cell: return Value::array({4, 7});
        case ArgType::Array:
            if (spec.name == "players" || spec.name == "states") {
                // Twelve fields, the full length of a player row: the same order as the rows in
                // replication_rows_test.cpp, ending with down and boating.
                return Value::array({Value::array({2, Value::array({10.0, 20.0}), Value::array({0.0, 0.0}),
                                                   Value::array({1.0, 0.0}), "Ana", 0, 3, 100, false, "court_brun",
                                                   false, false})});
            }
            if (spec.name == "plots") return Value::array({TalvanePlot().to_data()});
            if (spec.name == "list") return Value::array({Value::array({2, "Ana"})});
            return Value::array({Value::array({0, true, 0.0})});
        case ArgType::Dictionary:
            // This must stay ahead of the plain "state" case below, which would otherwise give
            // _wild_state a progress record.
            if (spec.name == "state" && call == "_wild_state") return WildState().to_data();
            if (spec.name == "board") return BoardState().to_data();
            if (spec.name == "crypt") return CryptState().to_data();
            if (spec.name == "data") return TalvanePlot().to_data();
            if (spec.name == "state") return PrototypeProgress().to_data();
            return Value::object();
    }
    return nullptr;
}

// The keys are file names. Two-digit numbers keep the call seeds in table order and ahead of the
// named hostile ones.
std::map<std::string, std::string> seeds() {
    std::map<std::string, std::string> out;
    const RpcTable& table = TalvaneNetCalls::table();
    for (int64_t number = 1; number <= 48; ++number) {
        const RpcEntry* entry = table.find(number);
        // A gap in the table is passed over here, but it leaves the map short and the size check
        // in the test then fails.
        if (entry == nullptr) continue;
        Value args = Value::array();
        for (const ArgSpec& spec : entry->schema.args()) args.push_back(value_for(spec, entry->name));
        const bool up = entry->direction == RpcDirection::ClientToServer;
        const bool handshake = entry->name == "_welcome" || entry->name == "_reject";
        // The mode is that of the receiving side. _welcome and _reject are the answers a client
        // hears while still connecting, so the other client modes would not suit them.
        const SessionMode mode = up ? SessionMode::SERVER : handshake ? SessionMode::CONNECTING : SessionMode::CLIENT;
        // The leading digits are more than a label: the test tells call seeds from hostile ones by
        // them. Calls going up come from sender 2, those coming down from sender 1.
        out[fmt::format("{:02d}{}.bin", number, entry->name)] =
            std::string(1, static_cast<char>(how(mode, up ? 2 : 1, entry->channel))) +
            WireCodec::encode(number, args);
    }
    // The hostile seeds share this first byte, 0 + 3 + 0 = 3, so all of them are read by the
    // server's dispatcher.
    const char server = static_cast<char>(how(SessionMode::SERVER, 2, 0));
    out["deep_nesting.bin"] = std::string(1, server) + "\x92\x1d" + std::string(40, '\x91') + "\xc0";
    // The explicit length keeps the zero bytes at the end; without it the literal would stop at
    // the first of them.
    out["huge_map_header.bin"] = std::string(1, server) + std::string("\x92\x1d\xdf\xff\xff\xff\xff\x00\x00\x00", 10);
    out["bad_utf8.bin"] = std::string(1, server) + "\x92\x1d\xa3\xc3\x28\xff";
    out["unsigned_2_63.bin"] = std::string(1, server) + "\x93\x05\xcf\x80\x00\x00\x00\x00\x00\x00\x00\xff";
    return out;
}

TEST(NetDecoderCorpus, EachCallHasASeedItsSideAcceptsAndTheCorpusHoldsThem) {
    const auto made = seeds();
    // This must be an ASSERT: 48 call seeds mean that every number from 1 to 48 has an entry,
    // which the loop below dereferences without a check.
    ASSERT_EQ(made.size(), 48u + 4u);
    RpcDispatcher server(TalvaneNetCalls::table(), NetRole::Server, TalvaneNetCalls::limits());
    RpcDispatcher client(TalvaneNetCalls::table(), NetRole::Client, TalvaneNetCalls::limits());
    int handled = 0;
    for (int64_t number = 1; number <= 48; ++number) {
        const RpcEntry* entry = TalvaneNetCalls::table().find(number);
        server.on(entry->name, [&](int, const Value&) { ++handled; });
        client.on(entry->name, [&](int, const Value&) { ++handled; });
    }
    for (const auto& [name, bytes] : made) {
        SCOPED_TRACE(name);
        const uint8_t first = static_cast<uint8_t>(bytes[0]);
        const int mode_index = first % 3;
        // The packed index is not the enum's own value, so it is translated back before the cast
        // in set_mode.
        const SessionMode mode = mode_index == 0   ? SessionMode::SERVER
                                 : mode_index == 1 ? SessionMode::CONNECTING
                                                   : SessionMode::CLIENT;
        // Connecting and client seeds share one dispatcher, which is why the mode is set again for
        // each seed.
        RpcDispatcher& d = mode == SessionMode::SERVER ? server : client;
        d.set_mode(static_cast<int>(mode));
        const int channel = (first / 6) % 3;
        // Undoes how(): byte 14 gives mode 14 % 3 = 2, sender 1 + 4 % 2 = 1 and channel 2. The
        // byte itself is cut off, since it belongs to the fuzz target and not to the packet.
        const RpcDrop drop = d.receive(RpcArrival{1 + (first / 3) % 2, channel, channel == 0}, bytes.substr(1));
        // The call seeds reach their handler; the hostile ones are refused by the reader.
        EXPECT_EQ(drop, std::isdigit(static_cast<unsigned char>(name[0])) ? RpcDrop::None : RpcDrop::Undecodable);
    }
    // One handler run for each call seed, and none added by a hostile one.
    EXPECT_EQ(handled, 48);

    // Writing comes before the existence check, so a run that writes the files also finds them.
    if (const char* write = std::getenv("TALVANE_WRITE_CORPUS"); write != nullptr && std::string(write) == "1") {
        std::filesystem::create_directories(CORPUS);
        for (const auto& [name, bytes] : made) ASSERT_EQ(files::write_atomic(CORPUS + "/" + name, bytes), 0) << name;
    }
    // Only names are compared. Renaming or renumbering a call changes its file name, and so asks
    // for a new seed.
    for (const auto& [name, bytes] : made) {
        EXPECT_TRUE(files::exists(CORPUS + "/" + name)) << name << ": run with TALVANE_WRITE_CORPUS=1 to write it";
    }
}

}  // namespace
