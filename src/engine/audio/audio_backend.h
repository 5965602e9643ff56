#pragma once

#include "engine/audio/voice_event.h"

// What a backend pulls sound from: the mixer. `render` runs on the backend's
// audio thread (or the caller's, for tests) with the backend's lock held.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Fills `frames` interleaved stereo float frames at the backend's rate.
    virtual void render(float* out, int frames) = 0;
};

// Where mixed sound goes: the sound device, nowhere (server, tests without
// sound) or a recording (tests).
//
// Threads: the backend may call its source from its own thread. Everything
// that thread reads is changed only between lock() and unlock(), which the
// backend guarantees exclude a render in progress.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Output frames per second.
    virtual int sample_rate() const = 0;
    // From now on, renders pull from `source`; null makes silence. The
    // backend takes its own lock around the change.
    virtual void attach(AudioSource* source) = 0;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // Voices starting and ending (game thread, outside the lock).
    virtual void voice_event(const VoiceEvent& /*event*/) {}
};

// Holds a backend's lock for one scope.
class AudioLock {
public:
    explicit AudioLock(AudioBackend& backend) : _backend(backend) { _backend.lock(); }
    ~AudioLock() { _backend.unlock(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    AudioBackend& _backend;
};
