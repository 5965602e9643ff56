/*
 * Generates repeatable random numbers from one 64-bit state, in the manner of PCG32. Every draw
 * comes down to randi(), so the number and order of calls decide all later values.
 */
#include "engine/core/det_rng.h"

#include "engine/core/det_hash.h"

namespace det {

namespace {

constexpr uint64_t PCG_MULTIPLIER = 6364136223846793005ULL;
constexpr uint64_t PCG_INCREMENT = 1442695040888963407ULL;
constexpr int MAX_REDRAWS = 64;

}  // namespace

void Rng::seed(uint64_t seed_value) {
    _state = mix64(seed_value);
}

uint32_t Rng::randi() {
    uint64_t old = _state;
    _state = old * PCG_MULTIPLIER + PCG_INCREMENT;
    auto shuffled = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    auto rotation = static_cast<uint32_t>(old >> 59);
    // The mask turns a shift by 32, undefined when the rotation is 0, into a shift by 0.
    return (shuffled >> rotation) | (shuffled << ((32u - rotation) & 31u));
}

uint64_t Rng::next64() {
    // Separate statements fix which draw becomes the high half.
    uint64_t high = randi();
    uint64_t low = randi();
    return (high << 32) | low;
}

double Rng::randf() {
    // Keeps 53 bits, as many as a double holds exactly, so the result stays below 1.
    return static_cast<double>(next64() >> 11) * 0x1p-53;
}

int64_t Rng::randi_range(int64_t from, int64_t to) {
    uint64_t low = static_cast<uint64_t>(from < to ? from : to);
    uint64_t high = static_cast<uint64_t>(from < to ? to : from);
    uint64_t count = high - low + 1;  // wraps to 0 for the full 64-bit range
    if (count == 0) return static_cast<int64_t>(low + next64());

    using u128 = unsigned __int128;
    // The product's high half is the offset: for 1 to 6, count is 6 and the offset 0 to 5. Here
    // the threshold is 4.
    u128 product = static_cast<u128>(next64()) * count;
    if (static_cast<uint64_t>(product) < count) {
        // Values of the low half below 2^64 mod count belong to an incomplete
        // last band; drawing again keeps every outcome equally likely.
        uint64_t threshold = (0 - count) % count;
        for (int redraw = 0; redraw < MAX_REDRAWS && static_cast<uint64_t>(product) < threshold; ++redraw) {
            product = static_cast<u128>(next64()) * count;
        }
    }
    return static_cast<int64_t>(low + static_cast<uint64_t>(product >> 64));
}

double Rng::randf_range(double from, double to) {
    return from + (to - from) * randf();
}

}  // namespace det
