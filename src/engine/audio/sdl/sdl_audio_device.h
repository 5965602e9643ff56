#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

// The sound card, through SDL. SDL's audio thread calls the attached source
// (the mixer) for stereo float frames; SDL converts them to whatever the
// device takes. lock() is SDL's device lock, which SDL also holds around
// every callback, so the mixer's changes never meet a render half-way.
class SdlAudioDevice final : public AudioBackend {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;
    // About 23 ms at 44.1 kHz: short enough for interface clicks to feel
    // immediate, long enough not to starve on a busy frame.
    static constexpr int DEFAULT_BUFFER_FRAMES = 1024;

    // Starts SDL's audio (the driver SDL picks, or $SDL_AUDIODRIVER) and
    // opens the default output, playing at once. Null with the reason in
    // `error` when no device can be opened.
    static std::unique_ptr<SdlAudioDevice> open(int sample_rate = DEFAULT_SAMPLE_RATE,
                                                int buffer_frames = DEFAULT_BUFFER_FRAMES,
                                                std::string* error = nullptr);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int sample_rate() const override { return _sample_rate; }
    void attach(AudioSource* source) override;
    void lock() override { SDL_LockAudioDevice(_device); }
    void unlock() override { SDL_UnlockAudioDevice(_device); }

    // Stops pulling sound (the application went to the background) or
    // starts again.
    void set_paused(bool paused) { SDL_PauseAudioDevice(_device, paused ? 1 : 0); }
    bool paused() const { return SDL_GetAudioDeviceStatus(_device) == SDL_AUDIO_PAUSED; }
    int buffer_frames() const { return _buffer_frames; }

private:
    SdlAudioDevice() = default;
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID _device = 0;
    int _sample_rate = DEFAULT_SAMPLE_RATE;
    int _buffer_frames = DEFAULT_BUFFER_FRAMES;
    AudioSource* _source = nullptr;  // read by the callback, under the device lock
};
