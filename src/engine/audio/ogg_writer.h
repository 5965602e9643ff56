#pragma once

#include <optional>
#include <span>
#include <string>

// Encodes sound made in code as Ogg Vorbis bytes: the sound generators write
// the game's effects and music with it, and tests make their fixtures.
// The same input always gives the same bytes (fixed stream serial), so
// regenerated files only change when the sound does.
class OggWriter {
public:
    // `samples` are interleaved frames in -1..1 (values beyond are clipped by
    // the encoder's range); `channels` 1 or 2; `quality` the variable
    // bit-rate setting from -0.1 (smallest) to 1 (best). Empty with a reason
    // in `error` on bad arguments or an encoder failure.
    static std::optional<std::string> encode(std::span<const float> samples, int channels, int sample_rate,
                                             float quality = 0.4f, std::string* error = nullptr);
};
