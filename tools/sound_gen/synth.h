#pragma once

#include <cstddef>
#include <vector>

#include <initializer_list>

#include "biquad.h"
#include "engine/core/det_rng.h"

// Building blocks the effect recipes, the instruments and the rain are made
// of. Everything is mono at the game's rate; times are in seconds.
namespace synth {

inline constexpr int RATE = 44100;
inline constexpr double PI = 3.14159265358979323846;

using Samples = std::vector<float>;

inline std::size_t frames(double seconds) { return static_cast<std::size_t>(seconds * RATE + 0.5); }

// White noise in -1..1 from the recipe's own generator.
inline float noise(det::Rng& rng) { return static_cast<float>(rng.randf() * 2.0 - 1.0); }

// A strike's loudness over time: a short rise, then an exponential fall with
// time constant `decay` (a value of `decay` seconds after the peak is 37 %).
struct Envelope {
    double attack = 0.002;
    double decay = 0.1;
    double hold = 0;  // seconds at full level between the rise and the fall
    double at(double t) const;
};

// A decaying sine: one mode of a struck body. `glide` bends the pitch by that
// factor per second (0.5 halves it each second), for thumps that sag.
struct Mode {
    double freq;
    double amp;
    double decay;
    double glide = 1.0;
};
void add_mode(Samples& out, double start, const Mode& mode, double attack = 0.0005);

// Noise through `filter`, shaped by `env`, lasting `length`.
void add_noise(Samples& out, double start, double length, const Envelope& env, double amp, det::Rng& rng,
               Biquad filter);

// Noise through a band-pass whose centre glides from `from` to `to` Hz
// (exponentially): whooshes, swishes and rustles.
void add_swept_noise(Samples& out, double start, double length, const Envelope& env, double amp, det::Rng& rng,
                     double from, double to, double q);

// A pitched tone gliding from `from` to `to` Hz, made of the given harmonic
// weights (1 = the fundamental alone): interface blips and chimes.
void add_tone(Samples& out, double start, double length, const Envelope& env, double amp, double from, double to,
              std::initializer_list<double> harmonics = {1.0});

// Extends `out` with silence so that it holds at least `seconds`.
void reserve(Samples& out, double seconds);

// Adds `source` into `out` at `start` seconds, scaled.
void mix(Samples& out, const Samples& source, double start, double gain = 1.0);

// One-shots end cleanly: the tail under -50 dB of the peak is cut, the last
// 6 ms fade out, and the whole is set to the common effect loudness. A sound
// longer than `max_seconds` (when given) fades out there.
void finish_effect(Samples& sound, double max_seconds = 0);

}  // namespace synth
