#pragma once

#include <optional>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/vec2.h"

// The crypt puzzle as every player in the crypt shares it: where each block
// stands, whether the portcullis has risen, until when the hidden lever shows,
// whether the lever is down, and whether the guardian no longer keeps the
// chest. The server sends it whole to every client whenever it changes.
struct CryptState {
    // One cell per block, in the order of the crypt map's "Blocs".
    std::vector<Vec2i> blocks;
    bool gate = false;
    // Unix seconds.
    double revealed = 0.0;
    bool lever = false;
    bool boss_down = false;

    // {"blocks": [[x, y], ...], "gate", "revealed", "lever", "boss_down"}.
    Value to_data() const;
    // The state a stored or received value describes, other keys dropped;
    // nothing unless TalvaneCrypt::valid_state accepts the value.
    static std::optional<CryptState> from_data(const Value& value);

    bool operator==(const CryptState&) const = default;
};
