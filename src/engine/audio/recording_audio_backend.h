#pragma once

#include <mutex>
#include <vector>

#include "engine/audio/audio_backend.h"

// A backend for tests: it mixes only when told to, on the caller's thread,
// and keeps every frame it mixed and every voice event it was told about.
class RecordingAudioBackend final : public AudioBackend {
public:
    explicit RecordingAudioBackend(int sample_rate = 44100) : _sample_rate(sample_rate) {}

    int sample_rate() const override { return _sample_rate; }
    void attach(AudioSource* source) override;
    void lock() override { _mutex.lock(); }
    void unlock() override { _mutex.unlock(); }
    void voice_event(const VoiceEvent& event) override { _events.push_back(event); }

    // Mixes `frames` more frames onto the recording and returns where they
    // start in output() (in frames).
    size_t render(int frames);
    // Every frame mixed so far, interleaved stereo.
    const std::vector<float>& output() const { return _output; }
    size_t frames() const { return _output.size() / 2; }
    float left(size_t frame) const { return _output[frame * 2]; }
    float right(size_t frame) const { return _output[frame * 2 + 1]; }
    void clear_output() { _output.clear(); }

    const std::vector<VoiceEvent>& events() const { return _events; }
    void clear_events() { _events.clear(); }

private:
    int _sample_rate;
    std::mutex _mutex;
    AudioSource* _source = nullptr;
    std::vector<float> _output;
    std::vector<VoiceEvent> _events;
};
