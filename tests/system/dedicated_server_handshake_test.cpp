// The real program as a dedicated server, met by scripted clients over
// loopback: the handshake's answers and their order, the player limit, and
// what the save folder and the console keep of a secret.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include <fmt/format.h>
#include <string>

#include "engine/core/files.h"
#include "engine/net/wire_codec.h"
#include "support/free_udp_port.h"
#include "support/scripted_client.h"
#include "support/server_launcher.h"
#include "support/temp_dir.h"

namespace {

constexpr int64_t HELLO = 1;
constexpr int64_t WELCOME = 2;
constexpr int64_t REJECT = 3;

// A dedicated server started for one test and stopped by its STOP file.
struct RunningServer {
    RunningServer()
        : port(free_udp_port()),
          process(TALVANE_PROGRAM, {"--port=" + std::to_string(port), "--save-dir=" + folder.path()}) {
        // False after 60 s, or sooner if the process ends without printing the line.
        ready = process.wait_for_line("TALVANE_SERVER_READY", 60.0).has_value();
    }
    ~RunningServer() {
        files::write_atomic(folder.file("STOP"), "");
        // A server that has already exited returns at once; one still running after 20 s is killed
        // when `process` is destroyed.
        process.wait_exit(20.0);
    }
    // The order of these members matters: `process` is built from `folder` and `port`, so both
    // must come before it. Destruction runs the other way, so the process is gone before its save
    // folder is removed.
    TempDir folder;
    int port;
    ServerLauncher process;
    bool ready = false;
};

// The arguments stand in the order NetPlayer::join() sends them: protocol, profile, secret, look.
Value hello(int64_t version, const std::string& profile, const std::string& secret) {
    return Value::array({version, profile, secret, "court_brun"});
}

// The first call of the server's answer, once it came.
std::optional<WireMessage> first_answer(ScriptedClient& client) {
    // Empty both when nothing came in time and when the first packet does not decode. It reads the
    // front of the whole log, so it fits only a client that has had no earlier answer.
    if (!client.wait_received(1, 10.0)) return std::nullopt;
    return client.received().front().message;
}

TEST(DedicatedServerHandshake, AnswersEachHelloAndRefusalsComeBeforeTheDrop) {
    RunningServer server;
    ASSERT_TRUE(server.ready) << server.process.output();
    const struct {
        const char* what;
        Value hello;
        int64_t answer;
        const char* message;
    } cases[] = {
        {"a valid hello", hello(52, "Ana", std::string(64, 'a')), WELCOME, nullptr},
        {"protocol 51", hello(51, "Bea", std::string(64, 'b')), REJECT,
         "Version incompatible : relancez le jeu pour le mettre à jour."},
        {"a profile of 21 characters", hello(52, std::string(21, 'c'), std::string(64, 'c')), REJECT,
         "Personnage déjà connecté, serveur complet ou sauvegarde inaccessible."},
        {"the same identity as Ana", hello(52, "Ana bis", std::string(64, 'a')), REJECT,
         "Personnage déjà connecté, serveur complet ou sauvegarde inaccessible."},
    };
    // Keeps every client alive to the end of the test. The last case depends on it: Ana must still
    // be connected when a second hello brings her secret under another profile name.
    std::vector<std::unique_ptr<ScriptedClient>> kept;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kept.push_back(std::make_unique<ScriptedClient>(server.port));
        ScriptedClient& client = *kept.back();
        ASSERT_TRUE(client.wait_connected(5.0));
        ASSERT_TRUE(client.send_call(HELLO, c.hello));
        const auto answer = first_answer(client);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->number, c.answer);
        // A null message marks the admitted case, which has no refusal text and no drop to check.
        if (c.message == nullptr) continue;
        EXPECT_EQ(answer->args[0], c.message);
        // The refusal came first; the drop follows it.
        EXPECT_TRUE(client.wait_disconnected(5.0));
        // The log holds the refusal alone, so a refused client was sent no other readable call.
        EXPECT_EQ(client.numbers(), std::vector<int64_t>{REJECT});
    }
}

TEST(DedicatedServerHandshake, SixteenAreAdmittedAndASeventeenthCannotConnect) {
    RunningServer server;
    ASSERT_TRUE(server.ready) << server.process.output();
    // Holding the clients here keeps their sixteen places taken while the late one tries.
    std::vector<std::unique_ptr<ScriptedClient>> clients;
    for (int i = 0; i < 16; ++i) {
        clients.push_back(std::make_unique<ScriptedClient>(server.port));
        ScriptedClient& client = *clients.back();
        ASSERT_TRUE(client.wait_connected(5.0)) << i;
        // 62 letters and two hex digits make 64 characters, different for each player (i = 15 ends
        // in "0f"), so that none is refused for sharing an identity.
        const std::string secret = std::string(62, 'd') + fmt::format("{:02x}", i);
        ASSERT_TRUE(client.send_call(HELLO, hello(52, fmt::format("P{}", i), secret)));
        const auto answer = first_answer(client);
        ASSERT_TRUE(answer) << i;
        EXPECT_EQ(answer->number, WELCOME) << i;
    }
    ScriptedClient late(server.port);
    // False whether the attempt is turned down or just never opens within 3 s. No hello is sent:
    // this limit shows at the connection, before any REJECT could be.
    EXPECT_FALSE(late.wait_connected(3.0));
    for (auto& client : clients) client->pump();
}

TEST(DedicatedServerHandshake, NoSecretReachesTheSaveFolderOrTheConsole) {
    const std::string secret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    std::string output;
    {
        RunningServer server;
        ASSERT_TRUE(server.ready) << server.process.output();
        ScriptedClient client(server.port);
        ASSERT_TRUE(client.wait_connected(5.0));
        ASSERT_TRUE(client.send_call(HELLO, hello(52, "Ana", secret)));
        ASSERT_TRUE(first_answer(client));
        // Waits for the server to agree, or for 1 s, so the player's leaving comes before the
        // request to stop.
        client.disconnect();
        ASSERT_EQ(files::write_atomic(server.folder.file("STOP"), ""), 0);
        // The files and the output are read only after the exit, so whatever the server writes
        // while stopping is checked too.
        EXPECT_EQ(server.process.wait_exit(20.0), 0);
        output = server.process.output();
        std::size_t files_seen = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(server.folder.path())) {
            if (!entry.is_regular_file()) continue;
            ++files_seen;
            const auto text = files::read_file(entry.path().string(), 16 << 20);
            ASSERT_TRUE(text);
            EXPECT_EQ(text->find(secret), std::string::npos) << entry.path();
            // The secret is the same 16 characters four times over, so this also finds a shortened
            // copy that the search for the whole would miss.
            EXPECT_EQ(text->find(std::string(secret, 0, 16)), std::string::npos) << entry.path();
        }
        // Also keeps the loop from passing on an empty folder, where no file would have been
        // searched.
        EXPECT_EQ(files_seen, 3u);  // the account, the clock and the board
    }
    // The launcher joins both console streams, so this covers standard output and standard error.
    EXPECT_EQ(output.find(std::string(secret, 0, 16)), std::string::npos) << output;
}

}  // namespace

namespace {

// The probe's whole output and its exit code.
std::pair<std::string, int> run_probe(const std::string& arguments) {
    // The command goes through the shell, so an argument with spaces or brackets needs its own
    // quotes.
    const std::string command = std::string(TALVANE_NET_PROBE) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {"", -1};
    std::string output;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    // pclose() gives a wait status, not an exit code; -1 stands for a probe that could not be
    // started or died by a signal.
    const int status = ::pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(NetProbe, SaysHelloReportsTheAnswerAndPrintsWhatComesBack) {
    RunningServer server;
    ASSERT_TRUE(server.ready) << server.process.output();
    const std::string target = "--host=127.0.0.1 --port=" + std::to_string(server.port);
    // The 1 that begins the sent arguments is the request id, and the receipt looked for below
    // begins with the same 1.
    const auto [welcomed, code] = run_probe(target + " --profile=Ana --hold=0.3 \"--send=_action_command:[1, -1]\"");
    EXPECT_EQ(code, 0) << welcomed;
    EXPECT_EQ(welcomed.rfind("WELCOME id=", 0), 0u) << welcomed;
    EXPECT_NE(welcomed.find("RECV _players "), std::string::npos);
    EXPECT_NE(welcomed.find("RECV _receipt [1,\"Cible inconnue.\""), std::string::npos) << welcomed;
    EXPECT_EQ(welcomed.find("DISCONNECTED"), std::string::npos);

    const auto [refused, refused_code] = run_probe(target + " --profile=Bea --protocol=51");
    EXPECT_EQ(refused_code, 1);
    // Compares the whole output, so the probe must print the refusal and nothing else.
    EXPECT_EQ(refused, "REJECT Version incompatible : relancez le jeu pour le mettre à jour.\n");
}

}  // namespace
