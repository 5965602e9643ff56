/*
 * Runs a child process with its console joined to a pipe and keeps what it prints and how it
 * ended. read_available() is the one place that reads the pipe, appending to _output, and
 * wait_for_line() goes through that text from _scanned on. Whichever method first reaps the child
 * stores _code; from then on the pid may belong to another process, so signals and further
 * waitpid() calls depend on _code being empty.
 */
#include "server_launcher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace {
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

ServerLauncher::ServerLauncher(std::string program, std::vector<std::string> arguments) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams share one pipe, so their text lands in _output in the order written.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::vector<std::string> all{program, "--server"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of `all`, which must stay unchanged until the spawn returns.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    // With the parent's write end closed above, the pipe can reach its end once the child's side
    // is gone.
    _out = pipe_fds[0];
}

ServerLauncher::~ServerLauncher() {
    if (_pid > 0 && !_code) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
    }
    if (_out >= 0) ::close(_out);
}

void ServerLauncher::read_available(double seconds) {
    pollfd fd{_out, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(seconds * 1000)) <= 0) return;
    char buffer[4096];
    const ssize_t got = ::read(_out, buffer, sizeof buffer);
    if (got > 0) _output.append(buffer, static_cast<std::size_t>(got));
}

// Each complete line is looked at once: lines passed over are not found by a later call, so wait
// for lines in the order they are printed. With "a\nREADY x\n" and prefix "READY", _scanned goes
// 0, 2, 10. An unfinished line stays put until its newline comes.
std::optional<std::string> ServerLauncher::wait_for_line(const std::string& prefix, double seconds) {
    const double end = now() + seconds;
    while (true) {
        for (std::size_t at = _output.find('\n', _scanned); at != std::string::npos; at = _output.find('\n', _scanned)) {
            const std::string line = _output.substr(_scanned, at - _scanned);
            _scanned = at + 1;
            if (line.rfind(prefix, 0) == 0) return line;
        }
        const double left = end - now();
        if (left <= 0 || _out < 0) return std::nullopt;
        read_available(std::min(left, 0.1));
        int status = 0;
        if (!_code && ::waitpid(_pid, &status, WNOHANG) == _pid) {
            _code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            // Collects output the child left in the pipe before the last scan.
            read_available(0.1);
        }
        if (_code && _output.find('\n', _scanned) == std::string::npos) return std::nullopt;
    }
}

std::optional<int> ServerLauncher::wait_exit(double seconds) {
    const double end = now() + seconds;
    while (!_code && now() < end) {
        // Reading while waiting keeps the child from blocking on a full pipe and so never exiting.
        read_available(0.05);
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) == _pid) _code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (_code) read_available(0.05);
    return _code;
}

// May reap the child itself; the code is kept for wait_exit().
bool ServerLauncher::running() {
    int status = 0;
    if (_pid > 0 && !_code && ::waitpid(_pid, &status, WNOHANG) == _pid) {
        _code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return _pid > 0 && !_code;
}

void ServerLauncher::signal(int number) {
    if (_pid > 0 && !_code) ::kill(_pid, number);
}
