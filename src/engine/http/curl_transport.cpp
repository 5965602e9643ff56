/*
 * Runs one HTTPS GET at a time on a libcurl multi handle that lives as long as the transport, with
 * a fresh easy handle for each transfer. Starting only prepares the handles and the target file;
 * the network work happens inside poll(), which also triggers the body callback, so one thread
 * drives everything. The easy handle being set is what marks a transfer as under way. A finished,
 * cancelled or failed transfer must give up its easy handle and its file before the next can
 * begin.
 */
#include "engine/http/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>

#include "engine/core/files.h"

namespace {

// libcurl's global set-up is meant to run once per process, however many transports are made, even
// from several threads.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* multi_of(void* handle) {
    return static_cast<CURLM*>(handle);
}
CURL* easy_of(void* handle) {
    return static_cast<CURL*>(handle);
}

// The connect phase gets half the whole time-out, at most 10 s, so a host
// that never answers fails as unreachable with time left over.
long connect_timeout_ms(long whole_ms) {
    // 30 s gives 10 s and 8 s gives 4 s. The floor of 1 matters because libcurl reads 0 as its
    // own, much longer default.
    return std::clamp(whole_ms / 2, 1L, 10'000L);
}

}  // namespace

CurlTransport::CurlTransport() : CurlTransport(std::string()) {}

CurlTransport::CurlTransport(std::string ca_file) : _ca_file(std::move(ca_file)) {
    global_init();
    _multi = curl_multi_init();
}

CurlTransport::~CurlTransport() {
    // The easy handle has to leave the multi handle before that one is destroyed.
    cancel();
    if (_multi) {
        curl_multi_cleanup(multi_of(_multi));
    }
}

bool CurlTransport::start(const HttpGet& get) {
    if (!_multi || _easy) {
        return false;
    }
    // Counters of the last transfer stay readable until this point, where the next one resets
    // them.
    _body.clear();
    _received = 0;
    _too_large = false;
    _announced = -1;
    _max_bytes = get.max_bytes;
    if (!get.file.empty()) {
        _file = std::fopen(files::native(get.file).c_str(), "wb");
        if (!_file) {
            return false;
        }
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        // The file is already open here and must be closed on this path too.
        finish_transfer();
        return false;
    }
    _easy = easy;
    // A time-out under a millisecond would truncate to 0, which libcurl takes as no time-out at
    // all.
    long whole_ms = std::max(1L, static_cast<long>(get.timeout_seconds * 1000.0));
    // curl_off_t is signed, so a larger limit is capped instead of turning negative. A limit of 0
    // switches libcurl's own check off, and take_body() then refuses the first byte.
    curl_off_t max_size = static_cast<curl_off_t>(
        std::min<uint64_t>(get.max_bytes, static_cast<uint64_t>(std::numeric_limits<curl_off_t>::max())));
    // The chain stops at the first option libcurl rejects, so a library lacking one of them makes
    // start() fail instead of running with looser settings.
    bool set = curl_easy_setopt(easy, CURLOPT_URL, get.url.c_str()) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, whole_ms) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connect_timeout_ms(whole_ms)) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, max_size) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransport::on_body) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK;
    if (set && !_ca_file.empty()) {
        // Clearing the CA directory keeps libcurl's default one from adding authorities beside the
        // named file.
        set = curl_easy_setopt(easy, CURLOPT_CAINFO, _ca_file.c_str()) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr) == CURLE_OK;
    }
    if (!set || curl_multi_add_handle(multi_of(_multi), easy) != CURLM_OK) {
        // The handle never joined the multi handle, so it is freed without being removed first.
        curl_easy_cleanup(easy);
        _easy = nullptr;
        finish_transfer();
        return false;
    }
    return true;
}

std::optional<HttpResult> CurlTransport::poll() {
    if (!_easy) {
        return std::nullopt;
    }
    int running = 0;
    curl_multi_perform(multi_of(_multi), &running);
    _announced = read_announced_size();
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_of(_multi), &queued)) {
        if (message->msg != CURLMSG_DONE || message->easy_handle != _easy) {
            continue;
        }
        HttpResult result;
        // The message is read before the handle is removed, because removal invalidates it.
        result.outcome = outcome_of(message->data.result);
        curl_easy_getinfo(easy_of(_easy), CURLINFO_RESPONSE_CODE, &result.status);
        if (!_file) {
            result.body = std::move(_body);
        }
        result.bytes_received = _received;
        // Last chance to ask: the size lives in the easy handle, and announced_size() serves the
        // stored copy afterwards.
        _announced = read_announced_size();
        curl_multi_remove_handle(multi_of(_multi), easy_of(_easy));
        curl_easy_cleanup(easy_of(_easy));
        _easy = nullptr;
        // A file that fails to close may have lost its last block.
        if (_file && std::fclose(_file) != 0 && result.outcome == HttpOutcome::ok) {
            result.outcome = HttpOutcome::write_error;
        }
        // Already closed above, whatever fclose returned; clearing the pointer keeps
        // finish_transfer() from closing it twice.
        _file = nullptr;
        finish_transfer();
        return result;
    }
    return std::nullopt;
}

// Can be called when idle. A partly written file is closed but stays on disk.
void CurlTransport::cancel() {
    if (_easy) {
        curl_multi_remove_handle(multi_of(_multi), easy_of(_easy));
        curl_easy_cleanup(easy_of(_easy));
        _easy = nullptr;
    }
    finish_transfer();
}

int64_t CurlTransport::read_announced_size() const {
    if (!_easy) {
        return -1;
    }
    // libcurl itself also reports -1 while the length is unknown.
    curl_off_t size = -1;
    if (curl_easy_getinfo(easy_of(_easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK) {
        return -1;
    }
    return size;
}

// libcurl takes a plain function pointer, so the object comes back through the WRITEDATA pointer.
size_t CurlTransport::on_body(char* data, size_t size, size_t count, void* self) {
    return static_cast<CurlTransport*>(self)->take_body(data, size * count);
}

size_t CurlTransport::take_body(const char* data, size_t length) {
    // A body without an announced size is only stopped here.
    if (length > _max_bytes - std::min(_received, _max_bytes)) {
        _too_large = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (_file) {
        if (std::fwrite(data, 1, length, _file) != length) {
            return CURL_WRITEFUNC_ERROR;
        }
    } else {
        _body.append(data, length);
    }
    // Counts accepted chunks only. With a limit of 1000 and 900 received, 100 more bytes pass,
    // while a chunk of 101 is refused whole and the count stays at 900.
    _received += length;
    return length;
}

HttpOutcome CurlTransport::outcome_of(int code) const {
    switch (static_cast<CURLcode>(code)) {
        case CURLE_OK:
            return HttpOutcome::ok;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpOutcome::cannot_resolve;
        case CURLE_COULDNT_CONNECT:
            return HttpOutcome::cannot_connect;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpOutcome::timed_out;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpOutcome::too_large;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpOutcome::refused;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED:
            return HttpOutcome::tls_error;
        case CURLE_WRITE_ERROR:
            // Both stops in take_body() reach here as the same libcurl code; the flag tells the
            // byte limit from a failed disk write.
            if (_too_large) {
                return HttpOutcome::too_large;
            }
            return HttpOutcome::write_error;
        default:
            return HttpOutcome::other;
    }
}

void CurlTransport::finish_transfer() {
    if (_file) {
        std::fclose(_file);
        _file = nullptr;
    }
    _body.clear();
    // clear() alone would keep the capacity, holding a large body's memory while idle.
    _body.shrink_to_fit();
}
