#pragma once

// Shakes the player's device: the handheld itself or a game pad. The game
// decides when (its own switch, mobile only); the device decides how.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    // `amplitude` 0..1. True when some device took the request.
    virtual bool vibrate(int milliseconds, double amplitude) = 0;
};

// Machines with nothing to shake: the server, tests, desktops without pads.
class NullVibrator final : public Vibrator {
public:
    bool vibrate(int /*milliseconds*/, double /*amplitude*/) override { return false; }
};
