#pragma once

#include <vector>

#include "housing/interaction_candidate.h"

// The order of the interaction candidates: nearest first, and among
// distances equal within a small tolerance, by id in text order.
//
// The tolerance comparison is not a strict weak order (a ~ b and b ~ c do
// not give a ~ c), so std::sort could misplace items or read out of range;
// a stable insertion sort with it is well defined and the lists are short.
class InteractionSort {
public:
    InteractionSort() = delete;

    static constexpr double TOLERANCE = 0.00001;

    // Whether `a` goes before `b`. The tolerance is relative to `a`'s
    // distance, absolute when that distance is below 1.
    static bool before(const InteractionCandidate& a, const InteractionCandidate& b);
    static void sort(std::vector<InteractionCandidate>& candidates);
};
