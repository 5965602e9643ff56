/*
 * Relays UDP between clients on loopback and one server while losing, doubling and reordering
 * datagrams at given rates. A background thread does the work: clients send to the listening
 * socket, and each gets a socket of its own towards the server, so replies can be matched to their
 * client. Both directions run through the same random step, each with its own held datagram. The
 * thread shares its counters with callers under a lock, and the destructor stops and joins it.
 */
#include "support/net/lossy_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

// A held datagram goes out after the next one of its flow, or after this
// long if none comes, so a reorder never turns into a loss.
constexpr auto HOLD_AT_MOST = std::chrono::milliseconds(30);

// Port 0 lets the system pick one. The socket must not block, because the relay reads it until a
// read fails. Answers -1 on failure, with nothing left open.
int loopback_socket(int port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int bound_port(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
    return ntohs(address.sin_port);
}

// The environment variable wins over the argument, and 0 as argument asks for a random seed. "42"
// in the environment gives 42 whatever was passed; text without leading digits gives 0.
uint64_t chosen_seed(uint64_t given) {
    if (const char* text = std::getenv("TALVANE_RELAY_SEED"); text != nullptr && *text != '\0') {
        return std::strtoull(text, nullptr, 10);
    }
    if (given != 0) return given;
    return (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
}

// One direction of one client's traffic: where it goes and what is held.
struct Flow {
    int out = -1;
    sockaddr_in to{};
    // One datagram at most; held_since has a meaning only while this is set.
    std::optional<std::string> held;
    Steady::time_point held_since;
};

}  // namespace

LossyRelay::LossyRelay(int server_port, Rates rates, uint64_t seed)
    : _server_port(server_port), _rates(rates), _seed(chosen_seed(seed)) {
    _listen = loopback_socket(0);
    if (_listen < 0) return;
    _port = bound_port(_listen);
    std::printf("LossyRelay seed=%llu port=%d drop=%.3f duplicate=%.3f reorder=%.3f (TALVANE_RELAY_SEED replays)\n",
                static_cast<unsigned long long>(_seed), _port, _rates.drop, _rates.duplicate, _rates.reorder);
    std::fflush(stdout);
    _thread = std::thread([this] { run(); });
}

LossyRelay::~LossyRelay() {
    _stop = true;
    // Joined before the listening socket closes, because the thread still polls and sends on it.
    // The thread sees the stop flag after at most one pass, whose poll waits up to 5 ms.
    if (_thread.joinable()) _thread.join();
    if (_listen >= 0) ::close(_listen);
}

LossyRelay::Counts LossyRelay::counts() const {
    std::lock_guard guard(_lock);
    return _counts;
}

// The random draws follow the order of arrival, so a seed repeats its decisions only as far as the
// datagrams and the timing of holds repeat.
void LossyRelay::run() {
    std::mt19937_64 random(_seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(static_cast<uint16_t>(_server_port));

    struct Client {
        int upstream = -1;  // this client's own socket towards the server
        Flow up;            // client to server, sent on `upstream`
        Flow down;          // server to client, sent on the listening socket
    };
    std::map<uint64_t, Client> clients;  // by client address and port
    std::map<int, uint64_t> by_upstream;

    auto send = [](const Flow& flow, const std::string& bytes) {
        ::sendto(flow.out, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&flow.to), sizeof flow.to);
    };
    // Decides one datagram's fate: drop, hold, or send. With drop 0.1, reorder 0.2 and nothing
    // held, 0.1 are dropped, 0.9 * 0.2 = 0.18 held and 0.72 sent. If A is held and B is sent, the
    // order becomes B, A, or B, B, A when B is doubled. If B is dropped, A stays held. A held
    // datagram counts as reordered, not as passed.
    auto pass = [&](Flow& flow, std::string bytes) {
        Counts step;
        if (unit(random) < _rates.drop) {
            step.dropped = 1;
        } else if (!flow.held && unit(random) < _rates.reorder) {
            flow.held = std::move(bytes);
            flow.held_since = Steady::now();
            step.reordered = 1;
        } else {
            send(flow, bytes);
            if (unit(random) < _rates.duplicate) {
                send(flow, bytes);
                step.duplicated = 1;
            }
            step.passed = 1;
            if (flow.held) {
                send(flow, *flow.held);
                flow.held.reset();
            }
        }
        // Taken only for the additions, after the sending, so counts() does not wait on the
        // network.
        std::lock_guard guard(_lock);
        _counts.passed += step.passed;
        _counts.dropped += step.dropped;
        _counts.duplicated += step.duplicated;
        _counts.reordered += step.reordered;
    };

    std::vector<char> buffer(65536);
    while (!_stop) {
        // Rebuilt on each pass, so a client added while the results are read is polled from the
        // next pass on.
        std::vector<pollfd> fds{{_listen, POLLIN, 0}};
        for (const auto& [key, client] : clients) fds.push_back({client.upstream, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 5);
        for (const pollfd& fd : fds) {
            if ((fd.revents & POLLIN) == 0) continue;
            while (true) {
                sockaddr_in from{};
                socklen_t size = sizeof from;
                const ssize_t got =
                    ::recvfrom(fd.fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
                // Ends the drain once nothing is waiting. A length of 0 is a valid empty datagram
                // and is passed on.
                if (got < 0) break;
                std::string bytes(buffer.data(), static_cast<std::size_t>(got));
                if (fd.fd == _listen) {
                    // The 32 address bits sit above the 16 port bits, so two different clients
                    // cannot share a key.
                    const uint64_t key = static_cast<uint64_t>(from.sin_addr.s_addr) << 16 | ntohs(from.sin_port);
                    auto found = clients.find(key);
                    if (found == clients.end()) {
                        Client client;
                        client.upstream = loopback_socket(0);
                        // This datagram is given up uncounted; the client's next one tries again
                        // to open a socket.
                        if (client.upstream < 0) continue;
                        client.up.out = client.upstream;
                        client.up.to = server;
                        // Replies leave from the listening socket, so a client sees them come from
                        // the port it sent to.
                        client.down.out = _listen;
                        client.down.to = from;
                        by_upstream[client.upstream] = key;
                        found = clients.emplace(key, client).first;
                    }
                    pass(found->second.up, std::move(bytes));
                } else {
                    pass(clients[by_upstream[fd.fd]].down, std::move(bytes));
                }
            }
        }
        const auto now = Steady::now();
        for (auto& [key, client] : clients) {
            for (Flow* flow : {&client.up, &client.down}) {
                // Frees a datagram whose flow went quiet. It was counted when it was held, so
                // nothing is added here.
                if (flow->held && now - flow->held_since > HOLD_AT_MOST) {
                    send(*flow, *flow->held);
                    flow->held.reset();
                }
            }
        }
    }
    // Clients are kept until the relay stops; datagrams still held at that point are not sent.
    for (const auto& [key, client] : clients) ::close(client.upstream);
}
