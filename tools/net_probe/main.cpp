// A command-line client of a Talvane server for operators and tests: it says
// hello, reports the answer, sends calls as given (numbers and arguments
// unchecked, so a hostile client can be played), prints what it receives and
// leaves cleanly.
//
//   net_probe --host=H --port=P --profile=NAME [--secret=HEX] [--protocol=N]
//             [--send='_name:[json args]']... [--hold=S]
//
// Prints "WELCOME id=N", "REJECT <message>" or "FAILED <reason>", then one
// "RECV <name> <json args>" per call received and "DISCONNECTED" when the
// server drops it. Exits 0 after a welcome, 1 otherwise, 2 for bad options.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/crypto.h"
#include "engine/core/json.h"
#include "engine/core/user_options.h"
#include "engine/net/address_resolver.h"
#include "engine/net/enet_network.h"
#include "engine/net/net_transport.h"
#include "engine/net/wire_codec.h"
#include "multiplayer/talvane_net_calls.h"

namespace {

// One call to send once welcomed. A call given by number keeps channel 0, as only a table entry
// supplies another.
struct Send {
    int64_t number = 0;
    int channel = 0;
    Value args = Value::array();
};

// The steady clock does not jump when the system time is changed, so the waits keep their length.
double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Flushed line by line, so a program reading through a pipe sees each event as it happens.
    std::fflush(stdout);
}

// "_name:[args]" or "number:[args]"; the arguments are any JSON, sent as they are.
std::optional<Send> read_send(const std::string& text) {
    // Only the first colon separates, so colons inside the JSON arguments are left alone.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string name = text.substr(0, colon);
    const auto args = parse_json(text.substr(colon + 1));
    if (!args) return std::nullopt;
    Send send;
    // A lone value becomes a one-element list: "5" is sent as [5].
    send.args = args->is_array() ? *args : Value::array({*args});
    if (const RpcEntry* entry = TalvaneNetCalls::table().find(name)) {
        send.number = entry->number;
        send.channel = entry->channel;
    } else if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos && name.size() < 10) {
        // At most nine digits get here, so the conversion cannot overflow. The number need not be
        // in the table.
        send.number = std::stoll(name);
    } else {
        return std::nullopt;
    }
    return send;
}

// A packet is one flat msgpack array with the call number in front: number 7 with ["a", 2] becomes
// [7, "a", 2].
std::string packet_of(int64_t number, const Value& args) {
    Value all = Value::array({number});
    for (const Value& arg : args) all.push_back(arg);
    const std::vector<uint8_t> bytes = Value::to_msgpack(all);
    return std::string(bytes.begin(), bytes.end());
}

// A number that is not in the table is shown as its digits.
std::string name_of(int64_t number) {
    const RpcEntry* entry = TalvaneNetCalls::table().find(number);
    return entry != nullptr ? entry->name : std::to_string(number);
}

}  // namespace

int main(int argc, char** argv) {
    const UserOptions options = UserOptions::from_main(argc, argv);
    std::vector<Send> sends;
    // --send may be given several times, so it is picked out of argv here, keeping the order of
    // the command line. One unreadable call ends the program before anything is connected.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--send=", 0) != 0) continue;
        const auto send = read_send(arg.substr(7));
        if (!send) {
            say("FAILED envoi illisible : " + arg.substr(7));
            return 2;
        }
        sends.push_back(*send);
    }
    const std::string host = options.text("host", "127.0.0.1");
    const int64_t port = options.leading_whole("port", 24980);
    const std::string profile = options.text("profile", "Sonde");
    // Checked while still 64 bits wide, before the cast to int in create_client below.
    if (port < 1 || port > 65535) {
        say("FAILED port invalide");
        return 2;
    }
    std::string secret = options.text("secret");
    // Without --secret, 32 random bytes are written as hexadecimal, so each such run presents a
    // new one.
    if (secret.empty()) {
        const auto bytes = crypto::random_bytes(32);
        if (!bytes) {
            say("FAILED aucun secret");
            return 2;
        }
        secret = crypto::to_hex(*bytes);
    }
    const int64_t protocol = options.leading_whole("protocol", TalvaneNetCalls::PROTOCOL);
    const double hold = std::stod(options.text("hold", "1"));

    // A numeric address is used directly; only other host text goes to the system's name lookup.
    std::optional<std::string> address = AddressResolver::ipv4_literal(host);
    if (!address) address = AddressResolver::system_lookup(host);
    if (!address) {
        say("FAILED nom inconnu : " + host);
        return 1;
    }
    EnetNetwork network;
    NetTransportResult made = network.create_client(*address, static_cast<int>(port));
    if (!made.transport) {
        say("FAILED transport");
        return 1;
    }
    NetTransport& transport = *made.transport;

    bool connected = false, welcomed = false, dropped = false, leaving = false;
    // Polls until `done` holds, the time is up or the connection is gone. The body runs before the
    // clock is checked, so even zero seconds gives one poll. `dropped` also covers a failed
    // connect and a rejection, and once set it ends any further wait after a single poll.
    const auto service = [&](double seconds, auto done) {
        const double end = now() + seconds;
        do {
            for (const NetEvent& event : transport.poll()) {
                if (event.type == NetEventType::Connected) connected = true;
                if (event.type == NetEventType::ConnectFailed) dropped = true;
                if (event.type == NetEventType::Disconnected) {
                    dropped = true;
                    // Quiet before the welcome, and quiet when the probe itself asked to leave.
                    if (welcomed && !leaving) say("DISCONNECTED");
                }
                if (event.type != NetEventType::Received) continue;
                WireLimits limits = TalvaneNetCalls::limits();
                const auto message = WireCodec::decode(event.data, limits);
                // A packet that does not decode is skipped and the wait goes on.
                if (!message) continue;
                // Numbers 2 and 3 count as welcome and reject only until the welcome; later they
                // are printed as ordinary calls. Any other call that comes before the welcome is
                // discarded.
                if (!welcomed && message->number == 2) {
                    welcomed = true;
                    say("WELCOME id=" + message->args[0].dump());
                } else if (!welcomed && message->number == 3) {
                    say("REJECT " + (message->args[0].is_string() ? message->args[0].get<std::string>() : ""));
                    dropped = true;
                } else if (welcomed) {
                    say("RECV " + name_of(message->number) + " " + dump_json(message->args));
                }
            }
            // Tested after the whole batch, so calls that arrive together with the welcome are
            // still printed.
            if (done() || dropped) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (now() < end);
    };

    service(8.0, [&] { return connected; });
    if (!connected) {
        say("FAILED connexion impossible");
        return 1;
    }
    // The hello is call number 1 and goes out only once connected; the answer awaited next is
    // number 2 or 3.
    transport.send(NetTransport::SERVER_PEER, 0, packet_of(1, Value::array({protocol, profile, secret, ""})));
    service(10.0, [&] { return welcomed; });
    if (!welcomed) {
        if (!dropped) say("FAILED pas de réponse");
        return 1;
    }
    for (const Send& send : sends) {
        transport.send_packet(NetTransport::SERVER_PEER, send.channel, packet_of(send.number, send.args),
                              NetTransport::reliable_channel(send.channel));
    }
    // The condition is never true, so this listens for the full hold time unless the server drops
    // the probe.
    service(hold, [] { return false; });
    if (!dropped) {
        // Set before the disconnect is requested, so that its own Disconnected event is not
        // printed as a drop.
        leaving = true;
        transport.disconnect_later(NetTransport::SERVER_PEER);
        // ENet sends what is still queued before a later disconnect, so polling goes on for up to
        // 2 s until the event arrives.
        service(2.0, [&] { return dropped; });
    }
    transport.close();
    return 0;
}
