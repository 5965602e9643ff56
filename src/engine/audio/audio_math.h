#pragma once

// Level conversions and the distance law shared by the mixer and the game's
// sound code. Levels are in decibels; gains are linear amplitude factors.
namespace audio {

// Below this level a voice or bus counts as silent.
inline constexpr double SILENT_DB = -80.0;

// 10^(db / 20); -inf gives 0, NaN gives 0.
double db_to_gain(double db);
// 20 log10(gain), never below SILENT_DB (gain 0 or less gives SILENT_DB).
double gain_to_db(double gain);

// Loudness of a positioned sound `distance` away from the listener: full at
// the listener, falling to nothing at `max_distance` along
// (1 - distance / max_distance) ^ exponent, and silent at or beyond it.
// An exponent of 1 is a straight fade; larger ones keep the sound quiet
// except close by. A non-positive or non-finite range is silent.
double distance_gain(double distance, double max_distance, double exponent);

}  // namespace audio
