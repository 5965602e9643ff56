/*
 * Drives a TalvaneUpdateNotice with a fake clock, platform and HTTP transport, and records the
 * versions it announces. NoticeWorld puts the notice in a scene tree, where time passes only
 * through process_frame. An answer is delivered by finishing the request in flight and running one
 * more frame. The tests cover which manifests count as news, what turns the checks off, when
 * requests start, and what applying an update calls.
 */
#include "client/talvane_update_notice.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/talvane_version.h"
#include "engine/core/clock.h"
#include "engine/core/platform.h"
#include "engine/http/fake_transport.h"
#include "engine/http/http_request.h"
#include "engine/scene/scene_tree.h"

namespace {

const std::string URL = "https://maj.talvane.test/wp-content/uploads/zudevudo/update.json";

// A running game scene with the notice in it, on a fake transport.
struct NoticeWorld {
    explicit NoticeWorld(std::vector<std::string> arguments = {}, bool editor = false) {
        platform.user_arguments = std::move(arguments);
        platform.editor = editor;
        // Clock and platform must be in the tree before the notice is created, since a first
        // request may start during creation and depends on the platform's switches.
        tree.set_clock(&clock);
        tree.services().platform = &platform;
        TalvaneUpdateNotice::Setup setup;
        setup.manifest_url = URL;
        // The notice receives ownership of the transport. The world keeps a bare pointer to it so
        // that the tests can look at requests and finish them.
        setup.make_transport = [this] {
            auto made = std::make_unique<FakeTransport>();
            fake = made.get();
            return made;
        };
        notice = tree.root()->emplace_child<TalvaneUpdateNotice>(std::move(setup));
        notice->update_available.connect([this](const std::string& version) { announced.push_back(version); });
    }
    // The content version belongs to the whole process, not to this world. Without the reset, the
    // 0.70.0 set by one test would still be in force in the next.
    ~NoticeWorld() { TalvaneVersion::set_content_version(""); }

    void seconds(double total) {
        // Time is cut into frames of at most one second: 2.5 becomes 1, 1 and 0.5. The 1e-9 limit
        // avoids an extra frame for a rounding remainder.
        for (double left = total; left > 1e-9; left -= 1.0) tree.process_frame(std::min(1.0, left));
    }
    void answer(HttpOutcome outcome, long status, const std::string& body) {
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(fake->in_flight());
        fake->finish(outcome, status, body);
        // A frame of zero length lets the notice handle the answer without moving the ten-minute
        // count.
        tree.process_frame(0.0);
    }

    // The tree holds pointers to the clock and the platform, so both are declared before it and
    // are destroyed after it.
    FakeClock clock;
    Platform platform = Platform::desktop_for_tests();
    SceneTree tree;
    FakeTransport* fake = nullptr;
    TalvaneUpdateNotice* notice = nullptr;
    std::vector<std::string> announced;
};

TEST(TalvaneUpdateNoticeTest, EachNewerVersionIsAnnouncedOnce) {
    NoticeWorld w;
    struct Step {
        Value data;
        std::vector<std::string> announced;  // everything announced so far
        const char* why;
    };
    const std::vector<std::string> none;
    // The rows run in order on one notice, so each list holds the earlier announcements too.
    // 0.68.0 is news once; its second row adds nothing.
    const Step steps[] = {
        {Value{{"version", TalvaneVersion::VERSION}}, none, "the version the game runs"},
        {Value{{"version", "0.66.9"}}, none, "an older one"},
        {Value{{"version", "0.68"}}, none, "not a version text"},
        {Value{{"version", 68}}, none, "not a text"},
        {Value::array({"0.68.0"}), none, "not an object"},
        {Value{{"version", "0.68.0"}}, {"0.68.0"}, "newer, without the boot screen's other keys"},
        {Value{{"version", "0.68.0"}, {"files", 1}}, {"0.68.0"}, "the same again"},
        {Value{{"version", "0.69.0"}}, {"0.68.0", "0.69.0"}, "a still newer one"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        w.notice->consider(step.data);
        EXPECT_EQ(w.announced, step.announced);
    }
    // Once a package of 0.70.0 is mounted, the game runs 0.70.0.
    TalvaneVersion::set_content_version("0.70.0");
    w.notice->consider(Value{{"version", "0.70.0"}});
    // 0.69.5 is above the last announced 0.69.0 but below the running 0.70.0, so being newer than
    // the last announcement is not enough.
    w.notice->consider(Value{{"version", "0.69.5"}});
    EXPECT_EQ(w.announced, (std::vector<std::string>{"0.68.0", "0.69.0"})) << "the installed content is no news";
}

TEST(TalvaneUpdateNoticeTest, OnlyTheBareSwitchesTurnItOff) {
    struct Case {
        std::vector<std::string> arguments;
        bool editor;
        bool enabled;
    };
    // A switch followed by "=" and a value is a different argument and leaves the checks on. The
    // row with "--host" shows that a switch also counts when it is not the first argument.
    const Case cases[] = {
        {{}, false, true},
        {{"--test-mode"}, false, false},
        {{"--test-mode=1"}, false, true},
        {{"--server"}, false, false},
        {{"--server=true"}, false, true},
        {{"--no-update"}, false, false},
        {{"--no-update=yes"}, false, true},
        {{"--host", "--test-mode"}, false, false},
        {{}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? std::string(c.editor ? "editor" : "none") : c.arguments.back());
        NoticeWorld w(c.arguments, c.editor);
        EXPECT_EQ(w.notice->enabled(), c.enabled);
        // The transport is made even when the notice is off, so the pointer can be read in every
        // case.
        ASSERT_NE(w.fake, nullptr);
        EXPECT_EQ(w.fake->started().size(), c.enabled ? 1u : 0u) << "a check at creation";
        if (!c.enabled) {
            // Passes the interval and then resumes, the two events that would start another
            // request if the notice were on.
            w.seconds(TalvaneUpdateNotice::INTERVAL + 1.0);
            w.tree.notify(Notification::application_resumed);
            EXPECT_TRUE(w.fake->started().empty()) << "off, it never asks";
        }
    }
}

TEST(TalvaneUpdateNoticeTest, ChecksEveryTenMinutesAndOnResumeOneRequestAtATime) {
    NoticeWorld w;
    ASSERT_EQ(w.fake->started().size(), 1u);
    EXPECT_EQ(w.fake->started()[0].url, URL);
    EXPECT_EQ(w.fake->started()[0].timeout_seconds, TalvaneUpdateNotice::REQUEST_TIMEOUT);
    w.tree.notify(Notification::application_resumed);
    EXPECT_EQ(w.fake->started().size(), 1u) << "a resume during a check starts no second request";
    w.answer(HttpOutcome::ok, 404, R"({"version": "0.99.0"})");
    EXPECT_TRUE(w.announced.empty()) << "only a 200 counts";
    w.tree.notify(Notification::application_resumed);
    ASSERT_EQ(w.fake->started().size(), 2u);
    w.answer(HttpOutcome::ok, 200, R"({"version": "0.99.0"})");
    EXPECT_EQ(w.announced, std::vector<std::string>{"0.99.0"});

    // The earlier answers used frames of zero length, so the running time is still 0 here. 599
    // seconds start nothing, and the 600th starts the third request.
    w.seconds(TalvaneUpdateNotice::INTERVAL - 1.0);
    EXPECT_EQ(w.fake->started().size(), 2u);
    w.seconds(1.0);
    EXPECT_EQ(w.fake->started().size(), 3u) << "600 s of running time";
    w.answer(HttpOutcome::timed_out, 0, "");
    w.seconds(TalvaneUpdateNotice::INTERVAL);
    EXPECT_EQ(w.fake->started().size(), 4u) << "a failure waits for the next check";
}

TEST(TalvaneUpdateNoticeTest, ApplySavesThenRestartsThenQuitsAndOnAndroidOnlyQuits) {
    struct Case {
        Platform platform;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {Platform::desktop_for_tests(), {"save", "restart", "quit"}},
        {Platform::phone_for_tests(), {"save", "quit"}},
    };
    // The hooks write into one list, so the order is checked as well as the calls: the save must
    // come before anything that ends the game. The phone case is given a restart hook too, and
    // must leave it alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform.os_name);
        std::vector<std::string> calls;
        TalvaneUpdateNotice::ApplyHooks hooks;
        hooks.save = [&] { calls.push_back("save"); };
        hooks.restart = [&] { calls.push_back("restart"); };
        hooks.quit = [&] { calls.push_back("quit"); };
        TalvaneUpdateNotice::apply(c.platform, hooks);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(TalvaneUpdateNoticeTest, TheTreesHooksAskForARestartWithoutArgumentsAndQuit) {
    NoticeWorld w({"--join=192.168.1.4"});
    int saves = 0;
    // Nothing restarts during the test: the tree's hooks only leave requests on the platform and
    // the tree, which are read below. The "--join" argument given above must not be carried over.
    TalvaneUpdateNotice::apply(w.platform, TalvaneUpdateNotice::tree_hooks(w.tree, [&] { ++saves; }));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(w.platform.restart_on_exit);
    EXPECT_TRUE(w.platform.restart_arguments.empty()) << "the next start goes through the update check";
    EXPECT_TRUE(w.tree.quit_requested());
    EXPECT_EQ(w.tree.exit_code(), 0);
}

}  // namespace
