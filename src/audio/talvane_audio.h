#pragma once

#include <functional>
#include <string_view>

#include "engine/core/vec2.h"

// The game's sound bank. World objects ask it for effects through static
// entry points so that they never need to know whether a bank exists: on a
// dedicated server none does and every request is dropped. The bank that the
// program creates installs itself as the sink; tests install a recorder.
class TalvaneAudio {
public:
    // Receives every effect request: the effect's name, the world point it
    // comes from and its gain in dB.
    using SfxSink = std::function<void(std::string_view name, Vec2 point, double gain)>;

    // Plays the named effect at a world point. Silent while no sink is
    // installed; hearing range, muting, the sound table and the repeat guard
    // are the sink's business.
    static void sfx_at(std::string_view name, Vec2 point, double gain = 0.0);

    // Replaces the sink; an empty one makes every request silent again.
    static void install_sfx_sink(SfxSink sink);

    // Screen-wide effects (the interface's "click"), heard the same wherever
    // the listener is: the effect's name and its gain in dB.
    using ScreenSfxSink = std::function<void(std::string_view name, double gain)>;
    static void sfx(std::string_view name, double gain = 0.0);
    static void install_screen_sfx_sink(ScreenSfxSink sink);

    // A short buzz of a handheld device (the player's own hurt: 45 ms).
    // Whether the device vibrates at all is the sink's business.
    using VibrateSink = std::function<void(int milliseconds)>;
    static void vibrate(int milliseconds);
    static void install_vibrate_sink(VibrateSink sink);
};
