#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// The real program as a dedicated server, for the tests of the whole
// process: started with a port and a save folder, its console read line by
// line, stopped by the STOP file, a signal or SIGKILL, its exit code and
// output kept. The process is killed when the object goes.
class ServerLauncher {
public:
    // `program` is the path of the talvane binary; `arguments` follow "--server".
    ServerLauncher(std::string program, std::vector<std::string> arguments);
    ~ServerLauncher();
    ServerLauncher(const ServerLauncher&) = delete;
    ServerLauncher& operator=(const ServerLauncher&) = delete;

    bool started() const { return _pid > 0; }
    // Reads output until a line begins with `prefix` or the process ends;
    // the line, or nothing after `seconds`.
    std::optional<std::string> wait_for_line(const std::string& prefix, double seconds);
    // Waits for the process to end; its exit code, or nothing after
    // `seconds` (-1 when it died by a signal).
    std::optional<int> wait_exit(double seconds);
    void signal(int number);
    // Whether the process still runs (it has not exited nor been reaped).
    bool running();
    pid_t pid() const { return _pid; }
    const std::string& output() const { return _output; }

private:
    void read_available(double seconds);

    pid_t _pid = -1;
    int _out = -1;
    std::string _output;
    std::size_t _scanned = 0;
    std::optional<int> _code;
};
