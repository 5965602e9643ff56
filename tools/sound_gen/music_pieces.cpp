/*
 * Holds the music as text: each builder fills one Piece with tempo, key, a chord line and its
 * parts, and all() gathers them for score::render, which does the parsing. The chord line sets the
 * number of bars, and the melodies and bar masks have to agree with it or rendering fails. Tunes
 * are put together from named phrases with join, so a repeated section is written once. Some
 * phrases stop a bar short so that each repeat can have its own ending.
 */
#include "music_pieces.h"

#include <string>

namespace music_pieces {

using score::Mode;
using score::Part;
using score::Piece;
using score::Role;

namespace {

// Puts a bar line between phrases but none before the first. The separator also keeps tokens
// apart: without it a phrase ending in "5" followed by one starting with "3" would read as "53",
// which does not parse.
std::string join(std::initializer_list<std::string> phrases) {
    std::string out;
    for (const std::string& p : phrases) out += (out.empty() ? "" : " | ") + p;
    return out;
}

// The village by day: a flute tune in G major over a picked guitar, song
// form A A B A.
Piece bourg() {
    // Seven bars, not eight: the closing bar is added at each use, either a long 1' or a run that
    // leads on into the next section.
    const std::string a =
        "5 - - 3 5 - 1' - | 7 - 6 5 2 - - - | 3 - 6 - 1' - 7 6 | 6 - - 5 4 - - - | "
        "5 - - 3 5 - 1' - | 2' - 1' 7 6 - 4 - | 5 - 6 7 2' - 7 - ";
    const std::string b =
        "1' - 1' 2' 3' - 1' - | 2' - 1' 7 1' - 5 - | 6 - 6 7 1' - 6 - | 7 - - 6 5 - - - | "
        "3' - 2' 1' 2' - 3' - | 1' - 7 6 7 - 1' - | 2' - - 1' 7 - 6 - | 5 - - - 7 - 2' -";
    // Thirty-two chords of 8 steps call for 256 melody tokens, 8 bars for each of the four
    // sections. At 105 beats a minute a bar of 4 beats is 100,800 frames, so the loop lasts about
    // 73 s. The clarinet repeats the flute's text and is shifted by its degrees, so a change to
    // the tune or an ending belongs in both parts.
    return Piece{
        "assets/licensed/cc0_music/bourg.ogg", 105, 4, 8, 67, Mode::Major,
        "1 5 6 4 1 4 5 1  1 5 6 4 1 4 5 1  4 1 4 5 6 4 5 5  1 5 6 4 1 4 5 1",
        {
            {Role::Melody, Instrument::Flute, 0.65, 0,
             join({a + "| 1' - - - - - . .", a + "| 1' - 5 - 3 - 2 -", b, a + "| 1' - - - - - . ."})},
            // The second and last times round, a clarinet a third below.
            {Role::Melody, Instrument::Clarinet, 0.3, 0,
             join({a + "| 1' - - - - - . .", a + "| 1' - 5 - 3 - 2 -", b, a + "| 1' - - - - - . ."}),
             "0000 0000 1111 1111 0000 0000 1111 1111", -2},
            {Role::Arpeggio, Instrument::Pluck, 0.55, -1, "1 5 8 5 3' 5 8 5"},
            {Role::Bass, Instrument::Bass, 0.3, -2, "1 - - - 5 - 3 -"},
            {Role::Pad, Instrument::Pad, 0.08, -1, "", "0000 0000 1111 1111 1111 1111 1111 1111"},
            {Role::Beat, Instrument::Shaker, 0.12, 0, ". x . x . x . X", "1111 1111 0000 1111 1111 1111 1111 1111"},
            {Role::Beat, Instrument::Drum, 0.2, 0, "X . . . x . . .", "0000 0000 1111 1111 1111 1111 1111 1111"},
        },
        0.35};
}

// A player's own island: a clarinet waltz in F, guitar on the off-beats.
Piece ile() {
    // Six steps to the bar here, and again seven bars, with the eighth given at each use.
    const std::string a =
        "5 - - - 3 - | 4 - 6 - 1' - | 5 - - - 3 2 | 2 - - - . . | "
        "5 - - - 3 - | 6 - 1' - 6 - | 5 - 7, - 2 - ";
    const std::string b =
        "6 - - - 5 6 | 5 - 3 - - - | 4 - - - 3 4 | 3 - 1 - - - | "
        "2 - 4 - 6 - | 5 - - - 4 3 | 3 - 1 - 3 - | 2 - - - . .";
    // The tune changes hands through the masks: the flute has bars 1 to 8, an octave up, and the
    // clarinet takes over from bar 9. All three melody parts carry the full 192 tokens, since a
    // mask silences bars but does not shorten the text.
    return Piece{
        "assets/licensed/cc0_music/ile.ogg", 84, 3, 6, 65, Mode::Major,
        "1 4 1 5 1 4 5 1  1 4 1 5 1 4 5 1  6 3 4 1 2 5 1 5  1 4 1 5 1 4 5 1",
        {
            {Role::Melody, Instrument::Clarinet, 0.55, 0,
             join({a + "| 1 - - - . .", a + "| 1 - - - 3 5", b, a + "| 1 - - - . ."}),
             "0000 0000 1111 1111 1111 1111 1111 1111"},
            {Role::Melody, Instrument::Flute, 0.6, 1,
             join({a + "| 1 - - - . .", a + "| 1 - - - 3 5", b, a + "| 1 - - - . ."}),
             "1111 1111 0000 0000 0000 0000 0000 0000"},
            // A flute answers the clarinet a third above through the middle section.
            {Role::Melody, Instrument::Flute, 0.3, 0,
             join({a + "| 1 - - - . .", a + "| 1 - - - 3 5", b, a + "| 1 - - - . ."}),
             "0000 0000 0000 0000 1111 1111 0000 0000", 2},
            {Role::Bass, Instrument::Bass, 0.32, -2, "1 - . . . .", ""},
            {Role::Arpeggio, Instrument::Pluck, 0.4, -1, ". . 3 5 3 5"},
            {Role::Pad, Instrument::Pad, 0.07, -1, ""},
        },
        0.4};
}

// Crypt and wild islands: D minor at a steady march, a horn over a running
// figure and drums; the first eight bars only the band, building up.
Piece exploration() {
    // The #7, is the raised seventh, 10 + 1 - 12 = -1, one semitone under the key. It agrees with
    // the major third of the 5M chord in that bar, 7 + 4 = 11, an octave higher.
    const std::string a =
        "5 - - 4 3 - 2 - | 1 - - - 3 - 4 - | 5 - 3 - 1' - 7 - | 7 - - 6 5 - 4 - | "
        "5 - - 4 3 - 2 - | 1 - 3 - 6 - 5 - | 4 - - 3 4 - 6 - | 5 - - - #7, - 2 -";
    const std::string b =
        "1' - - 7 6 - 4 - | 6 - 5 4 5 - - - | 3 - 4 5 6 - 5 - | 5 - - - . . 3 4 | "
        "6 - - 5 6 - 1' - | 7 - - 6 7 - 2' - | 5 - - #7 2' - - - | #7 - - - 5 - - -";
    // Eight bars of written rests: a melody has to cover the whole piece, so the horn's silence
    // needs its 64 tokens too.
    const std::string rest = ". . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . | "
                             ". . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . .";
    // The masks stage the entry: pluck, bass, shaker and pad from the start, the drum from bar 3,
    // the kick from bar 5, and the horn from bar 9, after its rests.
    return Piece{
        "assets/licensed/cc0_music/exploration.ogg", 120, 4, 8, 62, Mode::Minor,
        "1 6 3 7 1 6 4 5M  1 6 3 7 1 6 4 5M  4 4 1 1 6 7 5M 5M  1 6 3 7 1 6 4 5M",
        {
            {Role::Melody, Instrument::Horn, 0.5, 0, join({rest, a, b, a})},
            {Role::Arpeggio, Instrument::Pluck, 0.5, -1, "1 5 8 5 1 5 8 5"},
            {Role::Bass, Instrument::Bass, 0.35, -2, "1 - 1 - 1 - 5 -"},
            {Role::Beat, Instrument::Drum, 0.45, 0, "X . . x . . x .", "0011 1111 1111 1111 1111 1111 1111 1111"},
            {Role::Beat, Instrument::Kick, 0.35, 0, "X . . . X . . .", "0000 1111 1111 1111 1111 1111 1111 1111"},
            {Role::Beat, Instrument::Shaker, 0.12, 0, "x x X x x x X x"},
            {Role::Pad, Instrument::Pad, 0.06, -1, ""},
        },
        0.3};
}

// Evening, indoors: a slow celesta tune in A minor over a soft pad, form A B A.
Piece veillee() {
    const std::string a =
        "5 - - - 3 - 1 - | 4 - - - 6 - - - | 7 - - - 2' - 7 - | 3' - - - - - . . | "
        "1' - - - 6 - 3' - | 2' - - 1' 6 - 4 - | 5 - - - #7 - 2' - | 5 - - - - - . .";
    const std::string b =
        "6 - - - 1' - 3' - | 2' - - - 7 - 5 - | 3' - - - 5' - - - | 1' - - - . . . . | "
        "4' - - - 3' - 2' - | 1' - - - 6 - 4 - | #7 - - - 2' - - - | 1' - - - - - . .";
    // Three sections of 8 bars, so there are 24 chords, 192 melody tokens and a mask of 24 digits.
    // The pluck joins at bar 9.
    return Piece{
        "assets/licensed/cc0_music/veillee.ogg", 70, 4, 8, 69, Mode::Minor,
        "1 4 7 3 6 4 5M 5M  6 7 3 1 4 2 5M 1  1 4 7 3 6 4 5M 5M",
        {
            {Role::Melody, Instrument::Bell, 0.8, 0, join({a, b, a})},
            {Role::Pad, Instrument::Pad, 0.1, -1, ""},
            {Role::Bass, Instrument::Bass, 0.22, -2, "1 - - - - - - -"},
            {Role::Arpeggio, Instrument::Pluck, 0.22, -1, "1 . 5 . 8 . 5 .", "0000 0000 1111 1111 1111 1111"},
        },
        0.5};
}

}  // namespace

// Builds the pieces afresh on each call. A Piece only views its path, so paths should stay string
// literals: a view of a local string would dangle once its builder returned.
std::vector<Piece> all() { return {bourg(), ile(), exploration(), veillee()}; }

}  // namespace music_pieces
