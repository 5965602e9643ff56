// sound_gen [GAME_DIR]
//
// Synthesises every sound the game plays into the game data (the
// repository's game/ folder unless another is given): one file per variant of
// each named effect, the four music loops and the rain. Nothing but this code
// decides the output, so running it again gives the same files.

#include <cstdio>
#include <string>

#include "audio/talvane_sound_table.h"
#include "effect_recipes.h"
#include "music_pieces.h"
#include "rain.h"
#include "engine/audio/ogg_writer.h"
#include "engine/core/files.h"
#include "sound_level.h"

namespace {

// Encodes before touching the disk, so a sound that can't be encoded leaves whatever stood at its
// path unchanged. It prints its own error and returns false; the caller just stops. The printed
// levels are measured on the samples handed to the encoder, not on the compressed result.
bool write(const synth::Samples& sound, const std::string& game, std::string_view path, float quality) {
    std::string error;
    const std::optional<std::string> bytes = OggWriter::encode(sound, 1, synth::RATE, quality, &error);
    const std::string full = files::join(game, path);
    if (!bytes) {
        std::fprintf(stderr, "sound_gen: %s: %s\n", full.c_str(), error.c_str());
        return false;
    }
    // The folder has to exist before the write; cutting at the last slash drops the file name.
    files::make_dirs(full.substr(0, full.rfind('/')));
    if (const int code = files::write_atomic(full, *bytes); code != 0) {
        std::fprintf(stderr, "sound_gen: %s: %s\n", full.c_str(), files::error_text(code).c_str());
        return false;
    }
    const SoundLevel level = sound_level::measure(sound, synth::RATE);
    // A string_view need not end in a zero byte, so the length goes in as the precision and the
    // path is padded to 44 columns.
    std::printf("%-44.*s %6.3f s  peak %6.1f dB  rms %6.1f dB  loudest %6.1f dB  %7zu bytes\n",
                static_cast<int>(path.size()), path.data(), static_cast<double>(sound.size()) / synth::RATE,
                sound_level::to_db(level.peak), sound_level::to_db(level.rms), sound_level::to_db(level.loudest),
                bytes->size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: sound_gen [GAME_DIR]\n");
        return 1;
    }
    const std::string game = argc == 2 ? argv[1] : TALVANE_GAME_SOURCE_DIR;

    int written = 0;
    for (const talvane_sound_table::Sound& sound : talvane_sound_table::SOUNDS) {
        for (int v = 0; v < sound.variant_count; ++v) {
            const std::string_view stem = sound.variants[static_cast<std::size_t>(v)];
            // Each variant is looked up by its own stem, and the result is tested before it is
            // called. A missing recipe ends the run, but files written before it stay.
            const effect_recipes::Recipe recipe = effect_recipes::find(stem);
            if (!recipe) {
                std::fprintf(stderr, "sound_gen: no recipe makes \"%.*s\"\n", static_cast<int>(stem.size()), stem.data());
                return 1;
            }
            const std::string path = std::string(talvane_sound_table::SOUND_FOLDER) + std::string(stem) + ".ogg";
            if (!write(recipe(), game, path, 0.5f)) return 1;
            ++written;
        }
    }
    for (const score::Piece& piece : music_pieces::all()) {
        std::string error;
        const synth::Samples loop = score::render(piece, &error);
        // An empty loop is how render reports failure, with the reason in error.
        if (loop.empty()) {
            std::fprintf(stderr, "sound_gen: %.*s: %s\n", static_cast<int>(piece.path.size()), piece.path.data(),
                         error.c_str());
            return 1;
        }
        if (!write(loop, game, piece.path, 0.3f)) return 1;
        ++written;
    }
    // At 24 s the loop holds 1,058,400 frames and 43,200 drops, and its slower swell, three cycles
    // per loop, lasts 8 s.
    if (!write(rain_loop(24.0), game, talvane_sound_table::RAIN, 0.3f)) return 1;
    ++written;
    std::printf("sound_gen: %d sound files written under %s\n", written, game.c_str());
    return 0;
}
