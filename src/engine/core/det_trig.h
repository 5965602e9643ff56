#pragma once

// Trigonometry that gives the same bits on every peer and every platform:
// island shapes are made of sines of atan2 angles, so libm (whose last bits
// differ between systems) cannot be used for them. Only + - * / and exact
// bit-level steps are used; builds must keep -ffp-contract=off.
//
// Accuracy: within a few units in the last place of the true value for every
// finite argument (sin and cos reduce huge arguments exactly). Infinities give
// NaN for sin and cos; NaN in gives NaN out. atan2 follows the IEEE rules for
// signed zeros and infinities. These results are frozen like det::hash.

namespace det {

inline constexpr double PI = 0x1.921fb54442d18p+1;   // the double nearest pi
inline constexpr double TAU = 0x1.921fb54442d18p+2;  // 2 * PI, exactly

double sin(double x);
double cos(double x);
double atan(double x);
// The angle of the point (x, y) in -PI .. PI.
double atan2(double y, double x);

}  // namespace det
