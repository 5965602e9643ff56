#pragma once

#include "synth.h"

// Steady rain as a seamless loop: broadband hiss over a soft patter, the
// body of the downpour and a low rumble, with a slow swell whose period
// divides the loop.
synth::Samples rain_loop(double seconds);
