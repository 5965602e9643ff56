/*
 * Sorts candidates in place by insertion, shifting each item left while the comparison puts it
 * ahead of its neighbour.
 */
#include "client/interaction_sort.h"

#include <cmath>
#include <utility>

bool InteractionSort::before(const InteractionCandidate& a, const InteractionCandidate& b) {
    // At distance 200 the tolerance is 0.002, so 200.001 counts as equal and the smaller id goes
    // first.
    const double tolerance = a.distance < 1.0 ? TOLERANCE : TOLERANCE * a.distance;
    if (std::abs(a.distance - b.distance) <= tolerance) return a.id < b.id;
    return a.distance < b.distance;
}

void InteractionSort::sort(std::vector<InteractionCandidate>& candidates) {
    for (size_t i = 1; i < candidates.size(); ++i) {
        InteractionCandidate moving = std::move(candidates[i]);
        size_t j = i;
        while (j > 0 && before(moving, candidates[j - 1])) {
            candidates[j] = std::move(candidates[j - 1]);
            --j;
        }
        candidates[j] = std::move(moving);
    }
}
