// Strikes: tools on wood, stone and metal, blows on bodies, the bell. Each is
// a few decaying modes of the struck thing plus a burst of filtered noise for
// the contact itself.

#include <array>

#include "effect_recipes.h"

namespace effect_recipes {

using namespace synth;

namespace {

// A hard edge meeting wood: a bright crack, a short woody knock of
// inharmonic modes above `base` Hz, and a splintering rasp.
void wood_strike(Samples& out, double at, double base, double ring, double bite, det::Rng& rng) {
    add_noise(out, at, 0.02, {0.0005, 0.003}, 0.9 * bite, rng, Biquad::highpass(2500));
    add_noise(out, at, 0.12, {0.001, 0.025}, 0.7, rng, Biquad::bandpass(base * 6.0, 1.4));
    constexpr std::array<double, 4> RATIO = {1.0, 2.32, 4.1, 6.7};
    constexpr std::array<double, 4> AMP = {1.0, 0.55, 0.3, 0.18};
    constexpr std::array<double, 4> DECAY = {0.09, 0.055, 0.035, 0.022};
    for (std::size_t i = 0; i < RATIO.size(); ++i)
        add_mode(out, at, {base * RATIO[i] * (1.0 + 0.02 * rng.randf()), 0.5 * AMP[i], DECAY[i] * ring});
}

}  // namespace

Samples wood_chop(int variant) {
    det::Rng rng(0x43000 + static_cast<uint64_t>(variant));
    constexpr std::array<double, 4> BASE = {185, 210, 172, 160};
    Samples out;
    wood_strike(out, 0.0, BASE[variant], 1.0 + 0.15 * variant, 1.0, rng);
    add_mode(out, 0.0, {95, 0.35, 0.05, 0.6});  // the trunk's dull answer
    if (variant == 3) {
        // The axe bites deep enough to split the grain a moment later.
        add_noise(out, 0.035, 0.08, {0.002, 0.02}, 0.35, rng, Biquad::bandpass(2300, 1.0));
        wood_strike(out, 0.04, 240, 0.6, 0.4, rng);
    }
    finish_effect(out);
    return out;
}

Samples stone_mine(int variant) {
    det::Rng rng(0x4d000 + static_cast<uint64_t>(variant));
    constexpr std::array<double, 3> PITCH = {1.0, 1.12, 0.9};
    const double p = PITCH[variant];
    Samples out;
    // The steel point rings as it meets rock...
    constexpr std::array<double, 5> FREQ = {2150, 3380, 4720, 6110, 7900};
    constexpr std::array<double, 5> DECAY = {0.13, 0.09, 0.06, 0.04, 0.025};
    for (std::size_t i = 0; i < FREQ.size(); ++i) add_mode(out, 0.0, {FREQ[i] * p, 0.22 / (1.0 + 0.4 * i), DECAY[i]});
    // ...the stone cracks with a gritty crunch and a low knock...
    add_noise(out, 0.0, 0.15, {0.0005, 0.035}, 1.0, rng, Biquad::bandpass(2600 * p, 0.7));
    add_noise(out, 0.0, 0.1, {0.001, 0.03}, 0.6, rng, Biquad::lowpass(700));
    add_mode(out, 0.0, {140 * p, 0.5, 0.04, 0.7});
    // ...and chips of it patter down.
    const int chips = 4 + variant;
    for (int i = 0; i < chips; ++i) {
        const double at = 0.04 + 0.16 * rng.randf();
        add_noise(out, at, 0.02, {0.0003, 0.004}, 0.25 * (1.0 - 0.1 * i), rng,
                  Biquad::bandpass(3000 + 3000 * rng.randf(), 2.0));
    }
    finish_effect(out);
    return out;
}

Samples plank_knock(bool loose) {
    det::Rng rng(loose ? 0x50001 : 0x50000);
    Samples out;
    double at = 0;
    if (!loose) {
        // The last strokes of a saw, then the cut board knocks on the trestle.
        for (int stroke = 0; stroke < 2; ++stroke) {
            add_swept_noise(out, stroke * 0.11, 0.09, {0.02, 0.03}, 0.45, rng, 2400, 3600, 2.0);
        }
        at = 0.22;
    }
    auto knock = [&](double when, double level, double pitch) {
        add_noise(out, when, 0.02, {0.0005, 0.004}, 0.6 * level, rng, Biquad::highpass(1800));
        constexpr std::array<double, 4> FREQ = {310, 720, 1270, 2050};
        constexpr std::array<double, 4> DECAY = {0.12, 0.07, 0.045, 0.025};
        for (std::size_t i = 0; i < FREQ.size(); ++i)
            add_mode(out, when, {FREQ[i] * pitch, level * 0.5 / (1.0 + 0.5 * i), DECAY[i]});
    };
    knock(at, 1.0, 1.0);
    if (loose) {
        // Knocked free, the board clatters twice as it settles.
        knock(0.13, 0.45, 1.07);
        knock(0.21, 0.25, 1.02);
    }
    finish_effect(out);
    return out;
}

Samples hammer_tap(int variant) {
    det::Rng rng(0x48000 + static_cast<uint64_t>(variant));
    constexpr std::array<double, 3> BASE = {470, 540, 420};
    Samples out;
    add_mode(out, 0.0, {3100 + 200.0 * variant, 0.25, 0.012});  // the hammer's steel face
    wood_strike(out, 0.0, BASE[variant], 0.6, 0.8, rng);
    finish_effect(out);
    return out;
}

Samples metal_pot() {
    det::Rng rng(0x4d500);
    Samples out;
    auto clank = [&](double at, double level) {
        add_noise(out, at, 0.03, {0.0005, 0.006}, 0.7 * level, rng, Biquad::bandpass(3000, 0.8));
        constexpr std::array<double, 6> FREQ = {412, 1033, 1712, 2487, 3381, 4410};
        constexpr std::array<double, 6> DECAY = {0.45, 0.35, 0.25, 0.18, 0.12, 0.08};
        for (std::size_t i = 0; i < FREQ.size(); ++i)
            add_mode(out, at, {FREQ[i] * (1.0 + 0.004 * rng.randf()), level * 0.35 / (1.0 + 0.3 * i), DECAY[i]});
    };
    clank(0.0, 1.0);
    clank(0.085, 0.35);  // the lid rattles back once
    finish_effect(out, 0.8);
    return out;
}

Samples metal_clink() {
    det::Rng rng(0x4d600);
    Samples out;
    add_noise(out, 0.0, 0.01, {0.0003, 0.002}, 0.5, rng, Biquad::highpass(4000));
    add_mode(out, 0.0, {1870, 0.5, 0.22});
    add_mode(out, 0.0, {4420, 0.3, 0.11});
    add_mode(out, 0.0, {6930, 0.15, 0.06});
    finish_effect(out, 0.6);
    return out;
}

Samples body_punch(int variant, bool heavy) {
    det::Rng rng(0x50500 + static_cast<uint64_t>(variant));
    const double pitch = heavy ? 95 : (variant == 0 ? 150 : 128);
    const double weight = heavy ? 1.8 : 1.0;
    Samples out;
    add_mode(out, 0.0, {pitch, 1.0, 0.06 * weight, 0.3}, 0.002);
    add_noise(out, 0.0, 0.1 * weight, {0.001, 0.02 * weight}, 0.8, rng, Biquad::lowpass(heavy ? 900 : 1500));
    add_noise(out, 0.0, 0.03, {0.0005, 0.006}, 0.5, rng, Biquad::bandpass(heavy ? 700 : 1100, 1.2));  // the smack
    finish_effect(out);
    return out;
}

Samples soft_thud() {
    det::Rng rng(0x50600);
    Samples out;
    add_mode(out, 0.0, {72, 1.0, 0.18, 0.45}, 0.004);
    add_mode(out, 0.0, {145, 0.3, 0.07, 0.6}, 0.004);
    add_noise(out, 0.0, 0.35, {0.004, 0.09}, 0.7, rng, Biquad::lowpass(420));
    finish_effect(out);
    return out;
}

Samples heavy_bell() {
    det::Rng rng(0x42e11);
    Samples out;
    // A church bell's partials over a G: hum, prime, minor third, fifth,
    // nominal and the upper ones, the low ones ringing longest.
    constexpr double F = 196.0;
    constexpr std::array<double, 9> RATIO = {0.5, 1.0, 1.183, 1.506, 2.0, 2.514, 2.662, 3.011, 4.166};
    constexpr std::array<double, 9> AMP = {0.5, 0.8, 0.6, 0.35, 0.7, 0.3, 0.25, 0.2, 0.12};
    constexpr std::array<double, 9> DECAY = {0.7, 0.55, 0.5, 0.4, 0.35, 0.25, 0.22, 0.17, 0.1};
    for (std::size_t i = 0; i < RATIO.size(); ++i) add_mode(out, 0.0, {F * RATIO[i], AMP[i], DECAY[i]}, 0.002);
    add_noise(out, 0.0, 0.05, {0.0005, 0.008}, 0.4, rng, Biquad::bandpass(1800, 1.0));  // the clapper
    finish_effect(out, 1.5);
    return out;
}

}  // namespace effect_recipes
