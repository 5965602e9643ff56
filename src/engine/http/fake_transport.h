#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/http/http_transport.h"

// A transport whose transfers the test ends by hand, for callers' state
// machines (the boot screen's steps) without a network. Like the real one it
// streams a body into the request's file and keeps to the byte limit, so what
// lands on disk is what a caller would find.
class FakeTransport : public HttpTransport {
public:
    bool start(const HttpGet& get) override;
    std::optional<HttpResult> poll() override;
    void cancel() override;
    uint64_t bytes_received() const override { return _received; }
    int64_t announced_size() const override { return _announced; }

    // The next start() fails, once.
    void refuse_next_start() { _refuse_next = true; }
    // Progress of the transfer under way, as a server would drip it.
    void report_progress(uint64_t received, int64_t announced);
    // Ends the transfer under way at the next poll(). An ok body longer than
    // the byte limit ends as too large after the limit's worth of bytes, as
    // the real transport would; a body goes into the request's file when it
    // names one.
    void finish(HttpOutcome outcome, long status, std::string_view body = {});

    bool in_flight() const { return _current.has_value(); }
    // Every GET started, in order (cancelled ones included).
    const std::vector<HttpGet>& started() const { return _started; }
    int cancels() const { return _cancels; }

private:
    std::optional<HttpGet> _current;
    std::optional<HttpResult> _pending;
    std::vector<HttpGet> _started;
    uint64_t _received = 0;
    int64_t _announced = -1;
    bool _refuse_next = false;
    int _cancels = 0;
};
