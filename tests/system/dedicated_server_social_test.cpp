// The real program as a dedicated server with an operator's moderation
// file: a banned identity is refused, a muted one cannot chat, the others
// hear each other, and a report lands in the save folder.
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "multiplayer/talvane_identity.h"
#include "multiplayer/talvane_net_calls.h"
#include "support/free_udp_port.h"
#include "support/scripted_client.h"
#include "support/server_launcher.h"
#include "support/temp_dir.h"

namespace {

// The find result is dereferenced at once, so the name must be one the call table holds; a
// misspelt name is not reported as a test failure.
int64_t number_of(std::string_view call) {
    return TalvaneNetCalls::table().find(call)->number;
}

// The arguments of every `call` received so far, after waiting up to
// `seconds` for at least `count` of them.
std::vector<Value> wait_for(ScriptedClient& client, std::string_view call, std::size_t count = 1,
                            double seconds = 10.0) {
    // Time is counted in pump steps of 0.05, not read from a clock: the default 10 seconds are
    // about 200 rounds.
    const int64_t number = number_of(call);
    std::vector<Value> found;
    for (double waited = 0.0; waited <= seconds; waited += 0.05) {
        // The client's received list is read again from its start in each round, so earlier finds
        // are dropped first; otherwise a packet would be counted once per round.
        found.clear();
        for (const auto& packet : client.received()) {
            if (packet.message && packet.message->number == number) found.push_back(packet.message->args);
        }
        // Calls that arrived before the wait began count too, and the list can be longer than
        // `count`. That is why callers compare the size with 1.
        if (found.size() >= count) break;
        client.pump(0.05);
    }
    return found;
}

// Connected and greeted; the welcome's peer id, 0 when refused.
int64_t join(ScriptedClient& client, const std::string& profile, char digit) {
    // No connection, a rejection and a time-out all give 0, so a caller that expects a refusal has
    // to look for the `_reject` as well.
    if (!client.wait_connected(5.0)) return 0;
    // The secret is one character repeated 64 times: joining with 'a' gives the identity whose key
    // the test derives from `std::string(64, 'a')`.
    client.send_call(number_of("_hello"), Value::array({52, profile, std::string(64, digit), "court_brun"}));
    for (double waited = 0.0; waited < 10.0; waited += 0.05) {
        for (const auto& packet : client.received()) {
            if (!packet.message) continue;
            if (packet.message->number == number_of("_welcome"))
                return packet.message->args[0].get<int64_t>();
            if (packet.message->number == number_of("_reject")) return 0;
        }
        client.pump(0.05);
    }
    return 0;
}

TEST(DedicatedServerSocial, TheModerationFileBansAndMutesAndReportsReachTheSaveFolder) {
    TempDir folder;
    // The moderation file names players by the key derived from their secret, so both keys are
    // computed here and the file is in place before the server starts.
    const std::string ana = TalvaneIdentity::account_key(std::string(64, 'a'));
    const std::string bea = TalvaneIdentity::account_key(std::string(64, 'b'));
    ASSERT_EQ(files::write_atomic(folder.file("moderation.json"),
                                  R"({"banned":[")" + ana + R"("],"muted":[")" + bea + R"("]})"),
              0);
    const int port = free_udp_port();
    ServerLauncher process(TALVANE_PROGRAM,
                           {"--port=" + std::to_string(port), "--save-dir=" + folder.path()});
    ASSERT_TRUE(process.wait_for_line("TALVANE_SERVER_READY", 60.0)) << process.output();

    ScriptedClient banned(port);
    EXPECT_EQ(join(banned, "Ana", 'a'), 0);
    // The 0 from `join` could also mean a time-out; the `_reject` and its text show that
    // moderation was the cause.
    const auto refusal = wait_for(banned, "_reject");
    ASSERT_EQ(refusal.size(), 1u);
    EXPECT_EQ(refusal[0][0], "Accès suspendu par la modération.");

    ScriptedClient muted(port);
    ScriptedClient other(port);
    const int64_t bea_id = join(muted, "Bea", 'b');
    const int64_t cid_id = join(other, "Cid", 'c');
    // 0 is the failure value of `join`, and both ids are needed below: Cid's in the expected chat
    // line, Bea's as the target of the report.
    ASSERT_NE(bea_id, 0);
    ASSERT_NE(cid_id, 0);

    muted.send_call(number_of("_chat_command"), Value::array({"bonjour"}));
    const auto notice = wait_for(muted, "_combat_notice");
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(notice[0][0], "Discussion suspendue par la modération.");

    other.send_call(number_of("_chat_command"), Value::array({"/danse"}));
    const Value line = Value::array({cid_id, "Cid", "* Cid danse joyeusement *"});
    // The whole list is compared with a single line, so a relayed "bonjour" found beside it would
    // fail the test. It also shows that a muted player still receives chat.
    EXPECT_EQ(wait_for(muted, "_chat_message"), std::vector<Value>{line});
    EXPECT_EQ(wait_for(other, "_chat_message"), std::vector<Value>{line});

    other.send_call(number_of("_report_command"), Value::array({bea_id}));
    const auto sent = wait_for(other, "_combat_notice");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], "Signalement transmis à la modération. Merci.");

    muted.disconnect();
    other.disconnect();
    ASSERT_EQ(files::write_atomic(folder.file("STOP"), ""), 0);
    // Waiting for the exit first means the report file is read once the process has finished with
    // it.
    EXPECT_EQ(process.wait_exit(20.0), 0);
    const auto reports = files::read_file(folder.file("reports.jsonl"), 1 << 16);
    ASSERT_TRUE(reports);
    // One newline stands for one record, so a report written twice would give 2.
    EXPECT_EQ(std::count(reports->begin(), reports->end(), '\n'), 1);
    // The muted line never entered Bea's log.
    EXPECT_EQ(reports->rfind(R"({"messages":[],"reporter":{"key":")", 0), 0u) << *reports;
    // The report was sent with Bea's peer id, yet the record must hold her account key and name,
    // which still mean something after the session.
    EXPECT_NE(reports->find(R"("target":{"key":")" + bea + R"(","name":"Bea"})"), std::string::npos)
        << *reports;
    // The server only reads the operator's file.
    EXPECT_EQ(files::read_file(folder.file("moderation.json"), 1 << 16),
              R"({"banned":[")" + ana + R"("],"muted":[")" + bea + R"("]})");
}

}  // namespace
