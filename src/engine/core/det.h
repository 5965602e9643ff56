#pragma once

// Arithmetic that every peer must compute alike. Including this header gives
// every det:: helper: the hash, the seeded generator and the trigonometry.
//
// These functions are frozen: saves and shared worlds depend on their exact
// results, so a change in behaviour is a save migration, not a fix.

#include <concepts>
#include <cstdint>

#include "engine/core/det_hash.h"
#include "engine/core/det_rng.h"
#include "engine/core/det_trig.h"

namespace det {

inline constexpr int64_t PARK_MILLER_MULTIPLIER = 48271;
inline constexpr int64_t PARK_MILLER_MODULUS = 2147483647;  // 2^31 - 1, a prime

// Quotient rounded toward negative infinity: floor_div(-7, 2) == -4.
// A zero divisor gives 0, and the single overflowing case
// (INT64_MIN / -1) gives INT64_MAX, so no input is undefined behaviour.
constexpr int64_t floor_div(int64_t a, int64_t b) {
    if (b == 0) return 0;
    if (b == -1) return a == INT64_MIN ? INT64_MAX : -a;
    int64_t quotient = a / b;
    int64_t remainder = a % b;
    if (remainder != 0 && ((remainder < 0) != (b < 0))) --quotient;
    return quotient;
}

// Remainder in 0 .. |n| - 1 whatever the signs: pos_mod(-1, 16) == 15 and
// pos_mod(-1, -16) == 15. For n > 0, floor_div(a, n) * n + pos_mod(a, n) == a.
// A zero modulus gives 0.
constexpr int64_t pos_mod(int64_t a, int64_t n) {
    if (n == 0 || n == 1 || n == -1) return 0;
    int64_t remainder = a % n;
    if (remainder < 0) remainder = n > 0 ? remainder + n : remainder - n;
    return remainder;
}

// The same for reals. floor_div is the floor of the rounded quotient a / b,
// as in "floor(x / 16)". pos_mod lies in [0, |n|): a negative remainder so
// small that adding |n| would round up to |n| itself gives 0, and the result is
// never -0. A zero n, an infinite a or a NaN gives NaN.
double floor_div(double a, double b);
double pos_mod(double a, double n);

// Mixed integer types (int, long long, unsigned) meet in 64-bit arithmetic;
// without this, floor_div(7, 2) would be ambiguous between the two forms.
template <std::integral A, std::integral B>
constexpr int64_t floor_div(A a, B b) {
    return floor_div(static_cast<int64_t>(a), static_cast<int64_t>(b));
}
template <std::integral A, std::integral B>
constexpr int64_t pos_mod(A a, B n) {
    return pos_mod(static_cast<int64_t>(a), static_cast<int64_t>(n));
}

// Nearest whole number, halves away from zero: 2.5 -> 3, -2.5 -> -3.
double round_half_away(double value);

// One step of the Park–Miller minimal standard generator:
// state * 48271 mod (2^31 - 1). Any state is first reduced to 0 .. 2^31 - 2,
// negative ones included, so the product always fits in 64 bits.
constexpr int64_t park_miller(int64_t state) {
    return pos_mod(state, PARK_MILLER_MODULUS) * PARK_MILLER_MULTIPLIER % PARK_MILLER_MODULUS;
}

}  // namespace det
