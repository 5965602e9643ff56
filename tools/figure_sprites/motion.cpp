/*
 * Turns a frame number into a time on the key scale and returns the key there or a blend of its
 * two neighbours.
 */
#include "motion.h"

Pose Motion::pose_at(int index, int frames) const {
    if (keys.empty()) return {};
    // A loop leaves out the time `span`, which would repeat frame 0; a one-shot must reach it on
    // its last frame.
    const int steps = loops ? frames : frames - 1;
    const double at = steps > 0 ? index * span / steps : 0.0;
    if (at <= keys.front().at) return keys.front().pose;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Keys must be in ascending order; the first one at or after `at` closes the gap.
        if (at <= keys[i].at) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            // Returning the key whole keeps its own face and prop, since blend() would take those
            // from the key before.
            if (at >= b.at - 1e-9) return b.pose;
            return blend(a.pose, b.pose, (at - a.at) / (b.at - a.at));
        }
    }
    return keys.back().pose;
}
