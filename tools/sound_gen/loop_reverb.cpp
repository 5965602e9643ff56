/*
 * Adds reverb to a loop in place, without a break at the seam. Each sample feeds four parallel
 * combs, whose sum runs through two all-pass filters in series. The filters keep their state
 * between the two passes, so they must be created outside that loop.
 */
#include "loop_reverb.h"

#include <array>
#include <vector>

namespace {

class Comb {
public:
    Comb(std::size_t delay, float feedback) : _line(delay), _feedback(feedback) {}
    float process(float x) {
        const float out = _line[_at];
        // Smoothing the fed-back signal makes high frequencies fade faster than low ones. The
        // feedback stays below 1, so the echoes die out.
        _damped = 0.7f * out + 0.3f * _damped;
        _line[_at] = x + _feedback * _damped;
        _at = (_at + 1) % _line.size();
        return out;
    }

private:
    std::vector<float> _line;
    float _feedback;
    float _damped = 0;
    std::size_t _at = 0;
};

class AllPass {
public:
    explicit AllPass(std::size_t delay) : _line(delay) {}
    float process(float x) {
        const float held = _line[_at];
        const float out = held - 0.5f * x;
        _line[_at] = x + 0.5f * held;
        _at = (_at + 1) % _line.size();
        return out;
    }

private:
    std::vector<float> _line;
    std::size_t _at = 0;
};

}  // namespace

void add_loop_reverb(synth::Samples& loop, double wet) {
    // Unequal delays keep the combs' echoes from falling together.
    std::array<Comb, 4> combs = {Comb(1557, 0.8f), Comb(1617, 0.79f), Comb(1491, 0.81f), Comb(1422, 0.8f)};
    std::array<AllPass, 2> passes = {AllPass(556), AllPass(225)};
    synth::Samples out(loop.size());
    // The first pass only fills the room; the second, heard, begins with the
    // room already ringing from the end of the loop.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            float y = 0;
            for (Comb& c : combs) y += c.process(loop[i]);
            for (AllPass& a : passes) y = a.process(y);
            if (pass == 1) out[i] = y;
        }
    }
    // The 0.25 averages the four combs, so wet sets the level against the untouched dry signal.
    for (std::size_t i = 0; i < loop.size(); ++i) loop[i] += static_cast<float>(wet * 0.25 * out[i]);
}
