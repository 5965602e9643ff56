/*
 * Stands in for a network transport by keeping a current request and, once the test calls
 * finish(), a pending result. The next poll() hands that result over and clears both, so the
 * transfer counts as in flight until then. Progress figures are whatever the test reports, until
 * finish() sets the received count itself.
 */
#include "engine/http/fake_transport.h"

#include <algorithm>
#include <fstream>

#include "engine/core/files.h"

bool FakeTransport::start(const HttpGet& get) {
    if (_refuse_next || _current) {
        // A refused start is not recorded and leaves the file and counters untouched.
        _refuse_next = false;
        return false;
    }
    _started.push_back(get);
    _current = get;
    _pending.reset();
    _received = 0;
    _announced = -1;
    if (!get.file.empty()) {
        // The real transport empties the file as the transfer begins.
        std::ofstream(files::native(get.file), std::ios::binary | std::ios::trunc);
    }
    return true;
}

std::optional<HttpResult> FakeTransport::poll() {
    if (!_current || !_pending) {
        return std::nullopt;
    }
    HttpResult result = std::move(*_pending);
    _pending.reset();
    _current.reset();
    return result;
}

void FakeTransport::cancel() {
    // Only a cancel that drops a transfer counts, including one finished but not yet polled.
    if (_current) {
        ++_cancels;
    }
    _current.reset();
    _pending.reset();
}

void FakeTransport::report_progress(uint64_t received, int64_t announced) {
    _received = received;
    _announced = announced;
}

void FakeTransport::finish(HttpOutcome outcome, long status, std::string_view body) {
    if (!_current) {
        return;
    }
    HttpResult result;
    result.outcome = outcome;
    result.status = status;
    // With a limit of 10, a 12-byte ok body keeps 10 bytes and becomes too large; a failure
    // outcome keeps its own name, though its body is cut as well.
    std::string_view kept = body.substr(0, std::min<uint64_t>(body.size(), _current->max_bytes));
    if (outcome == HttpOutcome::ok && kept.size() < body.size()) {
        result.outcome = HttpOutcome::too_large;
    }
    if (_current->file.empty()) {
        result.body = std::string(kept);
    } else {
        std::ofstream out(files::native(_current->file), std::ios::binary | std::ios::trunc);
        out.write(kept.data(), static_cast<std::streamsize>(kept.size()));
        if (!out.flush() && result.outcome == HttpOutcome::ok) {
            result.outcome = HttpOutcome::write_error;
        }
    }
    _received = kept.size();
    result.bytes_received = _received;
    _pending = std::move(result);
}
