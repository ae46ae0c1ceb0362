#pragma once

#include "exact/plan_count.h"

// The sizes of table the exact search's argument of soundness covers, which its entry points
// require of every problem.
//
// The bounds' allowance for float rounding (exact/bounds/rounding_margin.h) holds for chains of
// at most this many additions: k u (1 + u)^k stays under 2^-13 of the sum, and the double sums of
// its terms under 2^-43, only for k <= 1000.
inline constexpr int EXACT_MAX_MINES = 1000;

// Every count of plans, ties and better plans is a PlanCount, exact only below 2^PLAN_COUNT_BITS:
// options^mines must stay below it (4096 bits hold 1000 options up to 411 mines, 16 options up
// to 1023).
enum class ExactLimit {
  within,          // the search is sound on the table
  too_many_mines,  // more than EXACT_MAX_MINES
  too_many_plans,  // options^mines reaches 2^PLAN_COUNT_BITS
};

// options^mines in `count`; false when it reaches 2^PLAN_COUNT_BITS.
bool count_all_plans(int mines, int options, PlanCount* count);

// Which limit a table of `mines` x `options` (each at least 1) passes, the mines first.
ExactLimit exact_limit_passed(int mines, int options);

// The entry points' precondition: a table within the limits, mines and options at least 1. A
// caller that passes them gets one message on standard error and the process ends with status 1,
// as a sound answer is not to be had.
void require_exact_limits(int mines, int options);
