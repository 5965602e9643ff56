#include "engine/core/det_trig.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace det {

namespace {

// ---- Exact helpers -------------------------------------------------------

// s + e == a + b exactly.
void two_sum(double a, double b, double& s, double& e) {
    s = a + b;
    double b_part = s - a;
    e = (a - (s - b_part)) + (b - b_part);
}

// p + e == a * b exactly (Dekker's product; no fused multiply-add).
void two_product(double a, double b, double& p, double& e) {
    constexpr double SPLITTER = 134217729.0;  // 2^27 + 1
    double ca = SPLITTER * a;
    double a_high = ca - (ca - a);
    double a_low = a - a_high;
    double cb = SPLITTER * b;
    double b_high = cb - (cb - b);
    double b_low = b - b_high;
    p = a * b;
    e = ((a_high * b_high - p) + a_high * b_low + a_low * b_high) + a_low * b_low;
}

// 2^exponent for a normal exponent, built from its bits.
double power_of_two(int exponent) {
    return std::bit_cast<double>(static_cast<uint64_t>(exponent + 1023) << 52);
}

constexpr double inverse_factorial(int n) {
    double factorial = 1.0;  // exact up to 22!
    for (int i = 2; i <= n; ++i) factorial *= i;
    return 1.0 / factorial;
}

// ---- Range reduction: x = quadrant * pi/2 + (high + low) -------------------

constexpr double PIO4 = 0x1.921fb54442d18p-1;
constexpr double PIO2_HIGH = 0x1.921fb54442d18p+0;
constexpr double PIO2_LOW = 0x1.1a62633145c07p-54;
constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;

// pi/2 cut into a 33-bit part, a 32-bit part and the rest, so that a quadrant
// count below 2^20 times either of the first two is exact.
constexpr double PIO2_PART1 = 0x1.921fb544p+0;
constexpr double PIO2_PART2 = 0x1.0b4611a6p-34;
constexpr double PIO2_PART3 = 0x1.3198a2e037073p-69;
constexpr double MEDIUM_LIMIT = 0x1p19;

// The first 1280 binary digits of 2/pi, most significant first: enough for the
// largest double (exponent 1023) plus the 192-bit window used below.
constexpr std::array<uint64_t, 20> TWO_OVER_PI_BITS = {
    0xa2f9836e4e441529ULL, 0xfc2757d1f534ddc0ULL, 0xdb6295993c439041ULL, 0xfe5163abdebbc561ULL,
    0xb7246e3a424dd2e0ULL, 0x06492eea09d1921cULL, 0xfe1deb1cb129a73eULL, 0xe88235f52ebb4484ULL,
    0xe99c7026b45f7e41ULL, 0x3991d639835339f4ULL, 0x9c845f8bbdf9283bULL, 0x1ff897ffde05980fULL,
    0xef2f118b5a0a6d1fULL, 0x6d367ecf27cb09b7ULL, 0x4f463f669e5fea2dULL, 0x7527bac7ebe5f17bULL,
    0x3d0739f78a5292eaULL, 0x6bfb5fb11f8d5d08ULL, 0x56033046fc7b6babULL, 0xf0cfbc209af4361dULL,
};

struct Reduced {
    double high;
    double low;
    int quadrant;  // 0..3
};

// Cody–Waite: for |x| below 2^19 the first two products are exact, so the only
// roundings are those of the last part, which the two sums keep as `low`.
Reduced reduce_medium(double ax) {
    double k = static_cast<double>(static_cast<int64_t>(ax * TWO_OVER_PI + 0.5));
    double head = ax - k * PIO2_PART1;  // exact: the two are within a factor 2
    double sum, error;
    two_sum(head, -(k * PIO2_PART2), sum, error);
    double high, low;
    two_sum(sum, error - k * PIO2_PART3, high, low);
    return {high, low, static_cast<int>(static_cast<int64_t>(k) & 3)};
}

// 64 binary digits of 2/pi starting at digit `start` (digit 1 is the first
// after the point); digits before the point are 0.
uint64_t two_over_pi_digits(int start) {
    if (start >= 1) {
        int index = start - 1;
        int word = index >> 6;
        int shift = index & 63;
        uint64_t value = TWO_OVER_PI_BITS[word] << shift;
        if (shift != 0) value |= TWO_OVER_PI_BITS[word + 1] >> (64 - shift);
        return value;
    }
    int shift = 1 - start;
    return shift >= 64 ? 0 : TWO_OVER_PI_BITS[0] >> shift;
}

// Exact reduction for |x| >= 2^19 in integer arithmetic: with x = m * 2^e,
// only the digits of 2/pi from e - 1 on matter modulo 4 quarter turns, and a
// 192-bit window of them leaves an error below 2^-137 quarter turns, far below
// the closest any double comes to a multiple of pi/2.
Reduced reduce_large(double ax) {
    uint64_t bits = std::bit_cast<uint64_t>(ax);
    int exponent = static_cast<int>(bits >> 52) - 1075;
    uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    int start = exponent - 1;

    using u128 = unsigned __int128;
    u128 partial = static_cast<u128>(mantissa) * two_over_pi_digits(start + 128);
    uint64_t p0 = static_cast<uint64_t>(partial);
    partial = static_cast<u128>(mantissa) * two_over_pi_digits(start + 64) + (partial >> 64);
    uint64_t p1 = static_cast<uint64_t>(partial);
    partial = static_cast<u128>(mantissa) * two_over_pi_digits(start) + (partial >> 64);
    uint64_t p2 = static_cast<uint64_t>(partial);

    // The product counts quarter turns in units of 2^-190: the two bits above
    // 190 are the quadrant, the 190 below are the fraction of a quarter turn.
    constexpr uint64_t MASK62 = (1ULL << 62) - 1;
    int quadrant = static_cast<int>(p2 >> 62);
    uint64_t f2 = p2 & MASK62;
    uint64_t f1 = p1;
    uint64_t f0 = p0;
    bool negative = ((f2 >> 61) & 1) != 0;
    if (negative) {
        // A fraction of a half or more is taken from the next quadrant:
        // 2^190 - f in 190-bit two's complement.
        f0 = ~f0 + 1;
        uint64_t carry = f0 == 0 ? 1 : 0;
        f1 = ~f1 + carry;
        carry = (carry != 0 && f1 == 0) ? 1 : 0;
        f2 = (~f2 + carry) & MASK62;
        quadrant += 1;
    }

    // As a 192-bit fraction, normalised so that its top bit is set.
    uint64_t g2 = (f2 << 2) | (f1 >> 62);
    uint64_t g1 = (f1 << 2) | (f0 >> 62);
    uint64_t g0 = f0 << 2;
    int shifted = 0;
    while (g2 == 0) {
        if (g1 == 0 && g0 == 0) return {0.0, 0.0, quadrant & 3};
        g2 = g1;
        g1 = g0;
        g0 = 0;
        shifted += 64;
    }
    int leading = std::countl_zero(g2);
    if (leading != 0) {
        g2 = (g2 << leading) | (g1 >> (64 - leading));
        g1 = (g1 << leading) | (g0 >> (64 - leading));
        shifted += leading;
    }
    // fraction = top 53 bits * 2^(-53 - shifted) + next 64 bits * 2^(-117 - shifted)
    double fraction_high = static_cast<double>(g2 >> 11) * power_of_two(-53 - shifted);
    double fraction_low = static_cast<double>((g2 << 53) | (g1 >> 11)) * power_of_two(-117 - shifted);

    double product, product_error;
    two_product(fraction_high, PIO2_HIGH, product, product_error);
    double tail = product_error + (fraction_high * PIO2_LOW + fraction_low * PIO2_HIGH);
    double high, low;
    two_sum(product, tail, high, low);
    if (negative) {
        high = -high;
        low = -low;
    }
    return {high, low, quadrant & 3};
}

Reduced reduce(double ax) {
    if (ax <= PIO4) return {ax, 0.0, 0};
    if (ax < MEDIUM_LIMIT) return reduce_medium(ax);
    return reduce_large(ax);
}

// ---- Kernels on |r| <= pi/4 (plus rounding) --------------------------------

// Taylor terms up to r^17 and r^18: the first term left out is below 1e-19.
constexpr std::array<double, 8> SIN_TERMS = {
    -inverse_factorial(3),  inverse_factorial(5),  -inverse_factorial(7),  inverse_factorial(9),
    -inverse_factorial(11), inverse_factorial(13), -inverse_factorial(15), inverse_factorial(17),
};
constexpr std::array<double, 8> COS_TERMS = {
    inverse_factorial(4),  -inverse_factorial(6),  inverse_factorial(8),  -inverse_factorial(10),
    inverse_factorial(12), -inverse_factorial(14), inverse_factorial(16), -inverse_factorial(18),
};

template <size_t N>
double horner(const std::array<double, N>& terms, double z) {
    double sum = terms[N - 1];
    for (size_t i = N - 1; i-- > 0;) sum = terms[i] + z * sum;
    return sum;
}

// sin(r + low) ~ sin(r) + low: the rest of low * cos(r) is far below an ulp.
double sin_kernel(double r, double low) {
    double z = r * r;
    return r + (r * z * horner(SIN_TERMS, z) + low);
}

// cos(r + low) ~ cos(r) - r * low. 1 - z/2 is summed with its rounding error
// recovered, since it carries most of the result.
double cos_kernel(double r, double low) {
    double z = r * r;
    double half_z = 0.5 * z;
    double head = 1.0 - half_z;
    return head + (((1.0 - head) - half_z) + (z * z * horner(COS_TERMS, z) - r * low));
}

// Below this, sin(x) rounds to x and cos(x) to 1.
constexpr double TINY = 0x1p-27;

// ---- Arctangent ------------------------------------------------------------

constexpr double SQRT3 = 0x1.bb67ae8584caap+0;
constexpr double SQRT3_LOW = 0x1.cec95d0b5c1e3p-54;  // sqrt(3) - SQRT3
constexpr double TAN_PI_OVER_12 = 0x1.126145e9ecd56p-2;  // 2 - sqrt(3)

// k * pi/6 for k = 0..6, as a double and the remainder.
constexpr std::array<double, 7> SIXTHS_HIGH = {
    0.0, 0x1.0c152382d7366p-1, 0x1.0c152382d7366p+0, 0x1.921fb54442d18p+0,
    0x1.0c152382d7366p+1, 0x1.4f1a6c638d03fp+1, 0x1.921fb54442d18p+1,
};
constexpr std::array<double, 7> SIXTHS_LOW = {
    0.0, -0x1.ee6913347c2a6p-55, -0x1.ee6913347c2a6p-54, 0x1.1a62633145c07p-54,
    -0x1.ee6913347c2a6p-53, -0x1.a80d60066cd3ep-55, 0x1.1a62633145c07p-53,
};
constexpr double THREE_PI_OVER_4 = 0x1.2d97c7f3321d2p+1;

// atan(t) = t - t^3/3 + t^5/5 - ... up to t^29; for |t| <= 2 - sqrt(3) the
// first term left out is below 1e-19.
constexpr std::array<double, 14> ATAN_TERMS = {
    -1.0 / 3,  1.0 / 5,  -1.0 / 7,  1.0 / 9,  -1.0 / 11, 1.0 / 13, -1.0 / 15,
    1.0 / 17,  -1.0 / 19, 1.0 / 21, -1.0 / 23, 1.0 / 25, -1.0 / 27, 1.0 / 29,
};

double atan_series(double t) {
    double z = t * t;
    return t + t * z * horner(ATAN_TERMS, z);
}

// An angle kept as sixths * pi/6 + rest until the end, so that the constant
// part is added once with its low bits.
struct Angle {
    int sixths;
    double rest;
};

double assemble(Angle angle) {
    return SIXTHS_HIGH[angle.sixths] + (angle.rest + SIXTHS_LOW[angle.sixths]);
}

// atan(a + a_low) for a in [0, 1], a_low a correction far below a's last bit.
// Above tan(pi/12), atan(a) = pi/6 + atan(t) with t = (a*sqrt(3) - 1) / (a + sqrt(3)),
// which lies in [-tan(pi/12), tan(pi/12)]. The numerator cancels near
// a = 1/sqrt(3), so t is formed in double-double and its low part is applied
// through the derivative 1 / (1 + t^2).
Angle atan_unit(double a, double a_low) {
    if (a <= TAN_PI_OVER_12) return {0, atan_series(a) + a_low / (1.0 + a * a)};

    double product, product_error;
    two_product(a, SQRT3, product, product_error);
    double numerator, numerator_error;
    two_sum(product, -1.0, numerator, numerator_error);
    double numerator_low = numerator_error + (product_error + (a * SQRT3_LOW + a_low * SQRT3));
    double denominator, denominator_error;
    two_sum(a, SQRT3, denominator, denominator_error);
    double denominator_low = denominator_error + (SQRT3_LOW + a_low);

    double t = numerator / denominator;
    double back, back_error;
    two_product(t, denominator, back, back_error);
    double t_low = (((numerator - back) - back_error) + (numerator_low - t * denominator_low)) / denominator;
    return {1, atan_series(t) + t_low / (1.0 + t * t)};
}

// The quotient n / d as a double and the part of it below the double's last
// bit. The exact product inside needs |d| and the quotient well inside the
// normal range.
void divide(double n, double d, double& quotient, double& quotient_low) {
    quotient = n / d;
    double back, back_error;
    two_product(quotient, d, back, back_error);
    quotient_low = ((n - back) - back_error) / d;
}

// Scales two magnitudes by one power of two so that the larger lies in [1, 2):
// their ratio is kept exactly and divide() can neither overflow nor underflow.
void normalise_pair(double& a, double& b) {
    double larger = a > b ? a : b;
    if (larger < 0x1p-1000) {
        a *= 0x1p600;
        b *= 0x1p600;
        larger *= 0x1p600;
    } else if (larger > 0x1p1000) {
        a *= 0x1p-600;
        b *= 0x1p-600;
        larger *= 0x1p-600;
    }
    int exponent = static_cast<int>(std::bit_cast<uint64_t>(larger) >> 52) - 1023;
    double scale = power_of_two(-exponent);
    a *= scale;
    b *= scale;
}

// pi/2 - angle
Angle complement(Angle angle) {
    return {3 - angle.sixths, -angle.rest};
}

// pi - angle
Angle supplement(Angle angle) {
    return {6 - angle.sixths, -angle.rest};
}

}  // namespace

double sin(double x) {
    if (std::isnan(x)) return x + x;
    double ax = std::fabs(x);
    if (std::isinf(ax)) return x - x;
    if (ax < TINY) return x;
    Reduced r = reduce(ax);
    double value = 0.0;
    switch (r.quadrant) {
        case 0: value = sin_kernel(r.high, r.low); break;
        case 1: value = cos_kernel(r.high, r.low); break;
        case 2: value = -sin_kernel(r.high, r.low); break;
        default: value = -cos_kernel(r.high, r.low); break;
    }
    return std::signbit(x) ? -value : value;
}

double cos(double x) {
    if (std::isnan(x)) return x + x;
    double ax = std::fabs(x);
    if (std::isinf(ax)) return x - x;
    if (ax < TINY) return 1.0;
    Reduced r = reduce(ax);
    switch (r.quadrant) {
        case 0: return cos_kernel(r.high, r.low);
        case 1: return -sin_kernel(r.high, r.low);
        case 2: return -cos_kernel(r.high, r.low);
        default: return sin_kernel(r.high, r.low);
    }
}

double atan(double x) {
    if (std::isnan(x)) return x + x;
    double a = std::fabs(x);
    Angle angle;
    if (a <= 1.0) {
        angle = atan_unit(a, 0.0);
    } else {
        double inverse = 1.0 / a;
        double inverse_low = 0.0;
        // Past 2^60 the low part of 1/a is far below an ulp of pi/2.
        if (a < 0x1p60) divide(1.0, a, inverse, inverse_low);
        angle = complement(atan_unit(inverse, inverse_low));
    }
    double value = assemble(angle);
    return std::signbit(x) ? -value : value;
}

double atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    bool left = std::signbit(x);  // -0 counts as the left side, as in IEEE atan2
    double ay = std::fabs(y);
    double ax = std::fabs(x);
    double value;
    if (ay == 0.0) {
        value = left ? PI : 0.0;
    } else if (std::isinf(ay)) {
        if (std::isinf(ax)) {
            value = left ? THREE_PI_OVER_4 : PIO4;
        } else {
            value = PIO2_HIGH;
        }
    } else if (std::isinf(ax)) {
        value = left ? PI : 0.0;
    } else {
        normalise_pair(ax, ay);
        // The smaller magnitude over the larger keeps the ratio in [0, 1].
        double ratio, ratio_low;
        Angle angle;
        if (ay <= ax) {
            divide(ay, ax, ratio, ratio_low);
            angle = atan_unit(ratio, ratio_low);
        } else {
            divide(ax, ay, ratio, ratio_low);
            angle = complement(atan_unit(ratio, ratio_low));
        }
        if (left) angle = supplement(angle);
        value = assemble(angle);
    }
    return std::signbit(y) ? -value : value;
}

}  // namespace det
