/*
 * Converts between decibels and linear gain and computes the distance fade, turning NaN levels and
 * distances into silence.
 */
#include "engine/audio/audio_math.h"

#include <cmath>

namespace audio {

double db_to_gain(double db) {
    if (std::isnan(db)) return 0.0;
    return std::pow(10.0, db / 20.0);
}

double gain_to_db(double gain) {
    // Negated so that NaN also lands on the floor.
    if (!(gain > 0.0)) return SILENT_DB;
    double db = 20.0 * std::log10(gain);
    return db < SILENT_DB ? SILENT_DB : db;
}

double distance_gain(double distance, double max_distance, double exponent) {
    if (!std::isfinite(max_distance) || max_distance <= 0.0 || std::isnan(distance)) return 0.0;
    if (distance < 0.0) distance = 0.0;
    if (distance >= max_distance) return 0.0;
    double near = 1.0 - distance / max_distance;
    // Zero or negative exponents mean no fade inside the range.
    if (!std::isfinite(exponent) || exponent <= 0.0) return 1.0;
    return std::pow(near, exponent);
}

}  // namespace audio
