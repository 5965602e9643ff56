/*
 * Steps a scene tree on a fake clock shared by the tree and the process. The batch calls all go
 * through frame(), which moves the clock before it processes the tree, so callbacks read the time
 * at their frame's end. The destructor undoes the installation.
 */
#include "engine/scene/headless_runner.h"

#include <cmath>

HeadlessRunner::HeadlessRunner(SceneTree& tree, FakeClock clock)
    : _tree(tree),
      _clock(clock),
      _previous(tree.injected_clock()),
      _previous_process(Clock::installed()),
      _unix_base(clock.unix_time()),
      _ticks_base(clock.ticks_msec()),
      _last_unix(clock.unix_time()),
      _last_ticks(clock.ticks_msec()) {
    _tree.set_clock(&_clock);
    Clock::install(&_clock);
}

HeadlessRunner::~HeadlessRunner() {
    // Each clock is put back only while ours is still installed, so one set later by other code
    // stays.
    if (_tree.injected_clock() == &_clock) _tree.set_clock(_previous);
    if (Clock::installed() == &_clock) Clock::install(_previous_process);
}

void HeadlessRunner::frame(double delta) {
    // A zero delta still processes a frame but leaves the clock alone.
    if (delta > 0.0) {
        if (_clock.unix_time() != _last_unix || _clock.ticks_msec() != _last_ticks) {
            _unix_base = _clock.unix_time();
            _ticks_base = _clock.ticks_msec();
            _run_since_base = 0.0;
        }
        _run_since_base += delta;
        _last_unix = _unix_base + _run_since_base;
        // Rounding the running total gives 17, 33, 50 ms past the base at 60 fps.
        _last_ticks = _ticks_base + static_cast<int64_t>(std::llround(_run_since_base * 1000.0));
        _clock.set_unix_time(_last_unix);
        _clock.set_ticks_msec(_last_ticks);
    }
    _tree.process_frame(delta);
}

void HeadlessRunner::frames(std::span<const double> deltas) {
    for (double d : deltas) frame(d);
}

void HeadlessRunner::run_frames(int count, double fps) {
    if (fps <= 0.0) return;
    for (int i = 0; i < count && !_tree.quit_requested(); ++i) frame(1.0 / fps);
}

void HeadlessRunner::run_for(double seconds, double fps) {
    if (fps <= 0.0 || seconds <= 0.0) return;
    const double step = 1.0 / fps;
    // Count whole frames rather than summing, so rounding cannot add a frame.
    const auto whole = static_cast<int64_t>(seconds * fps + 1e-9);
    for (int64_t i = 0; i < whole && !_tree.quit_requested(); ++i) frame(step);
    // 0.1 s at 25 fps runs two 0.04 s frames and leaves 0.02 s; the threshold skips mere rounding
    // residue.
    double rest = seconds - static_cast<double>(whole) * step;
    if (rest > 1e-12 && !_tree.quit_requested()) frame(rest);
}
