#pragma once

#include <cstdint>

#include "exact/exact_bounds.h"
#include "exact/exact_limits.h"
#include "exact/exact_problem.h"
#include "exact/exact_request.h"
#include "exact/exact_summary.h"
#include "exact/optimum.h"

// The fast path of lavra-exato: the same optimum, count of ties, best plans and counts of
// better plans as the plain enumeration of exact/plain_enumeration.h (`plain_enumeration`,
// `plain_count_above`), which values every plan with `objective`, to the last bit, by a search
// that bounds each subtree before it enters it. tests/unit/exact_search_test.cpp holds them
// equal, the k best against every plan valued and ranked, on tables made to be hard and on the
// real 7 x 16 size, with each bound on and off and on one thread and several;
// tests/unit/better_completions_test.cpp holds the count of better plans equal to
// `plain_count_above`.

// The best objective over all allowed plans of the problem's n mines with m options (all m^n of
// them when problem.allowed is nullptr), bit for bit what `objective` gives for the plan that
// reaches it; how many plans reach exactly that value; and the lexicographically smallest of
// them (lowest option of mine 0 first, then of mine 1, ...), written to optimum_plan (n
// entries). threads: 0 for one per processor the process may use, the helpers started only once
// a search has run a few milliseconds (below that they cost more than they save); any other
// count starts that many at once. The results do not depend on it. Needs n >= 1, m >= 1
// within exact_limits.h's limits (checked), an allowed option a mine and finite entries (as the
// table reader gives). With a negative penalty weight no bound holds and every plan is valued.
//
// With a `request`, the search ends early once request->interrupted is set or request->deadline
// passes, and prints the progress line when request->progress asks for it. With a `summary`, it
// says in summary->completed whether it settled every plan. If not, the value, plan and count
// are those of the best plans it met (the value bit for bit `objective` of the plan, the count a
// lower bound on the ties), and summary->upper_bound a proven bound on the optimum.
Optimum exact_optimum(const ExactProblem& problem, ExactBounds bounds, int threads,
                      std::int32_t* optimum_plan, const ExactRequest* request = nullptr,
                      ExactSummary* summary = nullptr);

// The k best distinct allowed plans, best first, equal values in lexicographic order of the
// plans. Writes plan j to plans[j * n] ... plans[j * n + n - 1] and its objective to values[j];
// returns how many were written: k, or the number of allowed plans when there are fewer.
// Ended early (see exact_optimum), the best it met, perhaps fewer.
int best_plans(const ExactProblem& problem, ExactBounds bounds, int threads, int k,
               std::int32_t* plans, float* values, const ExactRequest* request = nullptr,
               ExactSummary* summary = nullptr);

// How many of the allowed plans have an objective strictly greater than `value`; ended early,
// how many it met.
PlanCount count_better_plans(const ExactProblem& problem, ExactBounds bounds, int threads,
                             float value, const ExactRequest* request = nullptr,
                             ExactSummary* summary = nullptr);

// The same over every plan, the problem given piece by piece.
inline Optimum exact_optimum(const float* const* production, const float* const* npv, int n, int m,
                             float target, float shortfall_weight, float excess_weight,
                             ExactBounds bounds, int threads, std::int32_t* optimum_plan) {
  return exact_optimum({production, npv, n, m, target, shortfall_weight, excess_weight}, bounds,
                       threads, optimum_plan);
}
inline int best_plans(const float* const* production, const float* const* npv, int n, int m,
                      float target, float shortfall_weight, float excess_weight, ExactBounds bounds,
                      int threads, int k, std::int32_t* plans, float* values) {
  return best_plans({production, npv, n, m, target, shortfall_weight, excess_weight}, bounds,
                    threads, k, plans, values);
}
inline PlanCount count_better_plans(const float* const* production, const float* const* npv, int n,
                                    int m, float target, float shortfall_weight,
                                    float excess_weight, ExactBounds bounds, int threads,
                                    float value) {
  return count_better_plans({production, npv, n, m, target, shortfall_weight, excess_weight},
                            bounds, threads, value);
}
