#pragma once

#include <cstdint>

#include "exact/exact_problem.h"
#include "exact/optimum.h"
#include "exact/search_stop.h"

// The upper bounds that may discard a subtree of the exact search. Every combination gives the
// same results, only faster or slower; all are on unless a test switches them off.
// When the optimum's search lets partial plans with equal float sums share what their subtrees
// hold (exact/equal_sums.h), and the count of better plans its counts at the keyed last mines:
// where the first mines' sums repeat often, always, or never.
enum class EqualSums { when_frequent, always, never };

struct SearchBounds {
  bool box = true;         // each remaining mine's largest and smallest NPV and production
  bool lagrangian = true;  // V - pen(P) <= V + lambda (P - target), split mine by mine
  bool last_mines = true;  // the completions of the last mines, sorted by production; where no
                           // sum of the tables can be rounded, also valued a group of equal
                           // totals at a time
  EqualSums equal_sums = EqualSums::when_frequent;
  // The optimum's search starts from a good plan (exact/starting_plan.h), or, off, from the
  // first allowed plan, so that its own best rises many times.
  bool improve_first_plan = true;
};

// The best objective over all allowed selections of the problem's n mines with m options (all
// m^n of them when problem.allowed is nullptr), bit for bit what `objective` gives for the
// selection that reaches it; how many selections reach exactly that value; and the
// lexicographically smallest of them (lowest option of mine 0 first, then of mine 1, ...),
// written to best_selection (n entries). threads: 0 for one per processor the process may use,
// the helpers started only once a search has run a few milliseconds (below that they cost more
// than they save); any other count starts that many at once. The results do not depend on it.
// Needs n >= 1, m >= 1, m^n below 2^PLAN_COUNT_BITS, at least one allowed option a mine and
// finite entries (as the table reader gives). With a negative penalty weight no bound holds and
// every selection is valued.
//
// With `stop`, the search ends early once stop->requested is set or stop->deadline passes, and
// says in stop->completed whether it settled every plan. If not, the value, plan and count are
// those of the best plans it met (the value bit for bit `objective` of the plan, the count a
// lower bound on the ties), and stop->upper_bound a proven bound on the optimum.
Optimum exact_optimum(const ExactProblem& problem, SearchBounds bounds, int threads,
                      std::int32_t* best_selection, SearchStop* stop = nullptr);

// The k best distinct allowed selections, best first, equal values in lexicographic order of the
// selections. Writes selection j to plans[j * n] ... plans[j * n + n - 1] and its objective to
// values[j]; returns how many were written: k, or the number of allowed selections when there
// are fewer. Stopped early (see exact_optimum), the best it met, perhaps fewer.
int best_selections(const ExactProblem& problem, SearchBounds bounds, int threads, int k,
                    std::int32_t* plans, float* values, SearchStop* stop = nullptr);

// How many of the allowed selections have an objective strictly greater than `value`; stopped
// early, how many it met.
PlanCount count_better_selections(const ExactProblem& problem, SearchBounds bounds, int threads,
                                  float value, SearchStop* stop = nullptr);

// The same over every selection, the problem given piece by piece.
inline Optimum exact_optimum(const float* const* production, const float* const* npv, int n, int m,
                             float target, float shortfall_weight, float excess_weight,
                             SearchBounds bounds, int threads, std::int32_t* best_selection) {
  return exact_optimum({production, npv, n, m, target, shortfall_weight, excess_weight}, bounds,
                       threads, best_selection);
}
inline int best_selections(const float* const* production, const float* const* npv, int n, int m,
                           float target, float shortfall_weight, float excess_weight,
                           SearchBounds bounds, int threads, int k, std::int32_t* plans,
                           float* values) {
  return best_selections({production, npv, n, m, target, shortfall_weight, excess_weight}, bounds,
                         threads, k, plans, values);
}
inline PlanCount count_better_selections(const float* const* production, const float* const* npv,
                                         int n, int m, float target, float shortfall_weight,
                                         float excess_weight, SearchBounds bounds, int threads,
                                         float value) {
  return count_better_selections({production, npv, n, m, target, shortfall_weight, excess_weight},
                                 bounds, threads, value);
}
