#pragma once

#include <cstdint>

// Game pad buttons by position in the common layout (south is the bottom face
// button: A on most pads). The numbers follow SDL's game controller buttons so
// a platform source converts with a plain cast.
enum class PadButton : uint8_t {
    south = 0,
    east = 1,
    west = 2,
    north = 3,
    back = 4,
    guide = 5,
    start = 6,
    left_stick = 7,
    right_stick = 8,
    left_shoulder = 9,
    right_shoulder = 10,
    dpad_up = 11,
    dpad_down = 12,
    dpad_left = 13,
    dpad_right = 14,
};
inline constexpr int PAD_BUTTON_COUNT = 15;

// Stick axes run from -1 to 1 with y growing downward, like the world's y;
// triggers run from 0 to 1. Numbered like SDL's game controller axes.
enum class PadAxis : uint8_t {
    left_x = 0,
    left_y = 1,
    right_x = 2,
    right_y = 3,
    trigger_left = 4,
    trigger_right = 5,
};
inline constexpr int PAD_AXIS_COUNT = 6;
