// The interface's own sounds: clicks, ticks, swishes and little tunes. Short
// and clean, so that they sit above the music without covering it.

#include <array>

#include "effect_recipes.h"

namespace effect_recipes {

using namespace synth;

namespace {

// A small bell-like note: a struck tone with a little octave and twelfth.
void add_chime_note(Samples& out, double at, double freq, double level, double decay) {
    add_mode(out, at, {freq, level, decay}, 0.002);
    add_mode(out, at, {freq * 2.0, level * 0.25, decay * 0.6}, 0.002);
    add_mode(out, at, {freq * 3.0, level * 0.1, decay * 0.4}, 0.002);
}

}  // namespace

Samples click() {
    det::Rng rng(0xc11c);
    Samples out;
    add_noise(out, 0.0, 0.006, {0.0002, 0.0012}, 0.6, rng, Biquad::highpass(4000));
    add_mode(out, 0.0, {3200, 0.35, 0.004});
    add_mode(out, 0.0, {1700, 0.2, 0.006});
    finish_effect(out);
    return out;
}

Samples soft_tick() {
    det::Rng rng(0x71c4);
    Samples out;
    add_mode(out, 0.0, {1850, 0.4, 0.007}, 0.001);
    add_noise(out, 0.0, 0.01, {0.0005, 0.002}, 0.2, rng, Biquad::bandpass(2800, 1.0));
    finish_effect(out);
    return out;
}

Samples toggle() {
    det::Rng rng(0x7066);
    Samples out;
    // The lever leaves one stop and snaps onto the other, its spring humming.
    add_noise(out, 0.0, 0.006, {0.0002, 0.0012}, 0.4, rng, Biquad::highpass(3000));
    add_mode(out, 0.0, {2100, 0.3, 0.005});
    add_noise(out, 0.042, 0.006, {0.0002, 0.0012}, 0.6, rng, Biquad::highpass(3000));
    add_mode(out, 0.042, {2900, 0.4, 0.006});
    add_mode(out, 0.042, {1150, 0.1, 0.02});
    finish_effect(out);
    return out;
}

Samples swish(bool rising) {
    det::Rng rng(rising ? 0x5015 : 0x5016);
    const double low = 600, high = 3200;
    Samples out;
    add_swept_noise(out, 0.0, 0.3, {0.12, 0.07}, 0.8, rng, rising ? low : high, rising ? high : low, 1.3);
    add_tone(out, 0.0, 0.3, {0.1, 0.07}, 0.12, rising ? 420 : 880, rising ? 880 : 420);
    finish_effect(out);
    return out;
}

Samples jingle() {
    Samples out;
    constexpr std::array<double, 4> NOTES = {1046.5, 1318.5, 1568.0, 2093.0};  // C E G C
    for (std::size_t i = 0; i < NOTES.size(); ++i) add_chime_note(out, 0.07 * i, NOTES[i], 0.5, i == 3 ? 0.25 : 0.14);
    finish_effect(out, 1.0);
    return out;
}

Samples error_blips() {
    Samples out;
    const Envelope blip{0.005, 0.02, 0.06};
    add_tone(out, 0.0, 0.1, blip, 0.5, 196, 190, {1.0, 0.0, 0.3, 0.0, 0.15});
    add_tone(out, 0.14, 0.12, blip, 0.5, 165, 158, {1.0, 0.0, 0.3, 0.0, 0.15});
    finish_effect(out);
    return out;
}

Samples welcome_chime() {
    det::Rng rng(0x3e1c);
    Samples out;
    add_swept_noise(out, 0.0, 0.45, {0.25, 0.1}, 0.15, rng, 1500, 7000, 2.0);  // a shimmer opening up
    constexpr std::array<double, 5> NOTES = {784.0, 1046.5, 1318.5, 1568.0, 2093.0};  // G C E G C
    for (std::size_t i = 0; i < NOTES.size(); ++i) add_chime_note(out, 0.06 * i, NOTES[i], 0.45, 0.22 + 0.05 * i);
    finish_effect(out, 1.3);
    return out;
}

}  // namespace effect_recipes
