#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/http/http_transport.h"

// One HTTP GET at a time, advanced by poll() once a frame on the main thread.
// It is idle or busy; a finished or cancelled request is idle again and can
// be reused with other settings.
//
// The completion runs inside poll(), exactly once per started request and
// never after cancel(). The request is already idle when it runs, so the
// completion may start the next GET on the same request (a manifest, then the
// package it names).
class HttpRequest {
public:
    using Completion = std::function<void(const HttpResult&)>;

    explicit HttpRequest(std::unique_ptr<HttpTransport> transport);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Settings for the next get(); they leave a transfer under way alone.
    void set_timeout(double seconds) { _timeout_seconds = seconds; }
    void set_max_bytes(uint64_t bytes) { _max_bytes = bytes; }
    // Streams the next bodies into `path`; an empty path keeps them in memory.
    void set_download_file(std::string_view path) { _download_file = std::string(path); }

    // False while busy or when the transport cannot begin; the completion is
    // then never called.
    bool get(std::string_view url, Completion completion);
    void poll();
    // Stops the transfer under way; its completion is dropped uncalled.
    void cancel();

    bool busy() const { return _busy; }
    uint64_t bytes_received() const { return _transport->bytes_received(); }
    // -1 while the server has not announced the body's size.
    int64_t announced_size() const { return _transport->announced_size(); }

private:
    std::unique_ptr<HttpTransport> _transport;
    double _timeout_seconds = 30.0;
    uint64_t _max_bytes = 1024 * 1024;
    std::string _download_file;
    bool _busy = false;
    Completion _completion;
};
