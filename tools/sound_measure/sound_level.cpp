/*
 * Measures samples without changing them: the level of a sound, how well a loop's end meets its
 * start, and how much the level varies along the way. Amplitudes are handled as linear values and
 * turned into decibels by to_db where levels are compared. The windowed figures all rest on
 * window_rms, and nothing is kept between calls.
 */
#include "sound_level.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sound_level {

// The floor of 1e-9 makes silence -180 dB instead of minus infinity; 0.5 gives about -6 dB.
double to_db(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }

namespace {

double window_rms(std::span<const float> samples) {
    // An empty window counts as silence and avoids dividing by zero.
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace

SoundLevel measure(std::span<const float> samples, int sample_rate) {
    SoundLevel level;
    if (samples.empty()) return level;
    double sum = 0;
    for (float s : samples) {
        const double a = std::fabs(s);
        level.peak = std::max(level.peak, a);
        if (a >= FULL_SCALE) ++level.clipped;
        sum += a * a;
    }
    level.rms = std::sqrt(sum / static_cast<double>(samples.size()));

    // Sliding 50 ms window, stepped by 5 ms: fine enough for short clicks.
    const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(sample_rate) / 20);
    // At 44,100 Hz the window is 2205 samples and the hop 220.
    const std::size_t hop = std::max<std::size_t>(1, window / 10);
    // A sound no longer than the window is rated on its own length, not thinned out with silence.
    if (samples.size() <= window) {
        level.loudest = level.rms;
        return level;
    }
    for (std::size_t at = 0; at + window <= samples.size(); at += hop)
        level.loudest = std::max(level.loudest, window_rms(samples.subspan(at, window)));
    return level;
}

Seam seam(std::span<const float> samples, int sample_rate) {
    Seam result;
    const std::size_t n = samples.size();
    if (n < 4) return result;
    // The first sample should continue the last two's course: a smooth wave
    // crossing the seam at speed is no click, a standing jump is.
    const double predicted = 2.0 * samples[n - 1] - samples[n - 2];
    // The smaller of two jumps: from the straight line through the last two samples, and from the
    // last sample itself. After 0.2 and 0.3, a first sample of 0.4 gives almost 0.
    result.step = std::min(std::fabs(samples[0] - predicted), static_cast<double>(std::fabs(samples[0] - samples[n - 1])));

    std::vector<float> steps(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) steps[i] = std::fabs(samples[i + 1] - samples[i]);
    // The step size that about 99.9 % of the steps don't exceed, so a few sharp ones hardly count.
    // Of 44,100 steps this is rank 44,055, and nth_element finds it without a full sort.
    const std::size_t rank = std::min(steps.size() - 1, static_cast<std::size_t>(0.999 * static_cast<double>(steps.size())));
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(rank), steps.end());
    result.typical = steps[rank];

    // At most half the loop, so that head and tail never overlap.
    const std::size_t window = std::min(n / 2, static_cast<std::size_t>(sample_rate) / 20);
    const double head = window_rms(samples.first(window));
    const double tail = window_rms(samples.last(window));
    result.level_change_db = std::fabs(to_db(tail) - to_db(head));
    return result;
}

// Uses separate 100 ms windows and drops a shorter remainder; with fewer than two windows there is
// nothing to compare.
double spread_db(std::span<const float> samples, int sample_rate) {
    const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(sample_rate) / 10);
    std::vector<double> levels;
    for (std::size_t at = 0; at + window <= samples.size(); at += window)
        levels.push_back(to_db(window_rms(samples.subspan(at, window))));
    if (levels.size() < 2) return 0;
    std::sort(levels.begin(), levels.end());
    // Picks by position in the sorted levels: of 21 windows, numbers 1 and 19 counted from 0,
    // which leaves out the extremes.
    const auto at = [&](double q) { return levels[static_cast<std::size_t>(q * static_cast<double>(levels.size() - 1))]; };
    return at(0.95) - at(0.05);
}

}  // namespace sound_level
