#pragma once

#include <cstdint>

// A physical key position, whatever letter the keyboard's layout prints on it.
// The numbers are the USB HID keyboard usage codes (SDL scancodes use the same
// numbers), so a platform source converts with a plain cast. Names are those of
// a US keyboard: on a French keyboard `Key::w` carries the letter Z.
enum class Key : uint16_t {
    unknown = 0,

    a = 4, b, c, d, e, f, g, h, i, j, k, l, m,
    n, o, p, q, r, s, t, u, v, w, x, y, z,

    // The number row of the main block, not the keypad.
    digit_1 = 30, digit_2, digit_3, digit_4, digit_5,
    digit_6, digit_7, digit_8, digit_9, digit_0,

    enter = 40,
    escape = 41,
    backspace = 42,
    tab = 43,
    space = 44,
    minus = 45,
    equals = 46,
    left_bracket = 47,
    right_bracket = 48,
    backslash = 49,
    non_us_hash = 50,
    semicolon = 51,
    apostrophe = 52,
    grave = 53,
    comma = 54,
    period = 55,
    slash = 56,
    caps_lock = 57,

    f1 = 58, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,

    print_screen = 70,
    scroll_lock = 71,
    pause = 72,
    insert = 73,
    home = 74,
    page_up = 75,
    del = 76,
    end = 77,
    page_down = 78,
    right = 79,
    left = 80,
    down = 81,
    up = 82,

    num_lock = 83,
    kp_divide = 84,
    kp_multiply = 85,
    kp_minus = 86,
    kp_plus = 87,
    kp_enter = 88,
    kp_1 = 89, kp_2, kp_3, kp_4, kp_5, kp_6, kp_7, kp_8, kp_9, kp_0,
    kp_period = 99,

    // The extra key between left Shift and the letters on ISO keyboards ("<>").
    non_us_backslash = 100,
    application = 101,

    left_ctrl = 224,
    left_shift = 225,
    left_alt = 226,
    left_gui = 227,
    right_ctrl = 228,
    right_shift = 229,
    right_alt = 230,
    right_gui = 231,
};

// One past the highest code a source may report; SDL's scancode table has
// 512 entries, so every scancode fits.
inline constexpr int KEY_CODE_LIMIT = 512;
