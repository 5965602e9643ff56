#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>
#include <string>

#include "audio/talvane_sound_table.h"
#include "content_check.h"
#include "engine/audio/ogg_decoder.h"
#include "engine/core/files.h"
#include "fmt/format.h"
#include "sound_level.h"

namespace content_check {

namespace {

constexpr size_t MAX_BYTES = 16u << 20;
constexpr int64_t MAX_FRAMES = 200LL * talvane_sound_table::SAMPLE_RATE;

// Below this the loudest moment of a sound is lost under any music.
constexpr double SILENT_DB = -40.0;
// A loop's seam may step at most this many times the sound's own large
// steps; a click is a step far beyond anything the sound does elsewhere.
constexpr double SEAM_RATIO = 2.0;
// An ambience keeps its level: no 100 ms of it is this much louder than
// the quiet ones, and the seam does not change it.
constexpr double STEADY_SPREAD_DB = 6.0;
constexpr double SEAM_LEVEL_DB = 1.5;

// A rough pitch of where the energy lies, for the report: the rate of sign
// changes in every 10 ms, averaged with the block's energy as its weight so
// that the quiet tail does not count.
double brightness_hz(const std::vector<float>& s, int rate) {
    const std::size_t block = static_cast<std::size_t>(rate) / 100;
    double sum = 0, weight = 0;
    for (std::size_t at = 0; at + block <= s.size(); at += block) {
        double energy = 0;
        int crossings = 0;
        for (std::size_t i = at; i < at + block; ++i) {
            energy += static_cast<double>(s[i]) * s[i];
            if (i > 0 && (s[i - 1] < 0) != (s[i] < 0)) ++crossings;
        }
        sum += energy * crossings * rate / (2.0 * static_cast<double>(block));
        weight += energy;
    }
    return weight > 0 ? sum / weight : 0;
}

}  // namespace

std::vector<std::string> check_sounds(const std::string& game, const content_families::Family& family, bool report) {
    std::vector<std::string> problems;
    // Each effect's variants so far, to catch one copied over another.
    std::map<std::string, std::vector<std::pair<std::string, std::vector<float>>>> variants;
    for (const content_families::Sound& s : family.sounds) {
        auto problem = [&](const std::string& what) { problems.push_back(s.path + ": " + what); };
        std::optional<std::string> bytes = files::read_file(files::join(game, s.path), MAX_BYTES);
        if (!bytes) {
            problem("missing");
            continue;
        }
        std::string error;
        const std::optional<SoundBuffer> sound = OggDecoder::decode_all(std::move(*bytes), MAX_FRAMES, &error);
        if (!sound) {
            problem("does not decode: " + error);
            continue;
        }
        if (sound->sample_rate != talvane_sound_table::SAMPLE_RATE)
            problem(fmt::format("{} Hz, expected {}", sound->sample_rate, talvane_sound_table::SAMPLE_RATE));
        if (sound->channels != 1) {
            problem(fmt::format("{} channels, expected mono", sound->channels));
            continue;
        }
        if (!s.name.empty()) {
            auto& seen = variants[s.name];
            for (const auto& [other, samples] : seen)
                if (samples == sound->samples) problem("the same sound as " + other + ", another variant of \"" + s.name + "\"");
            seen.emplace_back(s.path, sound->samples);
        }
        const SoundLevel level = sound_level::measure(sound->samples, sound->sample_rate);
        if (sound_level::to_db(level.loudest) < SILENT_DB)
            problem(fmt::format("silent (loudest 50 ms at {:.1f} dBFS)", sound_level::to_db(level.loudest)));
        if (level.clipped > 0)
            problem(fmt::format("clipped: {} samples at full scale", level.clipped));
        const sound_level::Seam seam = sound_level::seam(sound->samples, sound->sample_rate);
        const double spread = sound_level::spread_db(sound->samples, sound->sample_rate);
        if (report)
            std::printf("%-48s %7.3f s  peak %5.1f  rms %5.1f  loudest %5.1f dBFS  seam %.4f / %.4f  level %+.1f dB  "
                        "spread %.1f dB  brightness %.0f Hz\n",
                        s.path.c_str(), sound->seconds(), sound_level::to_db(level.peak), sound_level::to_db(level.rms),
                        sound_level::to_db(level.loudest), seam.step, seam.typical, seam.level_change_db, spread,
                        brightness_hz(sound->samples, sound->sample_rate));
        if (!s.loops) continue;
        if (seam.step > SEAM_RATIO * seam.typical + 1e-4)
            problem(fmt::format("the loop's seam steps by {:.4f}, its largest steps elsewhere are {:.4f}", seam.step,
                                seam.typical));
        if (!s.steady) continue;
        if (seam.level_change_db > SEAM_LEVEL_DB)
            problem(fmt::format("the level changes by {:.1f} dB across the seam", seam.level_change_db));
        if (spread > STEADY_SPREAD_DB)
            problem(fmt::format("not steady: its 100 ms levels spread over {:.1f} dB", spread));
    }
    return problems;
}

}  // namespace content_check
