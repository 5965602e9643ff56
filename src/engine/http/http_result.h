#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How a transfer ended, in the words a caller decides on. A 404 or a
// redirect is `ok`: the transfer worked and the status says the rest.
enum class HttpOutcome {
    ok,
    cannot_resolve,
    cannot_connect,
    tls_error,
    timed_out,
    too_large,    // the body passed the request's byte limit
    write_error,  // the body could not be written into its file
    refused,      // the address or its scheme was refused before any transfer
    other,        // every other failure, a body cut short included
};

std::string_view http_outcome_name(HttpOutcome outcome);

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::other;
    // 0 when no response came.
    long status = 0;
    // The body when it was kept in memory; empty when it went into a file.
    std::string body;
    uint64_t bytes_received = 0;
};
