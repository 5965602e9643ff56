/*
 * Adds decaying sines, filtered noise and gliding tones into a buffer of samples that grows as
 * needed. The add_ functions share one path: extend the buffer, turn seconds into frames, then sum
 * onto what is there, so sounds can be layered. The noise makers draw from the caller's generator,
 * which makes their order part of the result. finish_effect belongs at the end, because it trims
 * the tail and sets the level of the whole.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "sound_level.h"

namespace synth {

// Moves t to the start of each phase in turn. With the defaults it gives 0.5 at 1 ms, 1 at 2 ms
// and about 0.37 at 102 ms. The decay is a divisor and must be above zero.
double Envelope::at(double t) const {
    if (t < 0) return 0;
    if (t < attack) return attack > 0 ? t / attack : 1.0;
    t -= attack;
    if (t < hold) return 1.0;
    t -= hold;
    return std::exp(-t / decay);
}

// Only ever lengthens, so a short sound added to a long one cuts nothing off.
void reserve(Samples& out, double seconds) {
    const std::size_t n = frames(seconds);
    if (out.size() < n) out.resize(n, 0.0f);
}

void add_mode(Samples& out, double start, const Mode& mode, double attack) {
    // A decay of 0.1 s runs for 0.9 s; above about 0.89 s the 8 s cap takes over.
    const double length = std::min(8.0, mode.decay * 9.0);  // down by ~80 dB
    reserve(out, start + length);
    const std::size_t first = frames(start);
    const std::size_t count = frames(length);
    // Glide must be above zero. At 1 the logarithm is 0 and the pitch stays put; at 0.5 a 100 Hz
    // mode has reached 50 Hz after a second.
    const double log_glide = std::log(mode.glide);
    double phase = 0;
    // Start and length are rounded separately and can come to one frame more than their rounded
    // sum, so the buffer's end is tested as well.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double freq = mode.freq * std::exp(log_glide * t);
        // The phase is summed step by step because the frequency moves; working it out from t and
        // the current frequency would bend the pitch wrongly.
        phase += 2.0 * PI * freq / RATE;
        const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        out[first + i] += static_cast<float>(mode.amp * rise * std::exp(-t / mode.decay) * std::sin(phase));
    }
}

// The filter is taken by value, so the caller's own filter is left as it was.
void add_noise(Samples& out, double start, double length, const Envelope& env, double amp, det::Rng& rng,
               Biquad filter) {
    reserve(out, start + length);
    const std::size_t first = frames(start);
    const std::size_t count = frames(length);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        out[first + i] += static_cast<float>(amp * env.at(t) * filter.process(noise(rng)));
    }
}

void add_swept_noise(Samples& out, double start, double length, const Envelope& env, double amp, det::Rng& rng,
                     double from, double to, double q) {
    reserve(out, start + length);
    const std::size_t first = frames(start);
    const std::size_t count = frames(length);
    Biquad band = Biquad::bandpass(from, q);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // The centre is renewed every 16 frames, about 0.36 ms, to spare the work on each sample.
        // Both ends must be above zero; from 400 to 1600 Hz it passes 800 Hz halfway.
        if (i % 16 == 0) band.set_bandpass(from * std::pow(to / from, t / length), q);
        out[first + i] += static_cast<float>(amp * env.at(t) * band.process(noise(rng)));
    }
}

void add_tone(Samples& out, double start, double length, const Envelope& env, double amp, double from, double to,
              std::initializer_list<double> harmonics) {
    reserve(out, start + length);
    const std::size_t first = frames(start);
    const std::size_t count = frames(length);
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        phase += 2.0 * PI * from * std::pow(to / from, t / length) / RATE;
        double wave = 0;
        int k = 1;
        // The k-th weight sounds at k times the fundamental, and a shared phase keeps the
        // harmonics in step through the glide.
        for (double weight : harmonics) wave += weight * std::sin(phase * k++);
        out[first + i] += static_cast<float>(amp * env.at(t) * wave);
    }
}

void mix(Samples& out, const Samples& source, double start, double gain) {
    const std::size_t first = frames(start);
    if (out.size() < first + source.size()) out.resize(first + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) out[first + i] += static_cast<float>(source[i] * gain);
}

void finish_effect(Samples& sound, double max_seconds) {
    if (max_seconds > 0 && sound.size() > frames(max_seconds)) {
        // A long ring is faded over its last 80 ms rather than cut.
        sound.resize(frames(max_seconds));
        // Counted from the end, so the last sample is multiplied by 0 and the weight grows going
        // back.
        const std::size_t fade = std::min(sound.size(), frames(0.08));
        for (std::size_t i = 0; i < fade; ++i)
            sound[sound.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(fade));
    }
    const SoundLevel before = sound_level::measure(sound, RATE);
    // Silence has no level to scale to and is left unscaled.
    if (before.peak <= 0) return;
    const double floor = before.peak * std::pow(10.0, -50.0 / 20.0);
    std::size_t end = sound.size();
    while (end > 0 && std::fabs(sound[end - 1]) < floor) --end;
    // Keeps at least 10 ms, 441 frames, padding with silence if the trimmed sound is shorter.
    sound.resize(std::max<std::size_t>(end, frames(0.01)), 0.0f);
    const std::size_t fade = std::min(sound.size(), frames(0.006));
    for (std::size_t i = 0; i < fade; ++i) {
        const double k = static_cast<double>(i + 1) / static_cast<double>(fade + 1);
        sound[sound.size() - 1 - i] *= static_cast<float>(k);
    }

    // Every effect at one loudness: its loudest 50 ms at -15 dBFS, the peak
    // kept under -1 dBFS so that the encoder's ripple never reaches full scale.
    const SoundLevel level = sound_level::measure(sound, RATE);
    const double target = std::pow(10.0, -15.0 / 20.0);
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    // Measured after the trim and fades, so the gain fits what is left. A click with loudest 0.05
    // and peak 0.9 would want 3.56, but the peak holds it to 0.99.
    const double gain = std::min(target / level.loudest, ceiling / level.peak);
    for (float& s : sound) s = static_cast<float>(s * gain);
}

}  // namespace synth
