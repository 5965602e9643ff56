#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A whole sound decoded in memory: interleaved float samples in -1..1, one or
// two channels. Shared read-only between the cache and the voices playing it.
struct SoundBuffer {
    std::string path;  // the game path it came from; empty for made-up sounds
    int sample_rate = 0;
    int channels = 0;
    std::vector<float> samples;

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    double seconds() const { return sample_rate > 0 ? static_cast<double>(frames()) / sample_rate : 0.0; }
};
