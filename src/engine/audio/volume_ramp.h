#pragma once

// A level moving in a straight line (in decibels, as a fader moves) from one
// value to another over a time. It advances only on the time it is given, so
// the owner decides which clock drives it: the mixer uses the game's frame
// time, which keeps running while the world is paused.
class VolumeRamp {
public:
    VolumeRamp() = default;
    // A non-positive or non-finite length jumps straight to `to_db`.
    VolumeRamp(double from_db, double to_db, double seconds);

    // Moves on by `delta` seconds (negative or non-finite counts as 0) and
    // returns the new level.
    double advance(double delta);
    double value() const;
    double target() const { return _to; }
    bool done() const { return _elapsed >= _length; }

private:
    double _from = 0.0;
    double _to = 0.0;
    double _length = 0.0;
    double _elapsed = 0.0;
};
