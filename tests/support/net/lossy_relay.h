#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

// A UDP relay on 127.0.0.1 between clients and a server, for the suites that
// must show the game surviving a bad network. Clients connect to `port()`;
// each client address gets its own socket towards the server, so the server
// sees one peer per client as it would without the relay. Datagrams are
// dropped, duplicated or held back behind the next one (reordered) at the
// given rates, both ways. The seed is printed at the start, and setting
// TALVANE_RELAY_SEED replays a run's choices for the same traffic.
class LossyRelay {
public:
    struct Rates {
        double drop = 0.0;
        double duplicate = 0.0;
        double reorder = 0.0;
    };

    LossyRelay(int server_port, Rates rates, uint64_t seed = 0);
    ~LossyRelay();
    LossyRelay(const LossyRelay&) = delete;
    LossyRelay& operator=(const LossyRelay&) = delete;

    // The port clients connect to; 0 when the relay could not start.
    int port() const { return _port; }
    uint64_t seed() const { return _seed; }

    struct Counts {
        uint64_t passed = 0;
        uint64_t dropped = 0;
        uint64_t duplicated = 0;
        uint64_t reordered = 0;
    };
    Counts counts() const;

private:
    void run();

    int _server_port;
    Rates _rates;
    uint64_t _seed;
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    mutable std::mutex _lock;
    Counts _counts;
    std::thread _thread;
};
