#pragma once

#include <cstdint>

#include "exact/exact_bounds.h"
#include "exact/exact_limits.h"
#include "exact/exact_problem.h"
#include "exact/exact_stop.h"
#include "exact/optimum.h"

// The best objective over all allowed selections of the problem's n mines with m options (all
// m^n of them when problem.allowed is nullptr), bit for bit what `objective` gives for the
// selection that reaches it; how many selections reach exactly that value; and the
// lexicographically smallest of them (lowest option of mine 0 first, then of mine 1, ...),
// written to optimum_plan (n entries). threads: 0 for one per processor the process may use,
// the helpers started only once a search has run a few milliseconds (below that they cost more
// than they save); any other count starts that many at once. The results do not depend on it.
// Needs n >= 1, m >= 1 within exact_limits.h's limits (checked), an allowed option a mine and
// finite entries (as the table reader gives). With a negative penalty weight no bound holds and
// every selection is valued.
//
// With `stop`, the search ends early once stop->requested is set or stop->deadline passes, and
// says in stop->completed whether it settled every plan. If not, the value, plan and count are
// those of the best plans it met (the value bit for bit `objective` of the plan, the count a
// lower bound on the ties), and stop->upper_bound a proven bound on the optimum.
Optimum exact_optimum(const ExactProblem& problem, ExactBounds bounds, int threads,
                      std::int32_t* optimum_plan, ExactStop* stop = nullptr);

// The k best distinct allowed selections, best first, equal values in lexicographic order of the
// selections. Writes selection j to plans[j * n] ... plans[j * n + n - 1] and its objective to
// values[j]; returns how many were written: k, or the number of allowed selections when there
// are fewer. Stopped early (see exact_optimum), the best it met, perhaps fewer.
int best_selections(const ExactProblem& problem, ExactBounds bounds, int threads, int k,
                    std::int32_t* plans, float* values, ExactStop* stop = nullptr);

// How many of the allowed selections have an objective strictly greater than `value`; stopped
// early, how many it met.
PlanCount count_better_selections(const ExactProblem& problem, ExactBounds bounds, int threads,
                                  float value, ExactStop* stop = nullptr);

// The same over every selection, the problem given piece by piece.
inline Optimum exact_optimum(const float* const* production, const float* const* npv, int n, int m,
                             float target, float shortfall_weight, float excess_weight,
                             ExactBounds bounds, int threads, std::int32_t* optimum_plan) {
  return exact_optimum({production, npv, n, m, target, shortfall_weight, excess_weight}, bounds,
                       threads, optimum_plan);
}
inline int best_selections(const float* const* production, const float* const* npv, int n, int m,
                           float target, float shortfall_weight, float excess_weight,
                           ExactBounds bounds, int threads, int k, std::int32_t* plans,
                           float* values) {
  return best_selections({production, npv, n, m, target, shortfall_weight, excess_weight}, bounds,
                         threads, k, plans, values);
}
inline PlanCount count_better_selections(const float* const* production, const float* const* npv,
                                         int n, int m, float target, float shortfall_weight,
                                         float excess_weight, ExactBounds bounds, int threads,
                                         float value) {
  return count_better_selections({production, npv, n, m, target, shortfall_weight, excess_weight},
                                 bounds, threads, value);
}
