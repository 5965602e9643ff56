#pragma once

#include "synth.h"

// A small room (Schroeder: four damped combs into two all-passes) run over a
// loop as if it had always been playing: the tail of the end rings into the
// start, so the reverb adds no seam.
void add_loop_reverb(synth::Samples& loop, double wet);
