/*
 * Opens an SDL output that calls fill on SDL's audio thread, and fill passes the buffer to the
 * attached source. _source is swapped under the device lock, so a callback sees either the old
 * source or the new one.
 */
#include "engine/audio/sdl/sdl_audio_device.h"

#include <cstring>

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(int sample_rate, int buffer_frames, std::string* error) {
    auto fail = [&](std::string text) -> std::unique_ptr<SdlAudioDevice> {
        if (error) *error = std::move(text);
        return nullptr;
    };
    if (sample_rate < 8000 || sample_rate > 192000) return fail("unsupported sample rate");
    if (buffer_frames < 64 || buffer_frames > 16384) return fail("unsupported buffer size");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("cannot start SDL audio: ") + SDL_GetError());

    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = sample_rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(buffer_frames);
    wanted.callback = &SdlAudioDevice::fill;
    // The callback keeps this raw pointer; the object is on the heap, so its address survives the
    // return.
    wanted.userdata = device.get();
    SDL_AudioSpec obtained;
    // No changes allowed: SDL converts to the device's own format, so the
    // mixer always works at the rate it asked for.
    device->_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device->_device == 0) {
        // Copied first, since shutting the subsystem down may change SDL's error text.
        std::string why = SDL_GetError();
        // _device is 0 here, so the destructor skips its own quit and the start is undone only
        // once.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail("cannot open the sound device: " + why);
    }
    device->_sample_rate = obtained.freq;
    device->_buffer_frames = obtained.samples;
    // SDL opens devices paused; starting comes last, when the fields are filled in.
    SDL_PauseAudioDevice(device->_device, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);  // waits for a callback in progress
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::attach(AudioSource* source) {
    // Once attach returns, no callback is still using the previous source.
    SDL_LockAudioDevice(_device);
    _source = source;
    SDL_UnlockAudioDevice(_device);
}

void SDLCALL SdlAudioDevice::fill(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // A stereo float frame takes 8 bytes, so 8192 bytes are 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    if (!device->_source) {
        // SDL2 does not clear the buffer beforehand; zero bytes are silence in float format.
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    // SDL hands a byte buffer aligned for its widest sample format.
    device->_source->render(reinterpret_cast<float*>(stream), frames);
}
