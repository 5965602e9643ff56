#include "engine/core/det.h"

#include <cmath>

namespace det {

// floor, fmod and round are exact operations (the result is representable and
// fully determined by IEEE 754), so they give the same bits on every peer.

double floor_div(double a, double b) {
    return std::floor(a / b);
}

double pos_mod(double a, double n) {
    double modulus = std::fabs(n);
    double remainder = std::fmod(a, modulus);
    if (remainder < 0.0) remainder += modulus;
    if (remainder >= modulus) remainder = 0.0;
    return remainder + 0.0;  // turns -0 into +0
}

double round_half_away(double value) {
    return std::round(value);
}

}  // namespace det
