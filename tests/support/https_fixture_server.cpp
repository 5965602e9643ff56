/*
 * Runs the Python server as a child process tied to this object by two pipes. The constructor
 * blocks until the child has printed its first line or closed its output; the destructor closes
 * the child's input and waits for it to exit.
 */
#include "https_fixture_server.h"  // the support library sees only src/ as its include root

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <vector>

extern char** environ;

HttpsFixtureServer::HttpsFixtureServer(std::string_view served_folder) {
    int in_pipe[2];
    int out_pipe[2];
    if (pipe(in_pipe) != 0) {
        return;
    }
    if (pipe(out_pipe) != 0) {
        close(in_pipe[0]);
        close(in_pipe[1]);
        return;
    }
    // Applied in the child: its ends of the pipes become its standard input and output, and it
    // drops the parent's ends.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, in_pipe[1]);
    posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
    std::string script = std::string(TALVANE_SOURCE_DIR) + "/tests/fixtures/https_server.py";
    std::string folder(served_folder);
    std::vector<char*> argv{const_cast<char*>("python3"), script.data(), folder.data(), nullptr};
    int spawned = posix_spawnp(&_pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in_pipe[0]);
    // While this copy of the write end stayed open, the read loop below would never see end of
    // file from a child that died.
    close(out_pipe[1]);
    if (spawned != 0) {
        _pid = -1;
        close(in_pipe[1]);
        close(out_pipe[0]);
        return;
    }
    _stdin = in_pipe[1];

    // The first line, or end of file when the server could not start.
    std::string line;
    char c = 0;
    while (read(out_pipe[0], &c, 1) == 1 && c != '\n') {
        line.push_back(c);
    }
    close(out_pipe[0]);
    std::istringstream words(line);
    std::string ready;
    int port = 0;
    // The port is set only when the whole line parses, so a partial answer leaves ready() false.
    if (words >> ready >> port >> _ca_file >> _other_ca_file && ready == "READY") {
        _port = port;
    }
}

HttpsFixtureServer::~HttpsFixtureServer() {
    // This must come before waitpid: the child runs until its input closes, so waiting first would
    // hang.
    if (_stdin >= 0) {
        close(_stdin);
    }
    if (_pid > 0) {
        int status = 0;
        waitpid(_pid, &status, 0);
    }
}

std::string HttpsFixtureServer::url(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(_port) + std::string(path);
}
