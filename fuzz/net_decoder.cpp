// Every packet a peer sends goes through the call dispatcher before any
// handler sees it. The first byte picks how the packet is received: the
// session's mode (server, connecting, client) and the sender (the server's
// id 1 or a client's 2); the rest is the packet. The handlers here hand what
// they are given to the pure readers the real handlers use: the snapshot
// rows, the four world states, a progress record and a plot. The dispatcher
// promises that a handler only ever sees arguments its schema accepts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "commerce/board_state.h"
#include "engine/net/rpc_dispatcher.h"
#include "fuzz_support.h"
#include "housing/talvane_plot.h"
#include "multiplayer/replication_rows.h"
#include "multiplayer/session_mode.h"
#include "multiplayer/talvane_net_calls.h"
#include "professions/prototype_progress.h"
#include "world/breach_state.h"
#include "world/crypt_state.h"
#include "world/wild_state.h"

namespace {

void read_dictionary(const Value& value) {
    (void)BoardState::from_data(value);
    (void)CryptState::from_data(value);
    (void)BreachState::from_data(value);
    WildState wild;
    (void)wild.apply_data(value);
    TalvanePlot plot;
    (void)plot.apply_data(value);
    PrototypeProgress progress;
    if (progress.apply_data(value)) {
        const Value written = progress.to_data();
        PrototypeProgress again;
        fuzz::expect(again.apply_data(written) && again.to_data() == written, "a progress taken in reads back",
                     written.dump());
    }
}

void read_rows(const Value& rows) {
    for (const Value& row : rows) {
        (void)PlayerRow::read(row);
        (void)EnemyRow::index(row, 20);
        (void)ResourceRow::index(row, 64);
        if (row.is_object()) read_dictionary(row);
    }
}

struct Dispatchers {
    RpcDispatcher server{TalvaneNetCalls::table(), NetRole::Server, TalvaneNetCalls::limits()};
    RpcDispatcher client{TalvaneNetCalls::table(), NetRole::Client, TalvaneNetCalls::limits()};

    Dispatchers() {
        for (int64_t number = 1; number <= 48; ++number) {
            const RpcEntry* entry = TalvaneNetCalls::table().find(number);
            if (entry == nullptr) continue;
            auto handler = [entry](int, const Value& args) {
                const auto& specs = entry->schema.args();
                fuzz::expect(args.is_array() && args.size() == specs.size(), "a handler gets every argument",
                             args.dump());
                for (std::size_t i = 0; i < specs.size(); ++i) {
                    const auto canonical = ArgSchema::conform(specs[i].type, args[i]);
                    fuzz::expect(canonical && *canonical == args[i], "a handler gets arguments of their types",
                                 args.dump());
                    if (args[i].is_array()) read_rows(args[i]);
                    if (args[i].is_object()) read_dictionary(args[i]);
                }
            };
            server.on(entry->name, handler);
            client.on(entry->name, handler);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    fuzz::mount_game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Dispatchers dispatchers;
    if (size == 0) return 0;
    static const SessionMode modes[] = {SessionMode::SERVER, SessionMode::CONNECTING, SessionMode::CLIENT};
    const SessionMode mode = modes[data[0] % 3];
    RpcArrival arrival;
    arrival.sender = 1 + (data[0] / 3) % 2;
    arrival.channel = (data[0] / 6) % 3;
    arrival.reliable = arrival.channel == 0;
    RpcDispatcher& dispatcher = mode == SessionMode::SERVER ? dispatchers.server : dispatchers.client;
    dispatcher.set_mode(static_cast<int>(mode));
    (void)dispatcher.receive(arrival, std::span<const uint8_t>(data + 1, size - 1));
    return 0;
}
