/*
 * Renders single notes by adding their samples onto a shared loop buffer, so calls layer over what
 * is already there. play_note picks the renderer and its settings: a held wavetable tone, a
 * plucked string, decaying sine partials, filtered noise or a drum with falling pitch; Flute and
 * Drum combine two. Positions are taken modulo the loop's size, so the buffer must have its full
 * length before the first note. Noisy instruments draw from the caller's rng, so reordering them
 * changes their noise.
 */
#include "instrument.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

using namespace synth;

// One cycle of a tone made of the given harmonic weights, read with linear
// interpolation: cheap enough for long chords.
class Wavetable {
public:
    static constexpr std::size_t SIZE = 2048;

    // The first weight is the fundamental, the next the second harmonic, and so on. Only their
    // ratios matter, since the cycle is scaled to a peak of 1; at least one must be nonzero or
    // that division fails.
    explicit Wavetable(std::initializer_list<double> harmonics) : _table(SIZE + 1) {
        double peak = 0;
        for (std::size_t i = 0; i < SIZE; ++i) {
            double v = 0;
            int k = 1;
            for (double w : harmonics) v += w * std::sin(2.0 * PI * k++ * static_cast<double>(i) / SIZE);
            _table[i] = static_cast<float>(v);
            peak = std::max(peak, std::fabs(v));
        }
        for (float& s : _table) s = static_cast<float>(s / peak);
        // The extra sample repeats the first, so at() can read i + 1 from the last slot, 2047,
        // without a wrap test.
        _table[SIZE] = _table[0];
    }

    // `phase` in cycles.
    float at(double phase) const {
        // Only the fraction of the phase counts, so callers can let it grow: 1.25 cycles gives
        // 0.25 * 2048 = 512.
        const double x = (phase - std::floor(phase)) * SIZE;
        const std::size_t i = static_cast<std::size_t>(x);
        const double f = x - static_cast<double>(i);
        return static_cast<float>(_table[i] + (_table[i + 1] - _table[i]) * f);
    }

private:
    std::vector<float> _table;
};

// Each tone's table is computed on first use and then shared by all later notes.
const Wavetable& flute_tone() {
    static const Wavetable t{1.0, 0.35, 0.12, 0.05};
    return t;
}
// The odd harmonics dominate, which gives the hollow sound of a clarinet.
const Wavetable& clarinet_tone() {
    static const Wavetable t{1.0, 0.02, 0.45, 0.02, 0.22, 0.01, 0.1, 0.0, 0.05};
    return t;
}
const Wavetable& horn_tone() {
    static const Wavetable t{1.0, 0.6, 0.4, 0.26, 0.16, 0.1, 0.06, 0.03};
    return t;
}
const Wavetable& pad_tone() {
    static const Wavetable t{1.0, 0.42, 0.24, 0.15, 0.1, 0.07, 0.05, 0.035};
    return t;
}
const Wavetable& bass_tone() {
    static const Wavetable t{1.0, 0.45, 0.15, 0.06};
    return t;
}

// Held instruments: a rise, a level held to the note's end, then a release.
struct Shape {
    // Both times are in seconds and are used as divisors, so they must be above zero.
    double attack;
    double release;
    double vibrato;  // depth as a fraction of the pitch, reached after 0.3 s
};

// A detune above zero adds a second voice, sharper by that fraction and without vibrato. The pad's
// 0.004 at 440 Hz puts it at 441.76 Hz, a slow beat of about 1.8 per second.
void play_held(Samples& loop, const Wavetable& tone, const Shape& shape, const Note& note, double detune = 0) {
    const std::size_t length = frames(note.seconds + shape.release);
    const std::size_t held = frames(note.seconds);
    // The second voice starts 0.37 of a cycle away, so the two do not begin in step.
    double phase = 0, phase2 = 0.37;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / RATE;
        double env = std::min(1.0, t / shape.attack);
        // The exponential alone would stop at exp(-4), about 2% of the level; the linear factor
        // takes it down to zero so the end does not click. This multiplies the attack, so a note
        // shorter than its attack is released from below full level.
        if (i >= held) env *= std::exp(-(t - note.seconds) / (shape.release / 4.0)) * (1.0 - (t - note.seconds) / shape.release);
        const double wobble = 1.0 + shape.vibrato * std::min(1.0, t / 0.3) * std::sin(2.0 * PI * 5.0 * t);
        phase += note.freq * wobble / RATE;
        double v = tone.at(phase);
        if (detune > 0) {
            phase2 += note.freq * (1.0 + detune) / RATE;
            // Averaging the voices keeps their sum within the peak of one.
            v = 0.5 * (v + tone.at(phase2));
        }
        loop[(note.start + i) % loop.size()] += static_cast<float>(note.velocity * env * v);
    }
}

// A plucked string (Karplus-Strong): a burst of noise circulating in a delay
// line one period long, softened a little on every pass.
void play_pluck(Samples& loop, const Note& note, det::Rng& rng) {
    // Rounded to whole samples, so 100.6 becomes 101 and high notes are tuned more coarsely. At
    // least 2 keeps the two averaged samples distinct.
    const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(RATE / note.freq + 0.5));
    std::vector<float> line(period);
    float last = 0;
    for (float& s : line) {
        last = 0.5f * (last + noise(rng));  // a softer pick than raw noise
        s = last;
    }
    // A 1 s note rings for 1.5 s, while anything held beyond 2 s is cut at 2.5 s.
    const double ring = std::min(note.seconds + 0.5, 2.5);
    const std::size_t length = frames(ring);
    const std::size_t release = frames(0.08);
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t at = i % period;
        const float out = line[at];
        // Averaging neighbours dulls the high harmonics first. The two weights sum to 0.996, so
        // even the lowest content loses a little on each pass and the string dies away.
        line[at] = 0.498f * (out + line[(at + 1) % period]);
        double env = 1.0;
        // A straight fade over the last 0.08 s hides the cut, as the string may still be sounding.
        if (i + release > length) env = static_cast<double>(length - i) / static_cast<double>(release);
        loop[(note.start + i) % loop.size()] += static_cast<float>(note.velocity * env * out);
    }
}

// The note's held time is not used: each partial rings for its own decay.
void play_struck(Samples& loop, const Note& note, std::initializer_list<std::array<double, 3>> partials) {
    // Each partial: frequency ratio, level, decay time constant.
    for (const auto& [ratio, level, decay] : partials) {
        // Seven time constants reach about 0.1%. The bell's 0.9 s partial would need 6.3 s and is
        // capped at 4, where it is still near 1%, so the linear factor below closes it to zero.
        const double length = std::min(4.0, decay * 7.0);
        const std::size_t n = frames(length);
        const double step = 2.0 * PI * note.freq * ratio / RATE;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / RATE;
            const double env = std::min(1.0, t / 0.002) * std::exp(-t / decay) * (1.0 - t / length);
            loop[(note.start + i) % loop.size()] += static_cast<float>(note.velocity * level * env * std::sin(step * i));
        }
    }
}

// The filter is taken by value, so each hit works on its own copy. Only the note's start and
// velocity are read, which is why callers may pass zero for the rest.
void play_noise_hit(Samples& loop, const Note& note, Biquad filter, double decay, det::Rng& rng) {
    const std::size_t n = frames(decay * 7.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / decay);
        loop[(note.start + i) % loop.size()] += static_cast<float>(note.velocity * env * filter.process(noise(rng)));
    }
}

void play_drum(Samples& loop, const Note& note, double from, double to, double decay) {
    const std::size_t n = frames(decay * 7.0);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        // The phase is summed step by step because the frequency keeps moving. A kick falls from
        // 120 towards 48 Hz and is near 74 Hz after 0.03 s.
        phase += 2.0 * PI * (to + (from - to) * std::exp(-t / 0.03)) / RATE;
        const double env = std::min(1.0, t / 0.001) * std::exp(-t / decay);
        loop[(note.start + i) % loop.size()] += static_cast<float>(note.velocity * env * std::sin(phase));
    }
}

}  // namespace

// Kick, Drum and Shaker ignore the note's pitch and length; Pluck divides by the frequency, so it
// must be above zero.
void play_note(Samples& loop, Instrument instrument, const Note& note, det::Rng& rng) {
    switch (instrument) {
        case Instrument::Flute:
            play_held(loop, flute_tone(), {0.05, 0.15, 0.004}, note);
            // A breath of air around the tone.
            play_noise_hit(loop, {note.start, 0, 0, note.velocity * 0.05}, Biquad::bandpass(note.freq * 2, 2), 0.04,
                           rng);
            return;
        case Instrument::Clarinet: return play_held(loop, clarinet_tone(), {0.04, 0.12, 0.002}, note);
        case Instrument::Horn: return play_held(loop, horn_tone(), {0.07, 0.18, 0.003}, note);
        // With a 0.6 s rise, shorter pad notes start their release before reaching full level.
        case Instrument::Pad: return play_held(loop, pad_tone(), {0.6, 0.9, 0.0}, note, 0.004);
        case Instrument::Bass: return play_held(loop, bass_tone(), {0.012, 0.1, 0.0}, note);
        case Instrument::Pluck: return play_pluck(loop, note, rng);
        case Instrument::Bell:
            return play_struck(loop, note, {{1.0, 1.0, 0.9}, {2.0, 0.35, 0.5}, {3.0, 0.12, 0.25}, {4.2, 0.06, 0.15}});
        case Instrument::Kick: return play_drum(loop, note, 120, 48, 0.12);
        case Instrument::Drum:
            play_drum(loop, note, 170, 105, 0.16);
            return play_noise_hit(loop, {note.start, 0, 0, note.velocity * 0.3}, Biquad::bandpass(350, 1.0), 0.03,
                                  rng);
        case Instrument::Shaker: return play_noise_hit(loop, note, Biquad::highpass(6000), 0.025, rng);
    }
}
