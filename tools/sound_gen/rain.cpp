#include "rain.h"

#include <cmath>
#include <vector>

#include "sound_level.h"

namespace {

using namespace synth;

// Filters the loop as if it had been raining before it started: the filter
// runs over the noise twice and only the second time round is kept, so its
// state at the start is the state it ends with.
Samples loop_filtered(const Samples& noise, std::vector<Biquad> chain) {
    Samples out(noise.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < noise.size(); ++i) {
            float y = noise[i];
            for (Biquad& f : chain) y = f.process(y);
            if (pass == 1) out[i] = y;
        }
    }
    return out;
}

}  // namespace

Samples rain_loop(double seconds) {
    det::Rng rng(0x9a1e);
    const std::size_t n = frames(seconds);
    Samples white(n);
    for (float& s : white) s = noise(rng);

    // A fine, dense patter: thousands of tiny drops a second, far too many to
    // hear one alone, placed round the loop so that they wrap at the seam.
    Samples drops(n, 0.0f);
    const std::size_t count = static_cast<std::size_t>(seconds * 1800);
    for (std::size_t d = 0; d < count; ++d) {
        const std::size_t at = static_cast<std::size_t>(rng.randf() * static_cast<double>(n));
        const double level = 0.3 + 0.7 * rng.randf();
        for (std::size_t i = 0; i < 90; ++i)
            drops[(at + i) % n] += static_cast<float>(level * std::exp(-static_cast<double>(i) / 18.0) * noise(rng));
    }

    const Samples hiss = loop_filtered(white, {Biquad::highpass(1500), Biquad::lowpass(9000)});
    const Samples patter = loop_filtered(drops, {Biquad::bandpass(2800, 0.6)});
    const Samples rumble = loop_filtered(white, {Biquad::lowpass(180), Biquad::lowpass(180)});
    const Samples body = loop_filtered(white, {Biquad::bandpass(800, 0.7)});

    Samples rain(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Gusts come and go: whole cycles per loop, so the swell wraps too.
        const double p = static_cast<double>(i) / static_cast<double>(n);
        const double swell = 1.0 + 0.07 * std::sin(2 * PI * 3 * p) + 0.04 * std::sin(2 * PI * 7 * p + 1.0);
        rain[i] = static_cast<float>(swell * (0.55 * hiss[i] + 0.5 * patter[i] + 0.25 * body[i] + 0.7 * rumble[i]));
    }
    const SoundLevel level = sound_level::measure(rain, RATE);
    const double gain = std::min(std::pow(10.0, -18.0 / 20.0) / level.rms, std::pow(10.0, -1.0 / 20.0) / level.peak);
    for (float& s : rain) s = static_cast<float>(s * gain);
    return rain;
}
