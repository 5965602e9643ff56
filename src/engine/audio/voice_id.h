#pragma once

#include <cstdint>

// Names one play of a sound. A voice slot is reused by later sounds, so the
// id carries the slot's generation: an id whose sound has ended or was stolen
// no longer reaches the slot. The default id names nothing.
struct VoiceId {
    uint32_t slot = 0;
    uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};
