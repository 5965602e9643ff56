/*
 * Checks the deterministic toolkit: hashing, the random generator, floor division, rounding and
 * trigonometry. The golden tests pin exact results, so they compare with plain equality, even for
 * reals. The other tests check properties that hold whatever the constants are: distinct lists
 * hash apart, draws stay in range, and trigonometry follows libm within a tolerance. Random inputs
 * come from fixed seeds, so a failure repeats on the next run.
 */
#include "engine/core/det.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

using det::HashItem;

namespace {

constexpr int64_t I64_MIN = std::numeric_limits<int64_t>::min();
constexpr int64_t I64_MAX = std::numeric_limits<int64_t>::max();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// ---- Golden values -----------------------------------------------------------
// These numbers were printed once by this implementation and frozen. Island
// shapes, wild seeds, board goals and the islands players have edited all
// follow from them: changing any golden value breaks saves and shared worlds.

TEST(DetGolden, HashOfLists) {
    const uint8_t one[] = {1};
    std::vector<uint8_t> grid(784);
    // Repeats 0, 2, 4, 1, 3, which gives the grid small values with no long runs.
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = static_cast<uint8_t>((i * 7) % 5);
    const int64_t ints[] = {1, 2, 3};

    struct Row {
        const char* name;
        uint64_t actual;
        uint64_t expected;
    };
    // Neighbouring rows with similar content have different hashes because type and length count:
    // "ab", "c" against "a", "bc", and 1 as an integer, a text and a byte.
    const Row rows[] = {
        {"empty list", det::hash({}), 0x5ba314b8cfda3b6bULL},
        {"5, bourg", det::hash({5, "bourg"}), 0xeb6957fb30a5e45eULL},
        {"ab, c", det::hash({"ab", "c"}), 0x596951c2bce9f8efULL},
        {"a, bc", det::hash({"a", "bc"}), 0x0c7ac11f973050cfULL},
        {"integer 1", det::hash({1}), 0x0b5b2c47b6bf5c85ULL},
        {"text \\x01", det::hash({"\x01"}), 0x306c6328e344928cULL},
        {"bytes {1}", det::hash({HashItem::bytes(one)}), 0x0849fd9131750c5aULL},
        {"board goal", det::hash({0, "talvane-board"}), 0xc8b2d53b563637aeULL},
        {"wild seed", det::hash({12, 3, "talvane-wild"}), 0x5cecc4b52f3654f0ULL},
        {"UTF-8 text", det::hash({"île"}), 0x398b10a05ad06e53ULL},
        {"extreme integers", det::hash({I64_MIN, I64_MAX}), 0x97290c28ad75413cULL},
        {"hash_text", det::hash_text("trees"), 0x76f486e8bc514439ULL},
        {"hash_ints", det::hash_ints(ints), 0x4c5aeb43a4fd55d4ULL},
        {"hash_bytes of a grid", det::hash_bytes(grid), 0x1e8df697f50bf55fULL},
    };
    for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << row.name;
}

TEST(DetGolden, RngFirstDraws) {
    struct Row {
        uint64_t seed;
        uint32_t first;
        uint32_t second;
        double unit;
        int64_t whole_0_12;
        double real_minus1_1;
    };
    // Each row is one run of five draws from a fresh generator. The real values are hexadecimal
    // literals, which state a double exactly with no decimal rounding.
    const Row rows[] = {
        {0x0ULL, 0x412162a4U, 0x109e014aU, 0x1.efd368ea90d4p-3, 6, 0x1.7464b317b221p-3},
        {0x1ULL, 0x4d700850U, 0xfe55874eU, 0x1.57e5ef2576a8p-7, 12, 0x1.9a11e9466a3ecp-1},
        {0x2aULL, 0xc754f975U, 0x69702243U, 0x1.dcf62afe589fbp-1, 6, 0x1.43cac2d20f6ccp-2},
        {0xffffffffffffffffULL, 0xb2908289U, 0x4f29f10fU, 0x1.6dc9e93a8ab44p-3, 6, -0x1.ea03588357998p-2},
        {0x11f71fb04cbULL, 0x68706894U, 0x8cd92d4eU, 0x1.aa726efd1803cp-3, 10, 0x1.afa85ec78e6cp-3},
    };
    for (const Row& row : rows) {
        // Call order is part of the golden data: every draw moves the state, so adding or swapping
        // a call changes the values after it.
        det::Rng rng(row.seed);
        EXPECT_EQ(rng.randi(), row.first) << row.seed;
        EXPECT_EQ(rng.randi(), row.second) << row.seed;
        EXPECT_EQ(rng.randf(), row.unit) << row.seed;
        EXPECT_EQ(rng.randi_range(0, 12), row.whole_0_12) << row.seed;
        EXPECT_EQ(rng.randf_range(-1.0, 1.0), row.real_minus1_1) << row.seed;
    }
}

TEST(DetGolden, ParkMillerChain) {
    // The published check value of the minimal standard generator with 48271:
    // starting from 1, the 10,000th state is 399268537.
    int64_t state = 1;
    for (int i = 0; i < 10000; ++i) state = det::park_miller(state);
    EXPECT_EQ(state, 399268537);

    const int64_t m = det::PARK_MILLER_MODULUS;
    struct Row {
        int64_t state;
        int64_t next;
    };
    // The state is first brought into 0..m - 1, with m = 2^31 - 1. I64_MAX is 2^63 - 1, which
    // leaves 1 and so gives 48271. I64_MIN leaves m - 2, and two steps of 48271 below m give
    // 2147483647 - 96542 = 2147387105. Zero stays zero, so a chain started on a multiple of m does
    // not move.
    const Row rows[] = {
        {1, 48271},
        {0, 0},
        {m, 0},
        {m + 1, 48271},
        {-1, m - 48271},  // reduced to m - 1 first
        {I64_MIN, 2147387105},
        {I64_MAX, 48271},
    };
    for (const Row& row : rows) EXPECT_EQ(det::park_miller(row.state), row.next) << row.state;
}

TEST(DetGolden, TrigAtChosenPoints) {
    struct Row {
        const char* name;
        double actual;
        double expected;
    };
    // Exact equality is intended here: a result that is merely close would still differ between
    // machines. The arguments 1e22 and 1e300 reach the reduction of very large angles, where a
    // short value of pi would leave no correct digits.
    const Row rows[] = {
        {"sin(0.5)", det::sin(0.5), 0x1.eaee8744b05fp-2},
        {"sin(1)", det::sin(1.0), 0x1.aed548f090ceep-1},
        {"cos(1)", det::cos(1.0), 0x1.14a280fb5068cp-1},
        {"sin(2.5)", det::sin(2.5), 0x1.326af0dcfcab1p-1},
        {"cos(-4)", det::cos(-4.0), -0x1.4eaa606db24c1p-1},
        {"sin(1e4)", det::sin(1e4), -0x1.38f2fa75d9289p-2},
        {"cos(-1e4)", det::cos(-1e4), -0x1.e780e88ec4409p-1},
        {"sin(1e22)", det::sin(1e22), -0x1.b453ab76bf397p-1},
        {"cos(1e300)", det::cos(1e300), -0x1.2699022adc4c1p-1},
        {"atan(0.3)", det::atan(0.3), 0x1.2a73a661eaf06p-2},
        {"atan(-2)", det::atan(-2.0), -0x1.1b6e192ebbe44p+0},
        {"atan2(1, -1)", det::atan2(1.0, -1.0), 0x1.2d97c7f3321d2p+1},
        {"atan2(-3, -4)", det::atan2(-3.0, -4.0), -0x1.3fc176b7a856p+1},
        {"atan2(0.5, 2)", det::atan2(0.5, 2.0), 0x1.f5b75f92c80ddp-3},
        {"atan2(2.5, 0.5)", det::atan2(2.5, 0.5), 0x1.5f97315254857p+0},
    };
    for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << row.name;
}

// ---- Hash ------------------------------------------------------------------

TEST(DetHash, TypeAndLengthKeepListsApart) {
    const uint8_t one[] = {1};
    const std::vector<std::vector<HashItem>> lists = {
        {},
        {""},
        {"", ""},
        {"abc"},
        {"ab", "c"},
        {"a", "bc"},
        {1},
        {"\x01"},
        {HashItem::bytes(one)},
        {0},
        {-1},
        {1, 2},
        {2, 1},
        {I64_MAX},
    };
    // Equal hashes merge in the set, so a single collision makes it smaller than the list of
    // inputs.
    std::set<uint64_t> seen;
    for (const auto& list : lists) seen.insert(det::hash(list));
    EXPECT_EQ(seen.size(), lists.size());
}

TEST(DetHash, ShorthandsAndItemFormsAgree) {
    const std::string owned = "talvane-wild";
    EXPECT_EQ(det::hash_text(owned), det::hash({owned}));
    EXPECT_EQ(det::hash({std::string_view(owned)}), det::hash({owned.c_str()}));
    EXPECT_EQ(det::hash_text(""), det::hash({""}));

    const std::vector<int64_t> ints = {7, -3, I64_MIN};
    EXPECT_EQ(det::hash_ints(ints), det::hash({7, -3, I64_MIN}));
    EXPECT_EQ(det::hash_ints({}), det::hash({}));

    // Zeros at both ends would be lost by code that treats a zero byte as the end.
    const std::vector<uint8_t> bytes = {0, 2, 3, 4, 0};
    EXPECT_EQ(det::hash_bytes(bytes), det::hash({HashItem::bytes(bytes)}));

    // Integer items do not depend on the C++ type they were written with.
    EXPECT_EQ(det::hash({5}), det::hash({int64_t{5}}));
    EXPECT_EQ(det::hash({5}), det::hash({uint8_t{5}}));
    // Both have the same 64 bits, so signedness does not enter the hash.
    EXPECT_EQ(det::hash({-1}), det::hash({std::numeric_limits<uint64_t>::max()}));
}

// ---- Rng -------------------------------------------------------------------

TEST(DetRng, StateRoundTripReplaysTheSequence) {
    det::Rng rng(99);
    rng.randi();
    // Saved after one draw, so the replay starts in the middle of a sequence and not at a seed.
    const uint64_t saved = rng.state();
    std::vector<int64_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(rng.randi_range(-1000, 1000));

    det::Rng other;
    other.set_state(saved);
    for (int64_t value : first) EXPECT_EQ(other.randi_range(-1000, 1000), value);

    // Seeding must discard the progress made by the draws above and match a new generator exactly.
    rng.seed(99);
    det::Rng fresh(99);
    EXPECT_EQ(rng.state(), fresh.state());
}

TEST(DetRng, RandiRangeCoversBothEndsEvenly) {
    struct Row {
        int64_t from;
        int64_t to;
    };
    const Row rows[] = {{0, 0}, {0, 1}, {-3, 3}, {5, -5}, {I64_MAX - 2, I64_MAX}, {I64_MIN, I64_MIN + 3}};
    for (const Row& row : rows) {
        // Bounds may come reversed, as in {5, -5}, so the lower one is worked out before indexing.
        // Counting from it also keeps the rows at the ends of int64_t within a small table.
        const int64_t low = std::min(row.from, row.to);
        const int64_t count = std::max(row.from, row.to) - low + 1;
        const int draws_per_value = 3000;
        std::vector<int> hits(static_cast<size_t>(count), 0);
        // The seed varies with the row but is fixed for it, so the counts below are the same on
        // each run.
        det::Rng rng(static_cast<uint64_t>(row.from) ^ 0x5eed);
        for (int i = 0; i < draws_per_value * count; ++i) {
            int64_t value = rng.randi_range(row.from, row.to);
            // These two must stop the test before the count below, as a value out of range would
            // index outside hits.
            ASSERT_GE(value, low) << row.from << ".." << row.to;
            ASSERT_LT(value - low, count) << row.from << ".." << row.to;
            ++hits[static_cast<size_t>(value - low)];
        }
        for (int h : hits) {
            // About 3000 hits are expected per value and 2701 to 3299 are accepted. The spread of
            // such a count is below 55, so a fair generator stays well inside, while a range that
            // favours or misses an end does not.
            EXPECT_GT(h, draws_per_value * 9 / 10) << row.from << ".." << row.to;
            EXPECT_LT(h, draws_per_value * 11 / 10) << row.from << ".." << row.to;
        }
    }
}

TEST(DetRng, RandiRangeOrderAndExtremes) {
    det::Rng forward(5);
    det::Rng backward(5);
    // Same seed and swapped bounds must give the same values, not just the same range.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(forward.randi_range(-7, 40), backward.randi_range(40, -7));

    // Ranges whose width does not fit a signed 64-bit value.
    det::Rng rng(11);
    std::set<bool> negative_seen;
    for (int i = 0; i < 64; ++i) {
        // Covers every int64_t except the lowest, so getting that one back would mean the lower
        // bound was ignored.
        int64_t value = rng.randi_range(I64_MIN + 1, I64_MAX);
        EXPECT_NE(value, I64_MIN);
        negative_seen.insert(value < 0);
        // The full range has 2^64 values, a count that wraps to 0 even in an unsigned 64-bit
        // integer. The draw only has to return.
        rng.randi_range(I64_MIN, I64_MAX);
    }
    EXPECT_EQ(negative_seen.size(), 2u);
}

TEST(DetRng, RealDrawsStayInTheirInterval) {
    det::Rng rng(3);
    double lowest = 1.0;
    double highest = 0.0;
    for (int i = 0; i < 20000; ++i) {
        double unit = rng.randf();
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);
        lowest = std::min(lowest, unit);
        highest = std::max(highest, unit);

        // The interval includes its first bound and excludes its second.
        double island_radius = rng.randf_range(7.5, 11.0);
        ASSERT_GE(island_radius, 7.5);
        ASSERT_LT(island_radius, 11.0);
        double reversed = rng.randf_range(2.0, 1.0);
        // With reversed bounds the draw still starts from the first argument, so 2.0 may appear
        // and 1.0 may not.
        ASSERT_GT(reversed, 1.0);
        ASSERT_LE(reversed, 2.0);
    }
    // About 20 of the 20,000 draws should fall below 0.001, and as many above 0.999, so a
    // generator that misses either end shows.
    EXPECT_LT(lowest, 0.001);
    EXPECT_GT(highest, 0.999);
}

// ---- Integer and real helpers ------------------------------------------------

TEST(DetArithmetic, IntegerFloorDivAndPosMod) {
    struct Row {
        int64_t a;
        int64_t b;
        int64_t quotient;
        int64_t remainder;
    };
    // The quotient rounds down and the remainder stays at or above zero for either sign of the
    // divisor. -7 / 2 is -3.5, so -4 with remainder 1; 7 mod -2 is also 1, although -4 * -2 + 1 is
    // not 7. Dividing by zero gives 0 for both. I64_MIN / -1 would be 2^63, which does not fit, so
    // it stops at I64_MAX. For -1 mod I64_MIN the result is 2^63 - 1.
    const Row rows[] = {
        {7, 2, 3, 1},
        {-7, 2, -4, 1},
        {7, -2, -4, 1},
        {-7, -2, 3, 1},
        {-1, 16, -1, 15},
        {-16, 16, -1, 0},
        {-17, 16, -2, 15},
        {0, 5, 0, 0},
        {5, 0, 0, 0},
        {-5, 1, -5, 0},
        {I64_MIN, -1, I64_MAX, 0},
        {I64_MIN, 3, -3074457345618258603, 1},
        {I64_MAX, I64_MIN, -1, I64_MAX},
        {-1, I64_MIN, 0, I64_MAX},
        {I64_MIN, I64_MIN, 1, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(det::floor_div(row.a, row.b), row.quotient) << row.a << " / " << row.b;
        EXPECT_EQ(det::pos_mod(row.a, row.b), row.remainder) << row.a << " mod " << row.b;
    }
    // The pair rebuilds the dividend for every positive divisor.
    for (int64_t a = -40; a <= 40; ++a) {
        for (int64_t n = 1; n <= 13; ++n) {
            ASSERT_EQ(det::floor_div(a, n) * n + det::pos_mod(a, n), a) << a << ", " << n;
        }
    }
    // Plain int arguments pick the integer forms.
    static_assert(det::floor_div(-7, 2) == -4);
    // Being checked at compile time, these also require both functions to stay constexpr. -13 + 2
    // * 12 is 11.
    static_assert(det::pos_mod(-13, 12) == 11);
}

TEST(DetArithmetic, RealFloorDivAndPosMod) {
    struct Row {
        double a;
        double n;
        double quotient;
        double remainder;
    };
    // For 5.5 and -2 the quotient is -2.75 rounded down to -3, while the remainder uses the size
    // of the divisor: 5.5 - 4 = 1.5.
    const Row rows[] = {
        {-1.0, 16.0, -1.0, 15.0},
        {33.5, 16.0, 2.0, 1.5},
        {-16.0, 16.0, -1.0, 0.0},
        {-0.0, 5.0, -0.0, 0.0},
        {5.5, -2.0, -3.0, 1.5},
        {-1e-20, 1.0, -1.0, 0.0},  // 1 - 1e-20 would round to the modulus itself
        {-7.25, 2.5, -3.0, 0.25},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(det::floor_div(row.a, row.n), row.quotient) << row.a << " / " << row.n;
        double remainder = det::pos_mod(row.a, row.n);
        EXPECT_EQ(remainder, row.remainder) << row.a << " mod " << row.n;
        // -0.0 equals 0.0 in the comparison above, so the sign needs its own check: a remainder of
        // zero must be the positive one, even for -16 and -0.0.
        EXPECT_FALSE(std::signbit(remainder)) << row.a << " mod " << row.n;
    }
    // The real form gives NaN for a zero divisor, unlike the integer form, which gives 0.
    EXPECT_TRUE(std::isnan(det::pos_mod(1.0, 0.0)));
    EXPECT_TRUE(std::isnan(det::pos_mod(INF, 2.0)));
    EXPECT_TRUE(std::isnan(det::pos_mod(NaN, 2.0)));
}

TEST(DetArithmetic, RoundHalfAwayFromZero) {
    struct Row {
        double value;
        double rounded;
    };
    // The last two rows rule out floor(value + 0.5). 0.49999999999999994 + 0.5 rounds up to 1.0
    // and would give 1. 4503599627370497 is 2^52 + 1, where adding a half rounds to the next even
    // number, one too high.
    const Row rows[] = {
        {0.5, 1.0},   {-0.5, -1.0}, {1.5, 2.0}, {2.5, 3.0}, {-2.5, -3.0}, {2.4, 2.0}, {-2.6, -3.0},
        {0.49999999999999994, 0.0}, {4503599627370497.0, 4503599627370497.0},
    };
    for (const Row& row : rows) EXPECT_EQ(det::round_half_away(row.value), row.rounded) << row.value;
}

// ---- Trigonometry against libm ----------------------------------------------

constexpr double TOLERANCE = 1e-14;

TEST(DetTrig, SinCosMatchLibmOverTheGameRange) {
    for (double x = -1e4; x <= 1e4; x += 0.0173) {
        ASSERT_NEAR(det::sin(x), std::sin(x), TOLERANCE) << x;
        ASSERT_NEAR(det::cos(x), std::cos(x), TOLERANCE) << x;
    }
    // Next to multiples of pi/2 the reduced argument is nearly all cancellation.
    for (int64_t k = 1; k <= 6400; ++k) {
        double x = static_cast<double>(k) * (det::PI / 2);
        for (double probe : {std::nextafter(x, 0.0), x, std::nextafter(x, INF)}) {
            ASSERT_NEAR(det::sin(probe), std::sin(probe), TOLERANCE) << probe;
            ASSERT_NEAR(det::cos(probe), std::cos(probe), TOLERANCE) << probe;
        }
    }
}

TEST(DetTrig, SinCosMatchLibmForHugeArguments) {
    det::Rng rng(2024);
    for (int i = 0; i < 20000; ++i) {
        // Spreads the arguments evenly over the exponents from 2^19 to the top of the double
        // range; a plain uniform draw would give almost only the largest ones.
        double x = std::ldexp(1.0 + rng.randf(), static_cast<int>(rng.randi_range(19, 1023)));
        ASSERT_NEAR(det::sin(x), std::sin(x), TOLERANCE) << x;
        ASSERT_NEAR(det::cos(x), std::cos(x), TOLERANCE) << x;
        // Symmetry has to be exact, not within the tolerance.
        ASSERT_EQ(det::sin(-x), -det::sin(x)) << x;
        ASSERT_EQ(det::cos(-x), det::cos(x)) << x;
    }
}

// Same value within the tolerance, same sign (which matters for zeros), or both NaN.
::testing::AssertionResult agrees_with_libm(double actual, double expected) {
    if (std::isnan(expected) && std::isnan(actual)) return ::testing::AssertionSuccess();
    if (std::fabs(actual - expected) <= TOLERANCE && std::signbit(actual) == std::signbit(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " where libm gives " << expected;
}

TEST(DetTrig, AtanMatchesLibm) {
    for (double x = -20.0; x <= 20.0; x += 0.00037) ASSERT_TRUE(agrees_with_libm(det::atan(x), std::atan(x))) << x;
    // Steps through the exponents of a double, from the smallest subnormal up to 2^1023, in both
    // signs.
    for (int e = -1074; e <= 1023; ++e) {
        double x = std::ldexp(1.37, e);
        ASSERT_TRUE(agrees_with_libm(det::atan(x), std::atan(x))) << x;
        ASSERT_TRUE(agrees_with_libm(det::atan(-x), std::atan(-x))) << x;
    }
    for (double x : {0.0, -0.0, INF, -INF}) EXPECT_TRUE(agrees_with_libm(det::atan(x), std::atan(x))) << x;
}

TEST(DetTrig, Atan2QuadrantsZerosAndInfinities) {
    // Every pair is tried, 196 in all. They include quotients that overflow or vanish, such as
    // 1e300 over 1e-310, and signed zeros, where atan2(0.0, -1.0) is pi but atan2(-0.0, -1.0) is
    // -pi.
    const double values[] = {0.0,  -0.0, 1.0,    -1.0,   3.0,     -4.0,     1e-310, -1e-310,
                             1e300, -1e300, 7e-200, -2e250, INF, -INF};
    for (double y : values) {
        for (double x : values) {
            EXPECT_TRUE(agrees_with_libm(det::atan2(y, x), std::atan2(y, x))) << "atan2(" << y << ", " << x << ")";
        }
    }
    det::Rng rng(77);
    for (int i = 0; i < 50000; ++i) {
        double y = rng.randf_range(-50.0, 50.0);
        double x = rng.randf_range(-50.0, 50.0);
        ASSERT_TRUE(agrees_with_libm(det::atan2(y, x), std::atan2(y, x))) << "atan2(" << y << ", " << x << ")";
    }
}

TEST(DetTrig, NaNInGivesNaNOut) {
    EXPECT_TRUE(std::isnan(det::sin(NaN)));
    EXPECT_TRUE(std::isnan(det::cos(NaN)));
    EXPECT_TRUE(std::isnan(det::sin(INF)));
    EXPECT_TRUE(std::isnan(det::cos(-INF)));
    EXPECT_TRUE(std::isnan(det::atan(NaN)));
    EXPECT_TRUE(std::isnan(det::atan2(NaN, 1.0)));
    EXPECT_TRUE(std::isnan(det::atan2(1.0, NaN)));
    // An infinite x must not hide the NaN in y.
    EXPECT_TRUE(std::isnan(det::atan2(NaN, INF)));
}

}  // namespace
