#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/http/http_transport.h"

// The libcurl transport, driven through its multi interface so that a poll
// only does what the sockets allow and returns at once.
//
// Every transfer is locked down whatever the caller asks: https only, for
// redirects as well; no redirect followed (a 3xx is handed back as it is);
// the peer's certificate and host name verified; TLS 1.2 or newer; a
// whole-request time-out with a shorter connect time-out; no signals; no
// content encoding, so the bytes received are the file's own bytes; the
// body's byte limit also given to libcurl, which refuses an announced size
// above it before the body starts.
//
// Certificates are checked against the system's store. Only the code that
// makes the transport can name another CA file (the tests do); no option or
// environment variable can.
class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    explicit CurlTransport(std::string ca_file);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    bool start(const HttpGet& get) override;
    std::optional<HttpResult> poll() override;
    void cancel() override;
    uint64_t bytes_received() const override { return _received; }
    int64_t announced_size() const override { return _announced; }

private:
    static size_t on_body(char* data, size_t size, size_t count, void* self);
    size_t take_body(const char* data, size_t length);
    HttpOutcome outcome_of(int code) const;
    int64_t read_announced_size() const;
    void finish_transfer();

    std::string _ca_file;
    void* _multi = nullptr;  // CURLM
    void* _easy = nullptr;   // CURL, while a transfer is under way
    std::FILE* _file = nullptr;
    std::string _body;
    uint64_t _max_bytes = 0;
    uint64_t _received = 0;
    bool _too_large = false;
    int64_t _announced = -1;
};
