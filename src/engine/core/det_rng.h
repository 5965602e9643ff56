#pragma once

// The frozen seeded generator that every peer runs alike: island shapes,
// flora and content spots are drawn from it and stored islands depend on the
// exact sequence, so neither the generator nor its draw mappings may change.
//
// Generator: PCG32 (XSH-RR output) on a 64-bit state,
//   state' = state * 6364136223846793005 + 1442695040888963407 (mod 2^64),
//   output = rotate_right32((uint32)(((state >> 18) ^ state) >> 27), state >> 59),
// taken from the state before the step. Every 64-bit state is valid.
// seed(s) sets the state to mix64(s) (see det_hash.h), so nearby seeds start far apart.
//
// Draw mappings:
//   randi()              one step, the 32-bit output.
//   next 64 bits         two steps, the first output in the high half.
//   randf()              the next 64 bits shifted right by 11, times 2^-53: [0, 1).
//   randi_range(a, b)    uniform over min(a,b) .. max(a,b), both ends included:
//                        with n values, the high 64 bits of (next 64 bits) * n
//                        (a 128-bit product), redrawn while the low 64 bits fall
//                        below 2^64 mod n, at most 64 redraws (then the last draw
//                        stands). The chance of even one redraw is below n / 2^64.
//                        The full 64-bit range takes the next 64 bits as they are.
//   randf_range(a, b)    a + (b - a) * randf(); a is reachable and b is not, except
//                        by rounding; a > b draws from (b, a].

#include <cstdint>

namespace det {

class Rng {
public:
    explicit Rng(uint64_t seed_value = 0) { seed(seed_value); }

    void seed(uint64_t seed_value);
    uint64_t state() const { return _state; }
    void set_state(uint64_t state) { _state = state; }

    uint32_t randi();
    double randf();
    int64_t randi_range(int64_t from, int64_t to);
    double randf_range(double from, double to);

private:
    uint64_t next64();

    uint64_t _state = 0;
};

}  // namespace det
