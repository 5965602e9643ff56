// content_fixture FIXTURE_DIR
//
// Writes the broken game folder that the content checker's test runs on: one
// fault per file, each of a kind the checker must name. Deterministic, like
// every generator.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/ogg_writer.h"
#include "engine/canvas/image.h"
#include "engine/core/files.h"

namespace {

constexpr double PI = 3.14159265358979323846;

bool write_bytes(const std::string& path, const std::string& bytes) {
    files::make_dirs(path.substr(0, path.rfind('/')));
    if (files::write_atomic(path, bytes) == 0) return true;
    std::fprintf(stderr, "content_fixture: cannot write %s\n", path.c_str());
    return false;
}

bool write_sound(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
    const std::optional<std::string> bytes = OggWriter::encode(samples, channels, rate);
    return bytes && write_bytes(path, *bytes);
}

std::vector<float> sine(std::size_t frames, double freq, double amp, int channels = 1, int rate = 44100) {
    std::vector<float> out;
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) out.push_back(static_cast<float>(amp * std::sin(2 * PI * freq * i / rate)));
    return out;
}

bool write_picture(const std::string& path, const Image& image) {
    const std::optional<std::string> bytes = image.save_png();
    return bytes && write_bytes(path, *bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: content_fixture FIXTURE_DIR\n");
        return 1;
    }
    const std::string dir = argv[1];
    const std::string music = dir + "/assets/licensed/cc0_music/";
    const std::string human = dir + "/assets/licensed/sunnyside/human/";
    bool ok = true;
    ok = ok && write_sound(music + "bourg.ogg", sine(22050, 220, 1.3), 1, 44100);  // clipped
    // Ends a quarter of the way into a cycle, at the crest: the loop jumps
    // from the crest back to zero.
    ok = ok && write_sound(music + "ile.ogg", sine(44100 + 110, 100, 0.5), 1, 44100);
    ok = ok && write_sound(music + "exploration.ogg", sine(22050, 220, 0.3, 2, 22050), 2, 22050);
    ok = ok && write_sound(music + "veillee.ogg", std::vector<float>(22050, 0.0f), 1, 44100);  // silent

    // An island atlas whose sea tile lets the background through.
    std::optional<Image> atlas = Image::create(512, 64);
    ok = ok && atlas && write_picture(dir + "/assets/licensed/sunnyside/islands/tiles.png", *atlas);

    // Two variants of one effect that are one and the same sound.
    const std::string effects = dir + "/assets/cc0/dabrel/audio/";
    ok = ok && write_sound(effects + "footstep_grass_000.ogg", sine(4410, 880, 0.4), 1, 44100) &&
         write_sound(effects + "footstep_grass_001.ogg", sine(4410, 880, 0.4), 1, 44100);

    std::optional<Image> narrow = Image::create(200, 16, Color(0.3f, 0.3f, 0.35f, 1.0f));
    ok = ok && narrow && write_picture(dir + "/assets/licensed/sunnyside/crypt/tiles.png", *narrow);

    // An idle body with a stray pixel above the portrait square in frame 0,
    // a hair strip cut one frame short, and one that fits but loses the head.
    std::optional<Image> body = Image::create(9 * 96, 64);
    std::optional<Image> hair = Image::create(9 * 96, 64);
    std::optional<Image> short_hair = Image::create(8 * 96, 64);
    if (!body || !hair || !short_hair) return 1;
    for (int f = 0; f < 9; ++f) {
        body->fill_rect({f * 96 + 42, 24, 12, 16}, Color(0.8f, 0.6f, 0.5f, 1.0f));
        hair->fill_rect({f * 96 + 42, 20, 12, 5}, Color(0.4f, 0.25f, 0.1f, 1.0f));
    }
    body->fill_rect({48, 4, 1, 1}, Color(0.8f, 0.6f, 0.5f, 1.0f));
    // In the last frame the hair is left floating above and beside the head.
    hair->fill_rect({8 * 96 + 42, 20, 12, 5}, Color(0, 0, 0, 0));
    hair->fill_rect({8 * 96 + 37, 16, 4, 3}, Color(0.4f, 0.25f, 0.1f, 1.0f));
    ok = ok && write_picture(human + "idle_body.png", *body) && write_picture(human + "idle_long.png", *hair) &&
         write_picture(human + "idle_short.png", *short_hair);
    return ok ? 0 : 1;
}
