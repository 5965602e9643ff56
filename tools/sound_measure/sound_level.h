#pragma once

#include <cstddef>
#include <span>

// How loud a mono sound is, in linear amplitude (1 = full scale).
struct SoundLevel {
    double peak = 0;     // largest absolute sample
    double rms = 0;      // over the whole sound
    double loudest = 0;  // RMS of the loudest 50 ms window: what the ear takes as the sound's level
    std::size_t clipped = 0;  // samples at or beyond full scale
};

// Measures of sounds the game plays, used both to make and to check them.
namespace sound_level {

inline constexpr double FULL_SCALE = 0.999;

SoundLevel measure(std::span<const float> samples, int sample_rate);

// How far the last sample jumps to the first when the sound loops, against
// the largest step the sound makes anywhere else (its 99.9th percentile, so
// one stray sample does not hide a click). A seamless loop has a ratio near
// or below 1.
struct Seam {
    double step = 0;     // |first - last|, extrapolating the last sample's slope
    double typical = 0;  // 99.9th percentile of |x[i+1] - x[i]| inside the sound
    double level_change_db = 0;  // RMS of the last 50 ms against the first 50 ms
};
Seam seam(std::span<const float> samples, int sample_rate);

// How far apart, in dB, the quiet and the loud moments of a sound are: the
// 5th and 95th percentiles of its 100 ms levels. Steady noise stays within a
// few dB; a sound made of separate events spreads far wider.
double spread_db(std::span<const float> samples, int sample_rate);

double to_db(double amplitude);

}  // namespace sound_level
