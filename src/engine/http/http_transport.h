#pragma once

#include <cstdint>
#include <optional>

#include "engine/http/http_get.h"
#include "engine/http/http_result.h"

// Carries out one GET at a time for an HttpRequest, advanced only by poll()
// on the caller's thread: a transport never starts a thread of its own and
// never blocks in poll().
class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    // Begins a transfer; false when it cannot begin (nothing is then under
    // way). Only called while no transfer is under way.
    virtual bool start(const HttpGet& get) = 0;
    // Advances the transfer without waiting; the result once it has ended,
    // after which no transfer is under way.
    virtual std::optional<HttpResult> poll() = 0;
    // Drops the transfer under way, if any, without a result.
    virtual void cancel() = 0;

    // Body bytes received so far by the current or last transfer.
    virtual uint64_t bytes_received() const = 0;
    // The body size the server announced; -1 while unknown.
    virtual int64_t announced_size() const = 0;
};
