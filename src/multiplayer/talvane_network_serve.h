#pragma once

// The request template, shared by every cached, windowed request handler:
// include it where a handler serves a request.
#include "multiplayer/talvane_network.h"

template <typename Handle>
void TalvaneNetwork::serve_request(int id, int64_t request_id, Handle&& handle) {
    AccountRecord* record = account(id);
    if (record == nullptr || !_rate_limit(id, false, ACTION_LIMIT)) return;
    // A repeated id is answered again, with the progress as it is now, and not carried out twice.
    if (const std::string* cached = record->result(request_id)) {
        _send_receipt(id, request_id, *cached);
        return;
    }
    if (request_id <= record->last_request || request_id > record->last_request + REQUEST_WINDOW) return;
    record->last_request = request_id;
    std::string message = handle(*record);
    // The handler may have dropped the account (never today); look it up again.
    if (AccountRecord* still = account(id)) still->remember(request_id, message);
    _send_receipt(id, request_id, message);
}
