#pragma once

#include <cstdint>
#include <string>

// One GET as a transport is asked to perform it.
struct HttpGet {
    std::string url;
    // Bounds the whole request, from its start to its last byte.
    double timeout_seconds = 30.0;
    // The body may not pass this many bytes, in memory or in its file.
    uint64_t max_bytes = 1024 * 1024;
    // Empty: the body is kept in memory. Otherwise the body is streamed into
    // this file, which is created or emptied first and left in place on
    // failure for the caller to remove.
    std::string file;
};
