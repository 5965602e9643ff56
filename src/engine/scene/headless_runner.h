#pragma once

#include <cstdint>
#include <span>

#include "engine/core/clock.h"
#include "engine/scene/scene_tree.h"

// Runs a tree on fake time: every frame moves its own clock forward by the
// frame's length first, so what nodes read from the tree's clock agrees with
// the frame times. Used by tests and by whole-game scenario runs.
//
// One clock: the runner's clock is the tree's and the process's alike, so a
// rule that asks Clock::current() for "now" (a garden's growth) sees the same
// time as the nodes. With two runners alive the later one's is the process's.
class HeadlessRunner {
public:
    // Installs the runner's clock in the tree and the process until the
    // runner goes away, then puts back the ones it found.
    // A test may still set or advance the clock by hand between frames.
    explicit HeadlessRunner(SceneTree& tree, FakeClock clock = FakeClock());
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    FakeClock& clock() { return _clock; }
    SceneTree& tree() { return _tree; }

    void frame(double delta);
    void frames(std::span<const double> deltas);
    // `count` frames of 1 / fps seconds.
    void run_frames(int count, double fps);
    // Frames of 1 / fps until `seconds` have passed; the last frame is cut
    // short to land on the total. Stops early when the tree asks to quit.
    void run_for(double seconds, double fps);

private:
    SceneTree& _tree;
    FakeClock _clock;
    Clock* _previous;
    Clock* _previous_process;
    // The clock is set from a base plus the time run since, rather than
    // nudged per frame, so thousands of short frames neither lose
    // milliseconds to truncation nor drift through rounding. A clock moved by
    // hand becomes the new base.
    double _unix_base;
    int64_t _ticks_base;
    double _run_since_base = 0.0;
    double _last_unix;
    int64_t _last_ticks;
};
