/*
 * Filters sound sample by sample with a recursive second-order section. The setters turn a
 * frequency and a Q into coefficients through angle, and set divides them by a0, so process needs
 * no a0 term. Retuning leaves the past samples alone, so the sound carries on from where it was.
 */
#include "biquad.h"

#include <algorithm>
#include <cmath>

#include "synth.h"

namespace {

struct Angle {
    double cos_w;
    double alpha;
};

Angle angle(double freq, double q) {
    // The clamp keeps w clear of 0 and pi, where the sine, and alpha with it, would vanish.
    const double w = 2.0 * synth::PI * std::clamp(freq, 10.0, synth::RATE * 0.45) / synth::RATE;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

Biquad Biquad::lowpass(double freq, double q) {
    Biquad f;
    f.set_lowpass(freq, q);
    return f;
}

Biquad Biquad::highpass(double freq, double q) {
    Biquad f;
    f.set_highpass(freq, q);
    return f;
}

Biquad Biquad::bandpass(double freq, double q) {
    Biquad f;
    f.set_bandpass(freq, q);
    return f;
}

void Biquad::set_lowpass(double freq, double q) {
    const Angle a = angle(freq, q);
    set((1 - a.cos_w) / 2, 1 - a.cos_w, (1 - a.cos_w) / 2, 1 + a.alpha, -2 * a.cos_w, 1 - a.alpha);
}

void Biquad::set_highpass(double freq, double q) {
    const Angle a = angle(freq, q);
    set((1 + a.cos_w) / 2, -(1 + a.cos_w), (1 + a.cos_w) / 2, 1 + a.alpha, -2 * a.cos_w, 1 - a.alpha);
}

void Biquad::set_bandpass(double freq, double q) {
    // Unit gain at the centre, whatever the width.
    const Angle a = angle(freq, q);
    set(a.alpha, 0, -a.alpha, 1 + a.alpha, -2 * a.cos_w, 1 - a.alpha);
}

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = a1 / a0;
    _a2 = a2 / a0;
}

float Biquad::process(float x) {
    const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    // The older slot is filled first; otherwise both would hold the new sample.
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return static_cast<float>(y);
}
