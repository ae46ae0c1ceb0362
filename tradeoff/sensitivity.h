#pragma once

#include <cstdint>

#include "tradeoff/frontier.h"

// Targets from first to last in steps of step: first + k step, formed in double and rounded once
// to float, for every k from 0 while k step does not pass last - first (by more than a
// millionth of the step, so that 80:100:0.1 ends at 100). The test is on k step, not on
// first + k step: far from 0 a small step is lost in that sum, which would then stay at or
// below last for many k and repeat one target over and over. Writes at most `capacity` of them
// (none when targets is nullptr, to count them) and returns how many there are, or capacity + 1
// when there are more: never more than capacity + 1, so that a caller may size by it.
int targets_in_range(double first, double last, double step, float* targets, int capacity);

// The optimum at each target: target_points[t] is the curve's best point at targets[t], for the
// targets in order until the stop comes (looked at before each target). Returns how many targets
// were done: target_count, or fewer when stopped.
int best_points_for_targets(const Frontier& frontier, const float* targets, int target_count,
                            float shortfall_weight, float excess_weight, int* target_points,
                            const FrontierStop& stop = {});

// The mines (from 0) whose options differ between two plans of n mines, written to `mines`;
// returns how many.
int changed_mines(const std::int32_t* before, const std::int32_t* after, int n, int* mines);
