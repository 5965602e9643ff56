/*
 * Shakes the game controllers first and turns to haptic devices only when no controller accepted
 * the effect. Haptic devices are opened on first need and kept until the destructor closes them.
 */
#include "engine/audio/sdl/sdl_vibration.h"

#include <algorithm>
#include <cmath>

SdlVibration::SdlVibration() {
    _haptic_ready = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
}

SdlVibration::~SdlVibration() {
    // The devices must be closed while the haptic subsystem is still running.
    for (SDL_Haptic* h : _haptics) SDL_HapticClose(h);
    if (_haptic_ready) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool SdlVibration::vibrate(int milliseconds, double amplitude) {
    if (milliseconds <= 0 || !std::isfinite(amplitude) || amplitude <= 0.0) return false;
    // Amplitude 2.0 counts as 1.0 and gives pads 65535; 0.5 gives them 32768.
    const double level = std::min(amplitude, 1.0);
    const auto ms = static_cast<Uint32>(milliseconds);
    // A pad also shows up as a haptic device; shaking it twice over would
    // fight its own effect, so haptics serve only when no pad took it.
    if (rumble_pads(static_cast<Uint16>(std::lround(level * 0xFFFF)), ms)) return true;
    return rumble_haptics(static_cast<float>(level), ms);
}

bool SdlVibration::rumble_pads(Uint16 strength, Uint32 milliseconds) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return false;
    bool any = false;
    // Only pads the input source already opened; this class opens none.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Finds a pad by its instance id and returns null for one that nobody has opened.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (!pad || !SDL_GameControllerHasRumble(pad)) continue;
        // Both motors get the same strength, and one pad that accepts is enough for success.
        if (SDL_GameControllerRumble(pad, strength, strength, milliseconds) == 0) any = true;
    }
    return any;
}

bool SdlVibration::rumble_haptics(float strength, Uint32 milliseconds) {
    if (!_haptic_ready) return false;
    if (!_haptics_opened) {
        // Set before the scan, so it runs once even if it finds nothing; devices plugged in later
        // are not picked up.
        _haptics_opened = true;
        for (int i = 0; i < SDL_NumHaptics(); ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            if (!h) continue;
            if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
                _haptics.push_back(h);
            } else {
                SDL_HapticClose(h);
            }
        }
    }
    bool any = false;
    for (SDL_Haptic* h : _haptics) {
        if (SDL_HapticRumblePlay(h, strength, milliseconds) == 0) any = true;
    }
    return any;
}
