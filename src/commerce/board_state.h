#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/json.h"

// The network game's one help board: the current order, the units given to
// it, and the order before it (whose reward can still be claimed). The server
// keeps it, saves it as "board.json" and sends it to every client.
struct BoardState {
    // Goal ids, -1 for none.
    int64_t id = -1;
    int64_t total = 0;
    int64_t previous_id = -1;
    int64_t previous_total = 0;

    // {"id", "total", "previous": {"id", "total"}}.
    Value to_data() const;
    // The board a stored or received value describes, its numbers made whole
    // and other keys dropped; nothing unless TalvaneBoard::valid_board
    // accepts the value.
    static std::optional<BoardState> from_data(const Value& value);

    bool operator==(const BoardState&) const = default;
};
