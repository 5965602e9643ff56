#pragma once

#include "engine/audio/audio_backend.h"

// Plays nothing and never pulls from its source: the dedicated server and
// runs without sound. Voices started on it stay "playing" until stopped.
class SilentBackend final : public AudioBackend {
public:
    explicit SilentBackend(int sample_rate = 44100) : _sample_rate(sample_rate) {}

    int sample_rate() const override { return _sample_rate; }
    void attach(AudioSource* /*source*/) override {}
    void lock() override {}
    void unlock() override {}

private:
    int _sample_rate;
};
