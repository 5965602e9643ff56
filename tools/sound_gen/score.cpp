/*
 * Turns a text score into one finished loop of samples. Chords are parsed first, because their
 * count fixes the number of bars and so the buffer's length; each part is then checked, turned
 * into notes and added into that same buffer. Reverb and the final gain come last, over the whole
 * mix. One random generator runs through all the parts, so adding, removing or moving a note also
 * changes the touch of those after it. Any text that does not fit ends the render with an empty
 * result and a reason.
 */
#include "score.h"

#include <array>
#include <cmath>
#include <optional>
#include <sstream>

#include "loop_reverb.h"
#include "sound_level.h"

namespace score {

namespace {

using namespace synth;

constexpr std::array<int, 7> MAJOR = {0, 2, 4, 5, 7, 9, 11};
// Natural minor: the seventh is 10 semitones up, so a leading note has to be written #7 and a
// major fifth chord 5M.
constexpr std::array<int, 7> MINOR = {0, 2, 3, 5, 7, 8, 10};

// Splits on any run of blanks and gives no empty tokens, so double spaces between sections do no
// harm and the step parser can read a token's first character.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// One step of a part once parsed: a pitch (semitones from the key, or from
// the chord's root), a hold, a rest or a hit.
struct Step {
    enum Kind { Rest, Hold, Pitch, Hit } kind = Rest;
    int index = 0;   // 0-based scale degree (melody) or chord tone (bass, arpeggio); 7 the octave
    int octave = 0;
    int shift = 0;   // sharp +1, flat -1
    // Scales the note's level: 0.7 for "x", 1 for "X" and for pitched steps.
    double accent = 1.0;
};

// Reads an optional sign, one digit and then octave marks, in that order. "#7," gives shift 1,
// index 6 and octave -1. Anything left over makes the token invalid.
std::optional<Step> parse_step(const std::string& token) {
    if (token == ".") return Step{};
    if (token == "-") return Step{Step::Hold};
    if (token == "x") return Step{Step::Hit, 0, 0, 0, 0.7};
    if (token == "X") return Step{Step::Hit, 0, 0, 0, 1.0};
    Step step{Step::Pitch};
    std::size_t at = 0;
    if (token[at] == '#' || token[at] == 'b') step.shift = token[at++] == '#' ? 1 : -1;
    // The length test comes first, so a bare "#" is refused rather than read past its end.
    if (at >= token.size() || token[at] < '1' || token[at] > '8') return std::nullopt;
    step.index = token[at++] - '1';
    for (; at < token.size(); ++at) {
        if (token[at] == '\'') ++step.octave;
        else if (token[at] == ',') --step.octave;
        else return std::nullopt;
    }
    return step;
}

// Rounds the octave down for negative indexes too, where plain division would round towards zero
// and leave a negative table index. In major, index -2 gives octave -1 and scale[5], 9 - 12 = -3
// semitones; index 7 gives 12.
int scale_semitones(Mode mode, int index) {
    const auto& scale = mode == Mode::Major ? MAJOR : MINOR;
    const int octave = index >= 0 ? index / 7 : -((6 - index) / 7);
    return 12 * octave + scale[static_cast<std::size_t>(index - 7 * octave)];
}

struct Chord {
    int root;  // semitones from the key
    std::array<int, 4> tones;  // root, third, fifth, seventh, from the root
};

// Stacks every other scale note on the root, so the mode decides the chord's quality. In minor "5"
// has root 7 and tones 0, 3, 7, 10; "5M" raises the third to 4. The suffix also sets a perfect
// fifth, and the seventh stays as the scale has it.
std::optional<Chord> parse_chord(const std::string& token, Mode mode) {
    if (token.empty() || token[0] < '1' || token[0] > '7') return std::nullopt;
    const int d = token[0] - '1';
    Chord chord{scale_semitones(mode, d), {}};
    for (int i = 0; i < 4; ++i) chord.tones[static_cast<std::size_t>(i)] = scale_semitones(mode, d + 2 * i) - chord.root;
    if (token.size() > 1) {
        if (token[1] == 'M') chord.tones[1] = 4;
        else if (token[1] == 'm') chord.tones[1] = 3;
        else return std::nullopt;
        chord.tones[2] = 7;
    }
    return chord;
}

// The pitch of a step, in semitones from the key.
int pitch_of(const Step& step, const Part& part, Mode mode, const Chord& chord) {
    const Step& d = step;
    // A harmony line follows the tune a few scale steps away, plain notes only.
    if (part.role == Role::Melody)
        return part.degrees == 0 ? scale_semitones(mode, d.index) + 12 * d.octave + d.shift
                                 : scale_semitones(mode, d.index + part.degrees) + 12 * d.octave;
    // Chord tones: 1 root, 3 third, 5 fifth, 7 seventh, 8 the octave.
    static constexpr std::array<int, 8> TONE = {0, 0, 1, 1, 2, 2, 3, 0};
    // Degrees between chord tones fall to the tone below: 2 plays the root, 4 the third, 6 the
    // fifth. An 8 finds the root again, hence the octave added next. On 5M in minor, 3' gives 7 +
    // 4 + 12 = 23.
    int semis = chord.root + chord.tones[static_cast<std::size_t>(TONE[static_cast<std::size_t>(d.index)])];
    if (d.index == 7) semis += 12;
    return semis + 12 * d.octave + d.shift;
}

// Equal temperament from note 69 at 440 Hz; 12 more semitones double it.
double midi_freq(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

}  // namespace

// Tempo and steps per bar must be above zero, as both are divisors here.
Samples render(const Piece& piece, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return Samples{};
    };
    std::vector<Chord> chords;
    for (const std::string& token : words(piece.chords)) {
        const std::optional<Chord> chord = parse_chord(token, piece.mode);
        if (!chord) return fail("chord \"" + token + "\" does not parse");
        chords.push_back(*chord);
    }
    const std::size_t bars = chords.size();
    // Whole frames per bar, rounded down, so that all bars are equally long and the loop is an
    // exact multiple of them.
    const std::size_t bar_frames = static_cast<std::size_t>(piece.beats_per_bar) * RATE * 60 / piece.bpm;
    const std::size_t steps = static_cast<std::size_t>(piece.steps_per_bar);
    // Kept as a fraction: each start is rounded from its own step number, so rounding errors don't
    // pile up along the piece.
    const double step_frames = static_cast<double>(bar_frames) / static_cast<double>(steps);
    const double step_seconds = step_frames / RATE;
    Samples loop(bars * bar_frames, 0.0f);
    det::Rng rng(piece.bpm * 1000003ULL + static_cast<uint64_t>(piece.key));

    for (const Part& part : piece.parts) {
        std::string mask;
        for (char c : part.bars)
            if (c != ' ') mask += c;
        // Blanks are already gone, so "0000 1111" counts as 8 bars. An empty mask plays
        // throughout.
        if (!mask.empty() && mask.size() != bars) return fail("a part's bar mask does not match the chords");
        auto playing = [&](std::size_t bar) { return mask.empty() || mask[bar] == '1'; };

        if (part.role == Role::Pad) {
            for (std::size_t bar = 0; bar < bars; ++bar) {
                if (!playing(bar)) continue;
                // Root, third and fifth; the seventh is left out.
                for (std::size_t t = 0; t < 3; ++t) {
                    const int semis = chords[bar].root + chords[bar].tones[t] + 12 * part.octave;
                    play_note(loop, part.instrument,
                              {bar * bar_frames, static_cast<double>(bar_frames) / RATE * 0.92,
                               midi_freq(piece.key + semis), part.level},
                              rng);
                }
            }
            // A pad has no pattern and must leave here, or the one-bar length check below would
            // refuse it.
            continue;
        }

        // Every step of the part over the whole piece.
        std::vector<std::string> tokens;
        if (part.role == Role::Melody) {
            std::string flat = part.pattern;
            for (char& c : flat)
                if (c == '|') c = ' ';
            tokens = words(flat);
            // Bar lines have become blanks, so the total is what gets checked, not the length of
            // each bar.
            if (tokens.size() != bars * steps) return fail("the melody's length does not match the chords");
        } else {
            const std::vector<std::string> bar = words(part.pattern);
            if (bar.size() != steps) return fail("a pattern is not one bar long");
            for (std::size_t b = 0; b < bars; ++b) tokens.insert(tokens.end(), bar.begin(), bar.end());
        }
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const std::size_t bar = i / steps;
            const std::optional<Step> step = parse_step(tokens[i]);
            if (!step) return fail("note \"" + tokens[i] + "\" does not parse");
            // Tokens in silenced bars are parsed before this point, so a misspelling there still
            // fails. A hold has already been counted by the note before it; after a rest or a
            // silenced note it adds nothing.
            if (!playing(bar) || step->kind == Step::Rest || step->kind == Step::Hold) continue;
            std::size_t held = 1;
            while (i + held < tokens.size() && tokens[i + held] == "-" && playing((i + held) / steps)) ++held;

            // A player's touch: strong beats a little louder, no two notes
            // quite alike, starts a hair late rather than machine-exact.
            const bool downbeat = i % steps == 0;
            const double touch = (downbeat ? 1.0 : 0.88) * (0.92 + 0.08 * rng.randf()) * step->accent;
            // The lateness is under 80 frames, about 1.8 ms. Beats stay on the grid and draw no
            // number for it.
            const std::size_t start = static_cast<std::size_t>(std::llround(static_cast<double>(i) * step_frames)) +
                                      (part.role == Role::Beat ? 0 : static_cast<std::size_t>(rng.randf() * 80));
            const double freq =
                step->kind == Step::Hit
                    ? 0.0
                    : midi_freq(piece.key + 12 * part.octave + pitch_of(*step, part, piece.mode, chords[bar]));
            play_note(loop, part.instrument,
                      {start % loop.size(), step_seconds * static_cast<double>(held) * 0.95, freq, part.level * touch},
                      rng);
        }
    }

    // Reverb changes the level, so it has to come before the measurement.
    add_loop_reverb(loop, piece.reverb);
    // One level for every track: overall RMS at -19 dBFS, peaks under -1 dBFS.
    const SoundLevel level = sound_level::measure(loop, RATE);
    // Guards the divisions below.
    if (level.rms <= 0) return fail("the piece is silent");
    // The smaller gain wins. With RMS 0.05 and peak 0.5 the choices are 2.24 and 1.78; 1.78 is
    // used and the RMS ends near -21 dBFS.
    const double gain = std::min(std::pow(10.0, -19.0 / 20.0) / level.rms, std::pow(10.0, -1.0 / 20.0) / level.peak);
    for (float& s : loop) s = static_cast<float>(s * gain);
    return loop;
}

}  // namespace score
