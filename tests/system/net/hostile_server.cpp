/*
 * Runs a real server process on a free port with one honest player joined, and lets a test attach
 * a second, hostile connection to it. The constructor records the account files once the honest
 * player is in; a test then uses connect or admit to open the peer, and the checks compare what
 * the peer, the honest player and the disk show afterwards. A test has to look at ready first,
 * because a failed start can leave honest null while pump and silent_for dereference it. peer_seen
 * links the peer methods: it indexes the peer's received list and marks where the next silent_for
 * begins.
 */
#include "hostile_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/files.h"
#include "save_folder_audit.h"
#include "support/free_udp_port.h"

namespace {

// Generous: the server answers at once, but a loaded CI machine may not.
constexpr double ANSWER_WITHIN = 10.0;

// The world's own broadcasts, which any admitted peer may get at any time.
bool is_broadcast(int64_t number) {
    // Call numbers that silent_for skips on channel 0; a number missing here makes it fail as an
    // answer to the peer.
    static const std::set<int64_t> world = {8, 10, 18, 19, 21, 23, 34, 41};
    return world.count(number) != 0;
}

}  // namespace

std::map<std::string, std::string> account_files(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (auto& [name, content] : folder_contents(folder)) {
        // 64 lowercase hex digits plus the 5 characters of ".json" make 69, and the first non-hex
        // character must be the dot at index 64. Uppercase digits do not match.
        if (name.size() == 69 && name.ends_with(".json") && name.find_first_not_of("0123456789abcdef") == 64) {
            out[name] = content;
        }
    }
    return out;
}

// folder is built from root, so root must stay declared before it in the class.
HostileServer::HostileServer() : folder(root.file("save")), port(free_udp_port()) {
    process = std::make_unique<ServerLauncher>(
        TALVANE_PROGRAM, std::vector<std::string>{"--port=" + std::to_string(port), "--save-dir=" + folder});
    if (!process->wait_for_line("TALVANE_SERVER_READY", 60.0)) return;
    honest = std::make_unique<NetPlayer>(port, "Honnete", std::string(64, 'a'));
    if (!honest->join(ANSWER_WITHIN)) return;
    accounts_before = account_files(folder);
    // The save folder started out new, so exactly one account file means the honest player's and
    // no other.
    ready = accounts_before.size() == 1;
}

HostileServer::~HostileServer() {
    // Skipped when stops_cleanly has already ended the process. This body runs before root is
    // destroyed, so the folder still exists for the STOP file.
    if (process && process->running()) {
        files::write_atomic(folder + "/STOP", "");
        process->wait_exit(20.0);
    }
}

ScriptedClient& HostileServer::connect() {
    // Without this reset the new client would be constructed while the old one was still
    // connected.
    peer.reset();
    peer = std::make_unique<ScriptedClient>(port);
    peer_seen = 0;
    const bool opened = peer->wait_connected(ANSWER_WITHIN);
    EXPECT_TRUE(opened) << "the hostile peer could not connect";
    return *peer;
}

int64_t HostileServer::admit(const std::string& profile, const std::string& secret) {
    ScriptedClient& client = connect();
    if (!client.send_call(NetPlayer::HELLO, Value::array({NetPlayer::PROTOCOL, profile, secret, "court_brun"}))) {
        return 0;
    }
    // 10.0 * 100 gives 1000 rounds of 0.01 s, about ten seconds in all.
    for (int round = 0; round < ANSWER_WITHIN * 100; ++round) {
        client.pump(0.01);
        honest->pump();
        for (const ScriptedClient::Received& packet : client.received()) {
            if (packet.message && packet.message->number == NetPlayer::WELCOME) {
                // Whatever arrived up to now, even behind the welcome in the same batch, counts as
                // seen. After a reject the index stays 0.
                peer_seen = client.received().size();
                return packet.message->args[0].get<int64_t>();
            }
            if (packet.message && packet.message->number == NetPlayer::REJECT) return 0;
        }
    }
    return 0;
}

void HostileServer::pump(double seconds) {
    // At least one round, even for a duration under 0.01 s.
    const int rounds = std::max(1, static_cast<int>(seconds * 100));
    for (int round = 0; round < rounds; ++round) {
        if (peer) peer->pump(0.01);
        honest->pump();
    }
}

::testing::AssertionResult HostileServer::silent_for(double seconds) {
    const int rounds = static_cast<int>(seconds * 100);
    for (int round = 0; round < rounds; ++round) {
        peer->pump(0.01);
        honest->pump();
    }
    if (peer->disconnected()) return ::testing::AssertionFailure() << "the server dropped the hostile peer";
    const auto& received = peer->received();
    // pump does not move peer_seen, so packets that arrived during an earlier pump are judged here
    // too.
    for (std::size_t i = peer_seen; i < received.size(); ++i) {
        const ScriptedClient::Received& packet = received[i];
        if (packet.channel != 0) continue;
        // An undecodable packet has no message, so it falls through to the failure and is reported
        // as call -1.
        if (packet.message && is_broadcast(packet.message->number)) continue;
        return ::testing::AssertionFailure()
               << "the hostile peer got call " << (packet.message ? packet.message->number : -1) << " "
               << (packet.message ? packet.message->args.dump() : std::string("(undecodable)"));
    }
    // Advanced only on success; after a failure, the next call meets the same packet again.
    peer_seen = received.size();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult HostileServer::honest_still_served() {
    if (!process->running()) return ::testing::AssertionFailure() << "the server is gone:\n" << process->output();
    // Read before the request, so that only a snapshot newer than this one proves they still flow.
    const int64_t sequence = honest->last_snapshot();
    const int64_t id = honest->request(NetPlayer::ACTION, Value::array({-1}));
    if (id == 0) return ::testing::AssertionFailure() << "the honest player lost its connection";
    const auto receipt = honest->wait_receipt(id, ANSWER_WITHIN);
    if (!receipt) return ::testing::AssertionFailure() << "no receipt for the honest request " << id;
    if (!honest->wait_snapshot_after(sequence, ANSWER_WITHIN)) {
        return ::testing::AssertionFailure() << "the honest player's snapshots stopped at " << sequence;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult HostileServer::accounts_unchanged() const {
    const auto now = account_files(folder);
    // Walks the old files only, so accounts created since then are not a failure.
    for (const auto& [name, content] : accounts_before) {
        const auto found = now.find(name);
        if (found == now.end()) return ::testing::AssertionFailure() << name << " is gone";
        if (found->second != content) {
            return ::testing::AssertionFailure() << name << " changed:\n" << content << "\n---\n" << found->second;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult HostileServer::stops_cleanly() {
    peer.reset();
    if (files::write_atomic(folder + "/STOP", "") != 0) return ::testing::AssertionFailure() << "no STOP file";
    const auto code = process->wait_exit(20.0);
    // An empty code also differs from 0, so a server that has not exited in time fails here and
    // shows as -99.
    if (code != 0) {
        return ::testing::AssertionFailure() << "exit " << code.value_or(-99) << ":\n" << process->output();
    }
    const SaveFolderAudit audit = SaveFolderAudit::of(folder);
    if (!audit.healthy() || !audit.temporary.empty() || !audit.strangers.empty()) {
        return ::testing::AssertionFailure() << audit.describe();
    }
    std::vector<std::string> beside;
    // root should hold nothing but "save"; any other entry was written outside the save folder.
    for (const auto& entry : std::filesystem::directory_iterator(root.path())) {
        if (entry.path().filename() != "save") beside.push_back(entry.path().filename().string());
    }
    if (!beside.empty()) return ::testing::AssertionFailure() << "written beside the save folder: " << beside.front();
    return ::testing::AssertionSuccess();
}
