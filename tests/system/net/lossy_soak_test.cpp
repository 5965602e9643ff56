// Sixteen players on the real dedicated server through a relay that drops,
// duplicates and reorders datagrams both ways. They stream input and send
// requests as a busy client would, under the limits. Every request that is
// answered by a receipt gets exactly one, in order, whatever the network
// did; the server's stop then leaves every account readable and equal to
// what its player was last told.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <random>
#include <map>
#include <set>

#include <fmt/format.h>

#include "engine/core/files.h"
#include "multiplayer/talvane_identity.h"
#include "fishing_spots.h"
#include "multiplayer/talvane_save_folder.h"
#include "save_folder_audit.h"
#include "support/free_udp_port.h"
#include "support/net/lossy_relay.h"
#include "support/net/net_player.h"
#include "support/server_launcher.h"
#include "support/temp_dir.h"

namespace {

constexpr int PLAYERS = 16;
// The first players stand at the water and fish instead of walking; their
// count of fishing outcomes shows that no reel ran twice or was lost.
constexpr int ANGLERS = 4;
constexpr int64_t FISH = 26;
constexpr int64_t PARTY = 44;
const std::string GENERAL_REFUSAL = "Personnage déjà connecté, serveur complet ou sauvegarde inaccessible.";

double soak_seconds() {
    const char* text = std::getenv("TALVANE_SOAK_SECONDS");
    const double seconds = text != nullptr ? std::atof(text) : 0.0;
    return seconds > 0 ? seconds : 30.0;
}

std::string secret_of(int i) { return fmt::format("{:064x}", 0x50a4000 + i); }

// One player's side of the soak: what it sent and what it must get.
struct SoakPlayer {
    std::unique_ptr<NetPlayer> net;
    std::vector<int64_t> answered_kinds;  // ids of requests a receipt answers
    int64_t dodge_sequence = 1;
    std::string water;           // an angler's water, empty for a walker
    bool line_out = false;
    std::vector<int64_t> reels;  // an angler's reel ids
    // Flow control, as an honest client under the action limit does it: a
    // message of the action kind is settled once the receipt of a request
    // sent with or after it came (channel 0 keeps their order), and only a
    // few may be unsettled. A stall of the loopback or of a loaded server
    // then never delivers more at once than the limit of 12 a second takes.
    std::vector<int64_t> settled_by;
    int64_t answered = 0;
    std::size_t scanned = 0;
    int in_flight() {
        const auto& received = net->client().received();
        for (; scanned < received.size(); ++scanned) {
            const auto& m = received[scanned].message;
            if (m && (m->number == NetPlayer::RECEIPT || m->number == NetPlayer::STORAGE_RECEIPT) && !m->args.empty() &&
                m->args[0].is_number_integer()) {
                answered = std::max(answered, m->args[0].get<int64_t>());
            }
        }
        return static_cast<int>(std::count_if(settled_by.begin(), settled_by.end(),
                                              [&](int64_t id) { return id > answered; }));
    }
    double next_request = 0;
};

// The last progress a player was told: its last receipt or push, by arrival.
std::optional<Value> last_told(NetPlayer& player) {
    std::optional<Value> last;
    for (const ScriptedClient::Received& packet : player.client().received()) {
        if (!packet.message) continue;
        const WireMessage& m = *packet.message;
        if ((m.number == NetPlayer::RECEIPT || m.number == NetPlayer::STORAGE_RECEIPT) && m.args.size() >= 3 &&
            m.args[2].is_object() && m.args[2].contains("coins")) {
            last = m.args[2];
        }
        if (m.number == NetPlayer::PROGRESS_PUSH && !m.args.empty() && m.args[0].is_object()) last = m.args[0];
    }
    return last;
}

TEST(LossySoak, SixteenPlayersThroughALossyNetworkGetEachReceiptOnceAndTheirSavesMatch) {
    TempDir folder;
    const auto spots = fishing_spots(ANGLERS);
    ASSERT_EQ(spots.size(), static_cast<std::size_t>(ANGLERS));
    for (int i = 0; i < ANGLERS; ++i) {
        PrototypeProgress account;
        account.player_position = spots[i].first;
        ASSERT_EQ(account.save_to(TalvaneSaveFolder::account_path(folder.path(),
                                                                  TalvaneIdentity::account_key(secret_of(i)))),
                  0);
    }
    const int port = free_udp_port();
    ServerLauncher server(TALVANE_PROGRAM, {"--port=" + std::to_string(port), "--save-dir=" + folder.path()});
    ASSERT_TRUE(server.wait_for_line("TALVANE_SERVER_READY", 60.0)) << server.output();
    LossyRelay relay(port, {0.10, 0.05, 0.02});
    ASSERT_NE(relay.port(), 0);
    std::mt19937_64 random(relay.seed());

    std::vector<SoakPlayer> players(PLAYERS);
    for (int i = 0; i < ANGLERS; ++i) players[i].water = spots[i].second;
    for (int i = 0; i < PLAYERS; ++i) {
        players[i].net = std::make_unique<NetPlayer>(relay.port(), fmt::format("Joueur{}", i), secret_of(i));
        players[i].net->patient = true;
        const auto others = [&] {
            for (int j = 0; j < i; ++j) players[j].net->pump();
        };
        ASSERT_TRUE(players[i].net->join(30.0, others)) << i << " " << players[i].net->rejected().value_or("");
    }

    std::printf("soak: %d players joined\n", PLAYERS);
    std::fflush(stdout);
    // The soak: input at 10 Hz, requests at most 8 a second each.
    const double seconds = soak_seconds();
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto start = std::chrono::steady_clock::now();
    auto now = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    double next_input = 0;
    while (now() < seconds) {
        const double t = now();
        if (t >= next_input) {
            next_input = t + 0.1;
            for (int i = 0; i < PLAYERS; ++i) {
                const double angle = unit(random) * 6.283;
                if (players[i].water.empty()) {
                    players[i].net->input(std::cos(angle), std::sin(angle), unit(random) < 0.3);
                } else {
                    players[i].net->input(0, 0);
                }
            }
        }
        for (int i = 0; i < PLAYERS; ++i) {
            SoakPlayer& p = players[i];
            if (t < p.next_request) continue;
            const int unsettled = p.in_flight();
            if (unsettled >= 4) continue;
            p.next_request = t + 0.125 + 0.2 * unit(random);
            double pick = unit(random);
            // A dodge is settled only by a later request: few of them unsettled.
            const bool dodge_allowed = unsettled < 2;
            if (!dodge_allowed && p.water.empty() && pick >= 0.6 && pick < 0.8) pick = 0.0;
            if (!p.water.empty() && pick < 0.7) {
                // A cast, then a reel: an early reel is an outcome too.
                const char* operation = p.line_out ? "reel" : "cast";
                const int64_t id = p.net->request(FISH, Value::array({operation, p.water}));
                ASSERT_GT(id, 0) << i;
                p.answered_kinds.push_back(id);
                p.settled_by.push_back(id);
                if (p.line_out) p.reels.push_back(id);
                p.line_out = !p.line_out;
                // The next cast waits out the gesture.
                if (!p.line_out) p.next_request = t + 0.4;
            } else if (pick < 0.6 || (!p.water.empty() && pick < 0.85)) {
                // An interaction with any node, or none: always a receipt.
                const int64_t node = static_cast<int64_t>(unit(random) * 40) - 1;
                const int64_t id = p.net->request(NetPlayer::ACTION, Value::array({node}));
                ASSERT_GT(id, 0) << i;
                p.answered_kinds.push_back(id);
                p.settled_by.push_back(id);
            } else if (pick < 0.8) {
                p.settled_by.push_back(p.net->next_id());
                p.net->client().send_call(NetPlayer::DODGE,
                                          Value::array({p.dodge_sequence++, Value::array({0.0, 1.0})}));
            } else if (pick < 0.9 || !dodge_allowed) {
                p.net->client().send_call(29, Value::array({fmt::format("ligne {} de {}", p.dodge_sequence, i)}));
            } else {
                // Parties take ids from the same counter but are answered by
                // notices: accept the newest invitation held, else invite
                // someone. Settled, like a dodge, by a later receipt.
                const auto invites = p.net->calls(NetPlayer::PARTY_INVITE);
                const bool accept = !invites.empty() && unit(random) < 0.7;
                const int64_t target = accept ? invites.back()[0].get<int64_t>()
                                              : players[static_cast<std::size_t>(unit(random) * PLAYERS)].net->id();
                p.net->request(PARTY, Value::array({accept ? "accept" : "invite", target}));
                p.settled_by.push_back(p.net->next_id());
            }
        }
        for (SoakPlayer& p : players) p.net->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::printf("soak: %.0f s played\n", seconds);
    std::fflush(stdout);
    // What is still on its way arrives: reliable delivery retries through the loss.
    for (int round = 0; round < 3000; ++round) {
        bool all = true;
        for (SoakPlayer& p : players) {
            p.net->pump();
            const auto receipts = p.net->receipts();
            all = all && receipts.size() >= p.answered_kinds.size();
        }
        if (all) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (SoakPlayer& p : players) p.net->pump(0.2);

    for (int i = 0; i < PLAYERS; ++i) {
        SCOPED_TRACE(fmt::format("player {}", i));
        NetPlayer& net = *players[i].net;
        EXPECT_FALSE(net.client().disconnected());
        std::vector<int64_t> ids;
        for (const NetPlayer::Receipt& receipt : net.receipts()) ids.push_back(receipt.id);
        // Exactly the ids sent, each once, in the order sent.
        EXPECT_EQ(ids, players[i].answered_kinds) << "missing or extra: " << [&] {
            std::set<int64_t> sent(players[i].answered_kinds.begin(), players[i].answered_kinds.end());
            std::string out;
            for (int64_t id : ids) {
                if (sent.erase(id) == 0) out += fmt::format(" +{}", id);
            }
            for (int64_t id : sent) out += fmt::format(" -{}", id);
            return out;
        }();
    }
    // Every member's party list agrees with the others', and nobody is in two.
    std::map<int64_t, std::set<int64_t>> lists;
    for (SoakPlayer& p : players) {
        const auto states = p.net->calls(NetPlayer::PARTY_STATE);
        std::set<int64_t> members;
        if (!states.empty()) {
            for (const Value& member : states.back()[0]) members.insert(member[0].get<int64_t>());
        }
        lists[p.net->id()] = members;
    }
    int in_parties = 0;
    for (const auto& [id, members] : lists) {
        if (members.empty()) continue;
        ++in_parties;
        EXPECT_EQ(members.count(id), 1u) << id << " is not in its own party list";
        for (int64_t member : members) EXPECT_EQ(lists[member], members) << id << " and " << member << " disagree";
    }
    std::printf("soak: %d players ended in a party\n", in_parties);
    std::vector<int64_t> outcomes(PLAYERS, 0);
    for (int i = 0; i < ANGLERS; ++i) {
        const std::set<int64_t> reels(players[i].reels.begin(), players[i].reels.end());
        for (const NetPlayer::Receipt& receipt : players[i].net->receipts()) {
            if (reels.count(receipt.id) != 0 && !reel_was_refused(receipt.message)) ++outcomes[i];
        }
        EXPECT_GT(outcomes[i], 0) << "angler " << i << " never reeled a line";
    }
    const LossyRelay::Counts counts = relay.counts();
    EXPECT_GT(counts.dropped, 0u);
    EXPECT_GT(counts.duplicated, 0u);
    EXPECT_GT(counts.reordered, 0u);

    // The last thing each player was told, then the stop.
    std::vector<std::optional<Value>> told;
    for (SoakPlayer& p : players) told.push_back(last_told(*p.net));
    ASSERT_EQ(files::write_atomic(folder.file("STOP"), ""), 0);
    EXPECT_EQ(server.wait_exit(30.0), 0) << server.output();
    players.clear();

    const SaveFolderAudit audit = SaveFolderAudit::of(folder.path());
    EXPECT_TRUE(audit.healthy() && audit.temporary.empty()) << audit.describe();
    EXPECT_EQ(audit.accounts.size(), static_cast<std::size_t>(PLAYERS));
    for (int i = 0; i < PLAYERS; ++i) {
        SCOPED_TRACE(fmt::format("player {}", i));
        const auto found = audit.accounts.find(TalvaneIdentity::account_key(secret_of(i)));
        ASSERT_NE(found, audit.accounts.end());
        if (i < ANGLERS) {
            EXPECT_EQ(found->second.fish_casts, outcomes[i]) << "a reel ran twice or was lost";
        }
        if (!told[i]) continue;
        const Value stored = found->second.to_data();
        EXPECT_EQ(stored["coins"], (*told[i])["coins"]);
        EXPECT_EQ(stored["items"], (*told[i])["items"]);
        EXPECT_EQ(stored["class_id"], (*told[i])["class_id"]);
    }
    // No secret anywhere the server writes.
    std::string everything = server.output();
    for (const auto& [name, content] : folder_contents(folder.path())) everything += content;
    for (int i = 0; i < PLAYERS; ++i) EXPECT_EQ(everything.find(secret_of(i)), std::string::npos) << i;
}

TEST(LossySoak, APlayerWhoseProcessDiesIsSavedDroppedFromTheSnapshotsAndMayComeBack) {
    TempDir folder;
    const int port = free_udp_port();
    ServerLauncher server(TALVANE_PROGRAM, {"--port=" + std::to_string(port), "--save-dir=" + folder.path()});
    ASSERT_TRUE(server.wait_for_line("TALVANE_SERVER_READY", 60.0)) << server.output();
    NetPlayer witness(port, "Temoin", secret_of(100));
    NetPlayer doomed(port, "Fantome", secret_of(101));
    ASSERT_TRUE(witness.join());
    ASSERT_TRUE(doomed.join());
    // The two form a party, standing where they arrived.
    ASSERT_GT(witness.request(PARTY, Value::array({"invite", doomed.id()})), 0);
    bool invited = false;
    for (int i = 0; i < 1000 && !invited; ++i) {
        doomed.pump(0.01);
        witness.pump();
        invited = !doomed.calls(NetPlayer::PARTY_INVITE).empty();
    }
    ASSERT_TRUE(invited);
    ASSERT_GT(doomed.request(PARTY, Value::array({"accept", witness.id()})), 0);
    bool joined = false;
    for (int i = 0; i < 1000 && !joined; ++i) {
        witness.pump(0.01);
        doomed.pump();
        const auto states = witness.calls(NetPlayer::PARTY_STATE);
        joined = !states.empty() && states.back()[0].size() == 2;
    }
    ASSERT_TRUE(joined);
    // It walks a little, so that its save has somewhere new to hold.
    for (int i = 0; i < 8; ++i) {
        doomed.input(1, 0);
        doomed.pump(0.1);
        witness.pump();
    }
    doomed.input(0, 0);
    doomed.pump(0.6);
    const auto row = doomed.own_row();
    ASSERT_TRUE(row);
    const int64_t gone = doomed.id();
    doomed.client().vanish();

    // Before the server notices, the same identity is still online.
    NetPlayer early(port, "Fantome", secret_of(101));
    EXPECT_FALSE(early.join());
    EXPECT_EQ(early.rejected(), GENERAL_REFUSAL);

    // The server notices by its own time-out: the actor leaves the snapshots.
    auto in_last_snapshot = [&] {
        const auto snapshots = witness.calls(NetPlayer::PLAYERS);
        if (snapshots.empty()) return true;
        for (const Value& r : snapshots.back()[1]) {
            if (r[0] == gone) return true;
        }
        return false;
    };
    bool left = false;
    for (int i = 0; i < 6000 && !left; ++i) {
        witness.pump(0.01);
        left = !in_last_snapshot();
    }
    ASSERT_TRUE(left) << "the vanished player stayed in the snapshots";
    witness.pump(0.5);
    bool dissolved = false;
    for (const Value& notice : witness.calls(NetPlayer::COMBAT_NOTICE)) dissolved = dissolved || notice[0] == "Le groupe est dissous.";
    EXPECT_TRUE(dissolved);
    const auto states = witness.calls(NetPlayer::PARTY_STATE);
    ASSERT_FALSE(states.empty());
    EXPECT_TRUE(states.back()[0].empty());
    const auto path = folder.file(TalvaneIdentity::account_key(secret_of(101)) + ".json");
    const SaveFileReading reading = PrototypeProgress::read_save_file(path);
    ASSERT_EQ(reading.kind, SaveFileReading::Kind::readable);
    EXPECT_NEAR(reading.data["position"][0].get<double>(), (*row)[1][0].get<double>(), 1.0);

    NetPlayer back(port, "Fantome", secret_of(101));
    EXPECT_TRUE(back.join()) << back.rejected().value_or("");
    ASSERT_EQ(files::write_atomic(folder.file("STOP"), ""), 0);
    EXPECT_EQ(server.wait_exit(20.0), 0);
}

}  // namespace
