// Things handled: doors and lids that creak, leather, blades, cloth, paper,
// glass and footsteps. Rough textures are made of many tiny noise grains.

#include <algorithm>
#include <array>
#include <cmath>

#include "effect_recipes.h"

namespace effect_recipes {

using namespace synth;

namespace {

// Wood rubbing on a hinge sticks and slips: a train of pulses whose rate
// glides from `from` to `to` per second, ringing the panel's resonances.
void add_creak(Samples& out, double at, double length, double from, double to, std::array<double, 3> formants,
               double amp, det::Rng& rng) {
    Samples creak(frames(length), 0.0f);
    std::array<Biquad, 3> bands = {Biquad::bandpass(formants[0], 14), Biquad::bandpass(formants[1], 12),
                                   Biquad::bandpass(formants[2], 10)};
    double phase = 0;
    for (std::size_t i = 0; i < creak.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double rate = from * std::pow(to / from, t / length) * (1.0 + 0.12 * std::sin(2 * PI * 2.7 * t));
        phase += rate / RATE;
        float pulse = 0.02f * noise(rng);
        if (phase >= 1.0) {
            phase -= 1.0;
            pulse += static_cast<float>(1.0 + 0.35 * noise(rng));
        }
        const double y = bands[0].process(pulse) + 0.7 * bands[1].process(pulse) + 0.45 * bands[2].process(pulse);
        const double window = std::sqrt(std::sin(PI * t / length));
        creak[i] = static_cast<float>(window * y);
    }
    // Narrow resonances pass little of each pulse: set the creak's own peak.
    float peak = 0;
    for (float s : creak) peak = std::max(peak, std::fabs(s));
    if (peak > 0) mix(out, creak, at, amp / peak);
}

// A fluttering texture: `count` short noise grains spread over `length`,
// louder in the middle, their centre rising from `from` to `to` Hz.
void add_grains(Samples& out, double at, double length, int count, double from, double to, double amp,
                det::Rng& rng) {
    for (int i = 0; i < count; ++i) {
        const double place = (i + rng.randf()) / count;
        const double level = amp * std::sin(PI * place) * (0.5 + 0.5 * rng.randf());
        add_noise(out, at + place * length, 0.02, {0.001, 0.004}, level, rng,
                  Biquad::bandpass(from * std::pow(to / from, place), 1.3));
    }
}

void add_latch(Samples& out, double at, det::Rng& rng) {
    add_noise(out, at, 0.01, {0.0003, 0.002}, 0.4, rng, Biquad::highpass(3500));
    add_mode(out, at, {2900, 0.2, 0.012});
    add_mode(out, at, {5300, 0.12, 0.008});
}

void add_wood_thud(Samples& out, double at, double level, det::Rng& rng) {
    add_mode(out, at, {92, level, 0.12, 0.8}, 0.002);
    add_mode(out, at, {185, level * 0.5, 0.07});
    add_mode(out, at, {360, level * 0.3, 0.04});
    add_noise(out, at, 0.08, {0.001, 0.02}, level * 0.6, rng, Biquad::lowpass(1200));
}

}  // namespace

Samples door(bool opening) {
    det::Rng rng(opening ? 0xd001 : 0xd002);
    Samples out;
    if (opening) {
        add_latch(out, 0.0, rng);
        add_creak(out, 0.06, 0.7, 28, 65, {820, 1350, 2250}, 0.6, rng);
    } else {
        add_creak(out, 0.0, 0.28, 60, 35, {820, 1350, 2250}, 0.45, rng);
        add_wood_thud(out, 0.28, 1.0, rng);
        add_latch(out, 0.3, rng);
    }
    finish_effect(out);
    return out;
}

Samples lid_creak() {
    det::Rng rng(0xc4e1);
    Samples out;
    add_creak(out, 0.0, 0.5, 18, 42, {610, 1120, 1830}, 0.7, rng);
    add_wood_thud(out, 0.5, 0.12, rng);  // the lid comes to rest against its stop
    finish_effect(out);
    return out;
}

Samples leather_drop() {
    det::Rng rng(0x1ea7);
    Samples out;
    add_mode(out, 0.0, {115, 0.7, 0.06, 0.5}, 0.003);
    add_noise(out, 0.0, 0.12, {0.002, 0.035}, 0.9, rng, Biquad::lowpass(1300));
    add_noise(out, 0.0, 0.05, {0.001, 0.01}, 0.3, rng, Biquad::bandpass(2200, 1.0));  // the flap
    add_noise(out, 0.055, 0.06, {0.003, 0.02}, 0.35, rng, Biquad::lowpass(900));   // coins inside settle
    add_grains(out, 0.05, 0.09, 5, 3500, 5000, 0.12, rng);
    finish_effect(out);
    return out;
}

Samples blade(bool drawn) {
    det::Rng rng(drawn ? 0xb1ad : 0xb1ae);
    Samples out;
    if (drawn) {
        // Steel sliding out of a sheath and singing, then the air it cuts.
        add_swept_noise(out, 0.0, 0.32, {0.09, 0.08}, 0.8, rng, 1400, 5200, 2.2);
        add_mode(out, 0.06, {3210, 0.12, 0.22}, 0.06);
        add_mode(out, 0.06, {5140, 0.08, 0.15}, 0.06);
        add_mode(out, 0.06, {7360, 0.04, 0.1}, 0.06);
        finish_effect(out, 0.6);
        return out;
    } else {
        add_swept_noise(out, 0.0, 0.26, {0.05, 0.06}, 0.9, rng, 4200, 850, 1.6);
        add_swept_noise(out, 0.0, 0.26, {0.07, 0.05}, 0.4, rng, 900, 400, 0.8);
    }
    finish_effect(out);
    return out;
}

Samples footstep_grass(int variant) {
    det::Rng rng(0x6a55 + static_cast<uint64_t>(variant));
    Samples out;
    // Heel, then the rest of the sole, each crushing a handful of blades.
    const std::array<double, 2> at = {0.0, 0.05 + 0.012 * variant};
    for (std::size_t part = 0; part < at.size(); ++part) {
        const double level = part == 0 ? 1.0 : 0.7;
        for (int g = 0; g < 14; ++g) {
            const double when = at[part] + 0.07 * std::pow(rng.randf(), 1.5);
            add_noise(out, when, 0.012, {0.0005, 0.0025}, level * (0.4 + 0.6 * rng.randf()), rng,
                      Biquad::bandpass(1500 + 3500 * rng.randf(), 1.5));
        }
    }
    add_mode(out, 0.0, {78 + 6.0 * variant, 0.2, 0.03, 0.7}, 0.003);
    add_noise(out, 0.0, 0.06, {0.002, 0.015}, 0.25, rng, Biquad::lowpass(600));
    finish_effect(out, 0.24);
    return out;
}

Samples footstep_wood(int variant) {
    det::Rng rng(0xf007 + static_cast<uint64_t>(variant));
    constexpr std::array<double, 4> BOARD = {1.0, 1.08, 0.93, 1.15};
    // Hard heels on a dry board, soft soles on a damp one.
    constexpr std::array<double, 4> HEEL = {1.0, 0.5, 1.6, 0.75};
    const double p = BOARD[variant], heel = HEEL[variant];
    Samples out;
    auto strike = [&](double at, double level) {
        add_noise(out, at, 0.015, {0.0005, 0.003}, 0.35 * level * heel, rng, Biquad::highpass(2000));
        add_mode(out, at, {140 * p, level, 0.05, 0.8}, 0.001);
        add_mode(out, at, {385 * p, level * 0.5, 0.035});
        add_mode(out, at, {990 * p, level * 0.25 * heel, 0.015});
        add_noise(out, at, 0.04, {0.001, 0.015}, 0.4 * level, rng, Biquad::bandpass(700 * p, 1.0));
    };
    strike(0.0, 1.0);
    strike(0.06 + 0.008 * variant, 0.45);  // the toe follows the heel
    finish_effect(out, 0.24);
    return out;
}

Samples book(bool opening) {
    det::Rng rng(opening ? 0xb00c : 0xb00d);
    Samples out;
    auto cover = [&](double at, double level) {
        add_mode(out, at, {175, level * 0.6, 0.04, 0.8}, 0.002);
        add_noise(out, at, 0.05, {0.001, 0.012}, level * 0.8, rng, Biquad::bandpass(1100, 0.8));
    };
    if (opening) {
        cover(0.0, 0.6);
        add_grains(out, 0.04, 0.26, 16, 1800, 4200, 0.35, rng);  // the pages fan out
    } else {
        add_grains(out, 0.0, 0.09, 7, 3800, 2200, 0.3, rng);
        cover(0.09, 1.0);
    }
    finish_effect(out);
    return out;
}

Samples page_flip() {
    det::Rng rng(0xf11b);
    Samples out;
    add_grains(out, 0.0, 0.22, 20, 1600, 3800, 0.5, rng);
    add_swept_noise(out, 0.02, 0.2, {0.08, 0.05}, 0.25, rng, 1200, 2600, 1.0);
    add_noise(out, 0.22, 0.04, {0.002, 0.01}, 0.3, rng, Biquad::bandpass(900, 1.0));  // it lands flat
    finish_effect(out);
    return out;
}

Samples cloth_swish() {
    det::Rng rng(0xc107);
    Samples out;
    add_swept_noise(out, 0.0, 0.3, {0.09, 0.06}, 0.8, rng, 700, 2200, 0.9);
    add_grains(out, 0.02, 0.24, 24, 2500, 4000, 0.12, rng);  // the weave's roughness
    finish_effect(out);
    return out;
}

Samples glass_chime() {
    det::Rng rng(0x61a5);
    Samples out;
    auto tink = [&](double at, double f, double level) {
        add_noise(out, at, 0.008, {0.0003, 0.0015}, 0.3 * level, rng, Biquad::highpass(5000));
        constexpr std::array<double, 4> RATIO = {1.0, 1.515, 2.33, 3.18};
        constexpr std::array<double, 4> DECAY = {0.45, 0.3, 0.18, 0.1};
        for (std::size_t i = 0; i < RATIO.size(); ++i)
            add_mode(out, at, {f * RATIO[i], level * 0.4 / (1.0 + 0.6 * i), DECAY[i]});
    };
    tink(0.0, 2093, 1.0);
    tink(0.11, 2637, 0.55);
    finish_effect(out, 1.0);
    return out;
}

}  // namespace effect_recipes
