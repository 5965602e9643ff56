#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/ogg_writer.h"
#include "engine/audio/sound_buffer.h"

// Sounds made on the spot for the audio tests.

inline std::shared_ptr<const SoundBuffer> constant_sound(float value, int frames, int sample_rate = 44100) {
    auto s = std::make_shared<SoundBuffer>();
    s->sample_rate = sample_rate;
    s->channels = 1;
    s->samples.assign(static_cast<size_t>(frames), value);
    return s;
}

// A mono tone whose loudness rises across the sound, so every stretch of it
// differs from the others and a wrong jump in a loop shows.
inline std::vector<float> rising_tone(int frames, int sample_rate, double hz = 330.0) {
    std::vector<float> samples(static_cast<size_t>(frames));
    const double pi = std::acos(-1.0);
    for (int i = 0; i < frames; ++i) {
        double envelope = 0.1 + 0.7 * i / frames;
        samples[static_cast<size_t>(i)] = static_cast<float>(envelope * std::sin(2.0 * pi * hz * i / sample_rate));
    }
    return samples;
}

inline std::string rising_tone_ogg(int frames, int sample_rate = 44100) {
    return OggWriter::encode(rising_tone(frames, sample_rate), 1, sample_rate).value_or("");
}
