/*
 * Runs real HTTPS transfers against a local server to check the curl transport through the request
 * class that owns it. The suite writes two files into a temporary folder, starts the server on
 * that folder, and gives requests the server's CA so that its certificate is accepted. A transfer
 * advances while the test polls, and its callback delivers the result during those polls. The
 * cases cover trust, statuses, time-outs, size limits, streaming to a file and progress during a
 * transfer.
 */
#include "engine/http/curl_transport.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/http/http_request.h"
#include "support/https_fixture_server.h"
#include "support/temp_dir.h"

namespace {

// Every byte value, in a size that takes many reads.
std::string big_body() {
    std::string body;
    for (int i = 0; i < 300'000; ++i) {
        // Since 7 is odd, 256 steps in a row give each byte value once, and i / 256 shifts the
        // next block by one: it starts at 1 where the first starts at 0. A lost, repeated or
        // swapped block would therefore show in a comparison.
        body.push_back(static_cast<char>((i * 7 + i / 256) % 256));
    }
    return body;
}

const std::string SMALL = "Bonjour, Talvane.\n";
const std::string BIG = big_body();

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A real HTTPS server on 127.0.0.1, started once for the suite.
class CurlTransportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        served = std::make_unique<TempDir>();
        // The temporary stream closes at the end of its statement, so the file is complete before
        // the server starts.
        std::ofstream(served->file("small.txt"), std::ios::binary) << SMALL;
        std::ofstream(served->file("big.bin"), std::ios::binary) << BIG;
        server = std::make_unique<HttpsFixtureServer>(served->path());
    }
    static void TearDownTestSuite() {
        // The server goes first, because it serves files from the folder that is deleted next.
        server.reset();
        served.reset();
    }
    // A fatal failure in SetUp() keeps the test body from running, so no test talks to a server
    // that did not start.
    void SetUp() override { ASSERT_TRUE(server->ready()) << "python3 and openssl make the test server"; }

    static std::unique_ptr<HttpRequest> trusting_request() {
        return std::make_unique<HttpRequest>(std::make_unique<CurlTransport>(server->ca_file()));
    }

    // Polls as a frame loop would until the result comes. The deadline only
    // keeps a broken transfer from hanging the suite.
    static HttpResult run(HttpRequest& request, const std::string& url) {
        HttpResult result;
        bool done = false;
        // The callback writes to this function's locals, so it must not run after the function
        // returns.
        if (!request.get(url, [&](const HttpResult& r) {
                result = r;
                done = true;
            })) {
            ADD_FAILURE() << "the GET did not start: " << url;
            return result;
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            request.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!done) {
            // The caller may use the request again. Without the cancel, a late result could still
            // reach the callback, whose captured variables would be gone by then.
            request.cancel();
            ADD_FAILURE() << "no result for " << url;
        }
        return result;
    }

    // Static, because the suite's set-up runs once, before any test object exists. They are
    // created there, not at program start.
    static inline std::unique_ptr<TempDir> served;
    static inline std::unique_ptr<HttpsFixtureServer> server;
};

TEST_F(CurlTransportTest, OnlyTheCaGivenByItsMakerIsTrusted) {
    // This CA file is not the one behind the server's certificate, so the handshake must fail.
    // Comparing names rather than enum values makes a failure readable.
    HttpRequest other_ca(std::make_unique<CurlTransport>(server->other_ca_file()));
    EXPECT_EQ(http_outcome_name(run(other_ca, server->url("/files/small.txt")).outcome), "TLS error");
    // The system's store does not know the test CA either.
    HttpRequest system_store(std::make_unique<CurlTransport>());
    EXPECT_EQ(http_outcome_name(run(system_store, server->url("/files/small.txt")).outcome), "TLS error");
}

TEST_F(CurlTransportTest, TheStatusAndBodyComeBackAsServed) {
    struct Case {
        std::string url;
        HttpOutcome outcome;
        long status;
        std::string body;
        const char* why;
    };
    const Case cases[] = {
        {server->url("/files/small.txt"), HttpOutcome::ok, 200, SMALL, "a file"},
        {server->url("/files/missing.txt"), HttpOutcome::ok, 404, "not found",
         "a missing file is a status, not a failure"},
        {server->url("/redirect/small.txt"), HttpOutcome::ok, 302, "",
         "a redirect is handed back, never followed"},
        {server->url("/redirect-plain/small.txt"), HttpOutcome::ok, 302, "", "nor one to plain http"},
        {"http://127.0.0.1:" + std::to_string(server->port()) + "/files/small.txt", HttpOutcome::refused, 0,
         "", "plain http is refused before any byte is sent"},
        {server->url("/truncated/small.txt"), HttpOutcome::other, 200, SMALL.substr(0, SMALL.size() / 2),
         "a body cut short of its announced length"},
    };
    // One request serves the cases in turn, so a refused or broken transfer must leave it able to
    // start the next.
    std::unique_ptr<HttpRequest> request = trusting_request();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HttpResult result = run(*request, c.url);
        EXPECT_EQ(http_outcome_name(result.outcome), http_outcome_name(c.outcome));
        EXPECT_EQ(result.status, c.status);
        // The body counts only for a completed transfer. For the truncated case the table names
        // the half that was sent, but only the outcome and status are compared.
        if (result.outcome == HttpOutcome::ok) {
            EXPECT_EQ(result.body, c.body);
        }
    }
}

TEST_F(CurlTransportTest, AStalledTransferEndsAtItsTimeOut) {
    std::unique_ptr<HttpRequest> request = trusting_request();
    // One second, far below the 120 that run() waits, so the result comes from the request's own
    // time-out.
    request->set_timeout(1.0);
    EXPECT_EQ(run(*request, server->url("/stall")).outcome, HttpOutcome::timed_out);
}

TEST_F(CurlTransportTest, TheByteLimitAbortsALargerBody) {
    TempDir folder;
    struct Case {
        std::string path;
        uint64_t limit;
        bool to_file;
        HttpOutcome outcome;
        const char* why;
    };
    // The limit is inclusive: 300000 bytes pass under a limit of 300000. A body with no announced
    // size can be judged only by counting what arrives, so it is tried both in memory and to a
    // file.
    const Case cases[] = {
        {"/files/big.bin", 1000, false, HttpOutcome::too_large, "an announced size above the limit"},
        {"/unannounced/big.bin", 1000, false, HttpOutcome::too_large, "a body that announces no size"},
        {"/unannounced/big.bin", 1000, true, HttpOutcome::too_large, "the limit holds for a file too"},
        {"/files/big.bin", BIG.size(), true, HttpOutcome::ok, "a body exactly at the limit"},
        {"/unannounced/big.bin", BIG.size(), false, HttpOutcome::ok,
         "an unannounced body exactly at the limit"},
    };
    std::unique_ptr<HttpRequest> request = trusting_request();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        request->set_max_bytes(c.limit);
        // Set again for each case, since the request is reused: the empty path replaces the file
        // of an earlier case and keeps the body in memory.
        request->set_download_file(c.to_file ? folder.file("body.part") : "");
        HttpResult result = run(*request, server->url(c.path));
        EXPECT_EQ(http_outcome_name(result.outcome), http_outcome_name(c.outcome));
        // Holds for aborted transfers too: bytes past the limit are not counted as received.
        EXPECT_LE(result.bytes_received, c.limit);
    }
}

TEST_F(CurlTransportTest, AStreamedBodyIsTheServedFileByteForByte) {
    TempDir folder;
    std::unique_ptr<HttpRequest> request = trusting_request();
    request->set_max_bytes(BIG.size());
    request->set_download_file(folder.file("big.bin.part"));
    HttpResult result = run(*request, server->url("/files/big.bin"));
    EXPECT_EQ(result.outcome, HttpOutcome::ok);
    EXPECT_EQ(result.status, 200);
    EXPECT_TRUE(result.body.empty()) << "a streamed body is not kept in memory";
    EXPECT_EQ(result.bytes_received, BIG.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print both 300000-byte strings.
    EXPECT_TRUE(read_bytes(folder.file("big.bin.part")) == BIG);
}

TEST_F(CurlTransportTest, ProgressIsReadableWhileTheBodyArrives) {
    TempDir folder;
    std::unique_ptr<HttpRequest> request = trusting_request();
    request->set_max_bytes(BIG.size());
    request->set_download_file(folder.file("big.bin.part"));
    bool done = false;
    ASSERT_TRUE(request->get(server->url("/held/big.bin"), [&](const HttpResult& r) {
        done = true;
        EXPECT_EQ(r.outcome, HttpOutcome::ok);
    }));
    // The server holds the second half back until it is released.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Also stops when the transfer ends early or the deadline passes, so a fault shows up in the
    // checks below and not as a hang.
    while (request->bytes_received() < BIG.size() / 2 && !done &&
           std::chrono::steady_clock::now() < deadline) {
        request->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(request->busy());
    // Exactly 150000 bytes, since the server sends no more before the release, while the announced
    // size is already the full 300000.
    EXPECT_EQ(request->bytes_received(), BIG.size() / 2);
    EXPECT_EQ(request->announced_size(), static_cast<int64_t>(BIG.size()));

    // The first request is still busy with its transfer, so a second one has to carry the release.
    std::unique_ptr<HttpRequest> release = trusting_request();
    bool released = false;
    ASSERT_TRUE(release->get(server->url("/release"), [&](const HttpResult&) { released = true; }));
    // Both need polling: the release has to go out before the held half can arrive. The deadline
    // is the one set above, shared by both loops.
    while (!(done && released) && std::chrono::steady_clock::now() < deadline) {
        request->poll();
        release->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(request->bytes_received(), BIG.size());
    EXPECT_EQ(request->announced_size(), static_cast<int64_t>(BIG.size()));
}

}  // namespace
