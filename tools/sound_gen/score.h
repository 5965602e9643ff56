#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "instrument.h"
#include "synth.h"

// A piece of music written as text, one token per step of a bar's grid:
//   melody   scale degrees 1-7 of the key, '#' or 'b' before, each ' an octave
//            up and each , an octave down after; "-" holds, "." rests; bars
//            split by '|', the whole piece in one string;
//   bass and arpeggio   the same tokens taken as tones of the bar's chord
//            (1 root, 3 third, 5 fifth, 7 seventh, 8 the root an octave up),
//            one bar repeated over the piece;
//   beat     "x" a hit, "X" an accented hit, "." nothing, one bar repeated;
//   pad      the bar's chord held for the whole bar (no pattern).
// Chords, one per bar: a scale degree with "M" or "m" to force a major or
// minor triad (a major fifth degree in a minor key).
namespace score {

enum class Role { Melody, Bass, Arpeggio, Beat, Pad };
enum class Mode { Major, Minor };

struct Part {
    Role role;
    Instrument instrument;
    double level;
    int octave;           // octaves above (or below) the key's own
    std::string pattern;
    std::string bars = {};  // per bar '1' plays, '0' rests (spaces ignored); empty: every bar
    int degrees = 0;  // a melody played this many scale steps up (or down): a harmony line
};

struct Piece {
    std::string_view path;
    int bpm;
    int beats_per_bar;
    int steps_per_bar;
    int key;  // MIDI note of the first degree
    Mode mode;
    std::string chords;
    std::vector<Part> parts;
    double reverb;  // wet share, 0..1
};

// The whole piece as one seamless loop; empty with a reason in `error` when
// the text does not parse or the parts disagree on the length.
synth::Samples render(const Piece& piece, std::string* error);

}  // namespace score
