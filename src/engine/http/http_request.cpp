/*
 * Wraps a transport in a busy flag and a completion callback. get() copies the current settings
 * into a request, poll() carries the result to the callback, and cancel(), which the destructor
 * also uses, drops both.
 */
#include "engine/http/http_request.h"

#include <utility>

HttpRequest::HttpRequest(std::unique_ptr<HttpTransport> transport) : _transport(std::move(transport)) {}

HttpRequest::~HttpRequest() {
    cancel();
}

bool HttpRequest::get(std::string_view url, Completion completion) {
    if (_busy) {
        return false;
    }
    HttpGet request;
    request.url = std::string(url);
    request.timeout_seconds = _timeout_seconds;
    request.max_bytes = _max_bytes;
    request.file = _download_file;
    if (!_transport->start(request)) {
        return false;
    }
    _busy = true;
    _completion = std::move(completion);
    return true;
}

void HttpRequest::poll() {
    if (!_busy) {
        return;
    }
    std::optional<HttpResult> result = _transport->poll();
    if (!result) {
        return;
    }
    // Idle before the completion runs, so that it may start the next GET.
    _busy = false;
    // Moved to a local so that a get() made inside the completion can store a new one without
    // destroying the function still running.
    Completion completion = std::move(_completion);
    _completion = nullptr;
    if (completion) {
        completion(*result);
    }
}

void HttpRequest::cancel() {
    if (!_busy) {
        return;
    }
    _transport->cancel();
    _busy = false;
    _completion = nullptr;
}
