#pragma once

#include <cstdint>

#include "tradeoff/frontier.h"

// Targets from first to last in steps of step: first + k step, formed in double and rounded once
// to float, for every k from 0 while first + k step does not pass last (by more than a
// millionth of the step, so that 80:100:0.1 ends at 100). Writes at most `capacity` of them and
// returns how many there are (more than capacity when they do not fit).
int targets_in_range(double first, double last, double step, float* targets, int capacity);

// The optimum at each target: target_points[t] is the curve's best point at targets[t].
void best_points_for_targets(const Frontier& frontier, const float* targets, int target_count,
                             float shortfall_weight, float excess_weight, int* target_points);

// The mines (from 0) whose options differ between two plans of n mines, written to `mines`;
// returns how many.
int changed_mines(const std::int32_t* before, const std::int32_t* after, int n, int* mines);
