#include "engine/http/http_request.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/http/fake_transport.h"

namespace {

class HttpRequestTest : public ::testing::Test {
protected:
    // The request owns its transport; the test keeps a look at it.
    std::unique_ptr<FakeTransport> owned = std::make_unique<FakeTransport>();
    FakeTransport* fake = owned.get();
    HttpRequest request{std::move(owned)};
    std::vector<HttpResult> results;
    HttpRequest::Completion record = [this](const HttpResult& result) { results.push_back(result); };
};

TEST_F(HttpRequestTest, IsBusyUntilItsResultThenIdleAndReusable) {
    request.set_timeout(6.0);
    ASSERT_TRUE(request.get("https://example.test/update.json", record));
    EXPECT_TRUE(request.busy());
    EXPECT_FALSE(request.get("https://example.test/other", record)) << "one GET at a time";
    ASSERT_EQ(fake->started().size(), 1u);

    request.poll();
    EXPECT_TRUE(results.empty()) << "no result before the transfer ends";
    fake->report_progress(40, 100);
    EXPECT_EQ(request.bytes_received(), 40u);
    EXPECT_EQ(request.announced_size(), 100);

    fake->finish(HttpOutcome::ok, 200, "{}");
    request.poll();
    request.poll();
    ASSERT_EQ(results.size(), 1u) << "the completion runs once";
    EXPECT_EQ(results[0].body, "{}");
    EXPECT_FALSE(request.busy());

    // The same request, with other settings, for the next GET.
    request.set_timeout(180.0);
    request.set_max_bytes(5000);
    request.set_download_file("/tmp/unused.part");
    ASSERT_TRUE(request.get("https://example.test/package.zip", record));
    const HttpGet& second = fake->started().back();
    EXPECT_EQ(second.url, "https://example.test/package.zip");
    EXPECT_DOUBLE_EQ(second.timeout_seconds, 180.0);
    EXPECT_EQ(second.max_bytes, 5000u);
    EXPECT_EQ(second.file, "/tmp/unused.part");
    EXPECT_DOUBLE_EQ(fake->started().front().timeout_seconds, 6.0);
    request.cancel();
}

TEST_F(HttpRequestTest, AStartTheTransportRefusesLeavesItIdleWithoutACompletion) {
    fake->refuse_next_start();
    EXPECT_FALSE(request.get("https://example.test/update.json", record));
    EXPECT_FALSE(request.busy());
    request.poll();
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(request.get("https://example.test/update.json", record)) << "the next start may work";
}

TEST_F(HttpRequestTest, CancelDropsTheCompletionUncalled) {
    ASSERT_TRUE(request.get("https://example.test/update.json", record));
    fake->finish(HttpOutcome::ok, 200, "late");
    request.cancel();
    EXPECT_FALSE(request.busy());
    EXPECT_EQ(fake->cancels(), 1);
    request.poll();
    EXPECT_TRUE(results.empty());
    request.cancel();
    EXPECT_EQ(fake->cancels(), 1) << "cancelling an idle request does nothing";
}

TEST_F(HttpRequestTest, ACompletionMayStartTheNextGetOnTheSameRequest) {
    bool chained = false;
    ASSERT_TRUE(request.get("https://example.test/update.json", [&](const HttpResult&) {
        chained = request.get("https://example.test/package.zip", record);
    }));
    fake->finish(HttpOutcome::ok, 200, "{}");
    request.poll();
    EXPECT_TRUE(chained);
    EXPECT_TRUE(request.busy());
    fake->finish(HttpOutcome::timed_out, 0);
    request.poll();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, HttpOutcome::timed_out);
}

}  // namespace
