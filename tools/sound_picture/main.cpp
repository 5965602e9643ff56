// sound_picture IN.ogg OUT.png [SECONDS] [PX_PER_SECOND]
//
// Draws the first SECONDS (all by default) of a sound as a spectrogram: time
// to the right, pitch upward on a log scale from 40 Hz to 12 kHz with a faint
// line at every C, loudness as brightness over 60 dB. Melodies show as
// stepping lines, chords as stacks, drums and clicks as vertical strokes.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/ogg_decoder.h"
#include "engine/canvas/image.h"
#include "engine/core/files.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int BINS = 320;
constexpr double LOW = 40.0, HIGH = 12000.0;

double bin_freq(int bin) { return LOW * std::pow(HIGH / LOW, static_cast<double>(bin) / (BINS - 1)); }

// The level of one frequency over a Hann window (Goertzel).
double level(const std::vector<float>& s, std::size_t at, std::size_t window, double freq, int rate) {
    const double w = 2 * PI * freq / rate;
    const double k = 2 * std::cos(w);
    double a = 0, b = 0;
    for (std::size_t i = 0; i < window && at + i < s.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * PI * static_cast<double>(i) / static_cast<double>(window));
        const double c = s[at + i] * hann + k * a - b;
        b = a;
        a = c;
    }
    return std::sqrt(std::max(0.0, a * a + b * b - k * a * b)) / (static_cast<double>(window) / 4);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: sound_picture IN.ogg OUT.png [SECONDS] [PX_PER_SECOND]\n");
        return 1;
    }
    std::optional<std::string> bytes = files::read_file(argv[1], 64u << 20);
    std::string error;
    std::optional<SoundBuffer> sound =
        bytes ? OggDecoder::decode_all(std::move(*bytes), 400LL * 48000, &error) : std::nullopt;
    if (!sound) {
        std::fprintf(stderr, "sound_picture: %s: %s\n", argv[1], bytes ? error.c_str() : "cannot read");
        return 1;
    }
    std::vector<float> mono(static_cast<std::size_t>(sound->frames()));
    for (std::size_t i = 0; i < mono.size(); ++i)
        for (int c = 0; c < sound->channels; ++c)
            mono[i] += sound->samples[i * static_cast<std::size_t>(sound->channels) + static_cast<std::size_t>(c)] /
                       static_cast<float>(sound->channels);
    const double seconds = std::min(argc > 3 ? std::atof(argv[3]) : sound->seconds(), sound->seconds());
    const double px_per_second = argc > 4 ? std::atof(argv[4]) : 100.0;
    const int width = std::max(1, static_cast<int>(seconds * px_per_second));
    const std::size_t window = static_cast<std::size_t>(sound->sample_rate) / 12;  // fine enough for a semitone at 200 Hz
    std::optional<Image> picture = Image::create(width, BINS, Color(0, 0, 0, 1));
    if (!picture) return 1;
    for (int x = 0; x < width; ++x) {
        const std::size_t at = static_cast<std::size_t>(x / px_per_second * sound->sample_rate);
        for (int bin = 0; bin < BINS; ++bin) {
            const double db = 20 * std::log10(std::max(1e-9, level(mono, at, window, bin_freq(bin), sound->sample_rate)));
            const float v = static_cast<float>(std::clamp((db + 60.0) / 60.0, 0.0, 1.0));
            picture->set_pixel(x, BINS - 1 - bin, Color(v, v * v, v * 0.4f + (1 - v) * 0.15f * v, 1));
        }
    }
    for (double c = 32.703; c < HIGH; c *= 2) {  // every C
        const int bin = static_cast<int>(std::lround(std::log(c / LOW) / std::log(HIGH / LOW) * (BINS - 1)));
        if (bin < 0 || bin >= BINS) continue;
        for (int x = 0; x < width; x += 4) picture->blend_pixel(x, BINS - 1 - bin, Color(0.3f, 0.6f, 1.0f, 0.5f));
    }
    const std::string why = picture->save_png_file(argv[2]);
    if (!why.empty()) {
        std::fprintf(stderr, "sound_picture: %s: %s\n", argv[2], why.c_str());
        return 1;
    }
    return 0;
}
