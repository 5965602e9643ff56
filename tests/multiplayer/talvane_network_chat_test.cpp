/*
 * Drives the chat relay and the report log of a server with four players. A test speaks or reports
 * as a player index, then reads the lines and notices each peer received, the account's chat_log
 * and reports.jsonl. The chat_log joins the two halves: the cleaned lines kept for a player are
 * the ones a report about that player carries. Pacing is counted in steps, 60 to the second, so
 * the step count given with a line decides whether the next one is accepted.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/files.h"
#include "multiplayer/social_server.h"

namespace {

constexpr const char* NO_GROUP = "Vous n'êtes dans aucun groupe : invitez quelqu'un tout près.";

// Ana, Bea and Cid in one party; Dan alone.
struct Chatting : Gathering {
    // Sets the membership up directly, without invitations. It is held twice, as the party's list
    // of peer ids and as the party number in each account, and both have to agree.
    Chatting() {
        session().parties[7] = {ids[0], ids[1], ids[2]};
        for (int who = 0; who < 3; ++who) account(who).party = 7;
    }
};

TEST(TalvaneNetworkChat, LinesReachEveryoneTheirPartyOrShowAnEmote) {
    struct Case {
        int from;
        const char* line;
        // Player indexes, not peer ids: 0 is Ana, 1 Bea, 2 Cid and 3 Dan.
        std::vector<int> reached;
        const char* shown;
        const char* notice;  // to the sender
    };
    // An emote matches in any case, bare or after "/e", and words after it are not shown. "/dance"
    // is no emote, so it goes out as plain text.
    const std::vector<Case> cases = {
        {3, "bonjour", {0, 1, 2, 3}, "bonjour", ""},
        {0, "/g bonjour", {0, 1, 2}, "[Groupe] bonjour", ""},
        {3, "/g bonjour", {}, "", NO_GROUP},
        {1, "/DANSE", {0, 1, 2, 3}, "* Bea danse joyeusement *", ""},
        {1, "/e danse", {0, 1, 2, 3}, "* Bea danse joyeusement *", ""},
        {2, "/dance", {0, 1, 2, 3}, "/dance", ""},
        {2, "/salut tout le monde", {0, 1, 2, 3}, "* Cid salue de la main *", ""},
        // Cleaning leaves "/g", which is said as typed.
        {0, "/g ", {0, 1, 2, 3}, "/g", ""},
        {0, "\u200B\u202E  \t", {}, "", ""},
    };
    Chatting room;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        room.clear();
        room.say(c.from, c.line, 70);  // past the sender's pacing for the next row
        for (int who = 0; who < 4; ++who) {
            const bool reached = std::find(c.reached.begin(), c.reached.end(), who) != c.reached.end();
            const std::string author = room.account(c.from).name;
            // Compares the whole list, so a party line that leaks to Dan or a line delivered twice
            // fails too.
            EXPECT_EQ(room.lines(who), reached ? std::vector<std::string>{author + ": " + c.shown}
                                               : std::vector<std::string>{})
                << "player " << who;
        }
        // Ana is among the receivers of each row that is relayed, so her peer is enough to check
        // the author's id.
        for (const Value& args : room.peer(0).of("_chat_message")) EXPECT_EQ(args[0], room.ids[c.from]);
        EXPECT_EQ(room.last_notice(c.from), c.notice);
    }
}

TEST(TalvaneNetworkChat, ALineWithinASecondOfTheLastIsDroppedWithoutAWord) {
    Chatting room;
    room.say(3, "un", 30);    // 0.5 s later:
    room.say(3, "deux", 30);  // dropped; the first line is 1.0 s old after these steps
    // Sent 60 steps after "un" and accepted, so the dropped "deux" did not start the second anew.
    room.say(3, "trois", 2);
    EXPECT_EQ(room.lines(0), (std::vector<std::string>{"Dan: un", "Dan: trois"}));
    EXPECT_TRUE(room.notices(3).empty());
    EXPECT_EQ(room.account(3).chat_log, (std::vector<std::string>{"un", "trois"}));
}

TEST(TalvaneNetworkChat, TheLogKeepsTheLastFiveCleanedLinesIncludingAGroupLineWithoutParty) {
    Chatting room;
    // Six lines for a log of five, so "un" falls out. The 61 steps put each line just past the
    // pacing of one second.
    for (const char* line : {"un", "deux", "trois", "quatre", "/g  tout   seul", "six"})
        room.say(3, line, 61);
    // The group line reached nobody but is logged, with its runs of spaces reduced to one.
    EXPECT_EQ(room.account(3).chat_log,
              (std::vector<std::string>{"deux", "trois", "quatre", "/g tout seul", "six"}));
}

// The relay cleans what it is sent: a line near the wire's 4 KiB arrives cut to 120 code points.
TEST(TalvaneNetworkChat, AHostileLineIsCleanedAndCutOnTheServer) {
    Chatting room;
    // The control character is removed before the cut: all 120 places go to the letters.
    room.say(3, "\x01" + std::string(4090, 'x'));
    ASSERT_EQ(room.lines(0).size(), 1u);
    EXPECT_EQ(room.lines(0)[0], "Dan: " + std::string(120, 'x'));
}

// --- reports ---------------------------------------------------------------------

TEST(TalvaneNetworkChat, AReportLineCarriesTheTargetsLastLinesInSortedCompactJson) {
    Chatting room;
    room.say(1, "bonjour", 61);
    // The quotes have to come out escaped in the JSON, the accented letters as they are.
    room.say(1, "l'été \"chaud\"", 61);
    room.report(0, room.ids[1]);
    EXPECT_EQ(room.last_notice(0), "Signalement transmis à la modération. Merci.");
    const auto text = files::read_file(files::join(room.session().save_directory, "reports.jsonl"), 1 << 16);
    ASSERT_TRUE(text);
    // "time" sorts after the other keys, so the first group holds everything before it for an
    // exact comparison and the second holds the time. The pattern contains a closing bracket
    // followed by a quote, hence the named raw string delimiter.
    const std::regex shape(R"re(^(.*)"time":"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})"\}\n$)re");
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(*text, parts, shape)) << *text;
    EXPECT_EQ(parts[1].str(), R"({"messages":["bonjour","l'été \"chaud\""],"reporter":{"key":")" +
                                  room.keys[0] + R"(","name":"Ana"},"target":{"key":")" + room.keys[1] +
                                  R"(","name":"Bea"},)");
    // The scene's fake clock started at 1,700,000,000 s after the epoch and runs with the steps.
    EXPECT_EQ(parts[2].str().substr(0, 17), "2023-11-14T22:13:");
}

TEST(TalvaneNetworkChat, ReportsAreRefusedForNobodyAndPacedThirtySecondsApart) {
    Chatting room;
    const std::string nobody = "Joueur introuvable : il a peut-être quitté la partie.";
    const std::string soon = "Signalement déjà envoyé il y a peu. Réessayez dans un instant.";
    const std::string sent = "Signalement transmis à la modération. Merci.";
    struct Case {
        int64_t target;
        int wait_steps;  // after the report
        std::string notice;
    };
    // The report takes one step itself. After the first accepted one, 1 + 1740 steps pass, so the
    // next comes at step 1741 and is too soon; 1 + 58 more make 1800, exactly 30 s. The refusals
    // before it start no interval, and the one in between does not restart it.
    const std::vector<Case> cases = {
        {room.ids[0], 1, nobody},       // oneself
        {99, 1, nobody},                // nobody with that id
        {int64_t{1} << 40, 1, nobody},  // beyond any peer id, not wrapped onto one
        {-1, 1, nobody},
        {room.ids[1], 60 * 29, sent},  // the first at once
        {room.ids[2], 58, soon},       // 29 s and a bit later
        {room.ids[2], 1, sent},        // 30 s after the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        room.clear();
        room.report(0, c.target, 1);
        EXPECT_EQ(room.notices(0), std::vector<std::string>{c.notice});
        room.server.pump(c.wait_steps);
    }
    const auto text = files::read_file(files::join(room.session().save_directory, "reports.jsonl"), 1 << 16);
    ASSERT_TRUE(text);
    // One line for each of the two reports that were accepted.
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 2);
}

TEST(TalvaneNetworkChat, AReportThatCannotBeWrittenSaysSoAndStillStartsTheInterval) {
    Chatting room;
    // A folder under the file's name makes the write fail.
    ASSERT_EQ(files::make_dirs(files::join(room.session().save_directory, "reports.jsonl")), 0);
    room.report(0, room.ids[1]);
    EXPECT_EQ(room.last_notice(0), "Signalement impossible à enregistrer pour le moment.");
    room.report(0, room.ids[1]);
    EXPECT_EQ(room.last_notice(0), "Signalement déjà envoyé il y a peu. Réessayez dans un instant.");
}

TEST(TalvaneNetworkChat, AMutedPlayersLineIsRefusedAndNeverReachesAReport) {
    Chatting room;
    ASSERT_EQ(files::write_atomic(files::join(room.session().save_directory, "moderation.json"),
                                  R"({"muted":[")" + room.keys[1] + R"("]})"),
              0);
    // The file is written after the server has started, so it has to be loaded by hand.
    room.session().load_moderation();
    room.say(1, "/g chut", 61);
    // The mute covers emotes as well as party lines. The 61 steps in between keep the pacing from
    // dropping this line without a notice.
    room.say(1, "/danse", 61);
    EXPECT_EQ(room.notices(1), (std::vector<std::string>{"Discussion suspendue par la modération.",
                                                         "Discussion suspendue par la modération."}));
    for (int who = 0; who < 4; ++who) EXPECT_TRUE(room.lines(who).empty());
    room.report(0, room.ids[1]);
    const auto text = files::read_file(files::join(room.session().save_directory, "reports.jsonl"), 1 << 16);
    ASSERT_TRUE(text);
    // The report itself goes through, with an empty list because the refused lines were not
    // logged.
    EXPECT_NE(text->find(R"({"messages":[],)"), std::string::npos) << *text;
}

}  // namespace
