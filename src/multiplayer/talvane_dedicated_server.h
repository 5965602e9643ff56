#pragma once

#include <memory>

class Node;
struct Platform;

// The dedicated server as a program: the game scene with the real session
// and no window, GL, audio device or interface, run by one thread at 60
// steps a second until it stops. The program hands this role over before
// anything of the client half starts.
class TalvaneDedicatedServer {
public:
    TalvaneDedicatedServer() = delete;

    // Runs `scene` (the game scene, which reads "--server" from the
    // platform's arguments) and gives the exit code: 0 after a clean stop
    // (the STOP file, SIGTERM or SIGINT), 2 when the server cannot start.
    static int run(Platform& platform, std::unique_ptr<Node> scene);
};
