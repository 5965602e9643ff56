#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "engine/audio/vibrator.h"

// Vibration through SDL: every open game pad that can rumble, or else every
// haptic device with a rumble motor (on a phone, SDL offers the handheld's
// own vibrator as one). Where there is neither, nothing happens.
class SdlVibration final : public Vibrator {
public:
    SdlVibration();
    ~SdlVibration() override;
    SdlVibration(const SdlVibration&) = delete;
    SdlVibration& operator=(const SdlVibration&) = delete;

    bool vibrate(int milliseconds, double amplitude) override;

private:
    bool rumble_pads(Uint16 strength, Uint32 milliseconds);
    bool rumble_haptics(float strength, Uint32 milliseconds);

    bool _haptic_ready = false;
    std::vector<SDL_Haptic*> _haptics;  // opened on first use, kept open
    bool _haptics_opened = false;
};
