#pragma once

#include <cstddef>

#include "synth.h"

// The band the music is played by. Notes are written into a loop buffer and
// wrap around its end, so a note still ringing when the piece ends sounds on
// at the start of the next time round: the seam is a moment like any other.
enum class Instrument { Flute, Clarinet, Horn, Pad, Pluck, Bell, Bass, Kick, Drum, Shaker };

struct Note {
    std::size_t start;  // sample in the loop
    double seconds;     // how long it is held; the instrument's release follows
    double freq;
    double velocity;    // 0..1
};

void play_note(synth::Samples& loop, Instrument instrument, const Note& note, det::Rng& rng);
