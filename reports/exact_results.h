#pragma once

#include <cstdint>

#include "exact/optimum.h"
#include "exact/plan_count.h"
#include "reports/exact_arithmetic_result.h"

// What lavra-exato's searches found, for its views to show: each result searched once, under the
// run's time limit and Ctrl-C. A result the stop cut short is not proven: the optimum is then
// the best plan met and its ties those met, the best plans those met (perhaps fewer), the count
// of better plans those met.
struct ExactResults {
  bool has_optimum;
  Optimum optimum;
  const std::int32_t* optimum_plan;  // n options, the smallest plan of that value met
  bool optimum_proven;
  double upper_bound;  // when the optimum is not proven: a proven bound on it
  bool has_best;
  int best_count;                  // plans in best_plans
  const std::int32_t* best_plans;  // plan j at j * n, best first
  const float* best_values;
  bool best_proven;
  bool has_better;
  PlanCount better;  // plans better than the given one; not proven, a lower bound on them
  bool better_proven;
  double best_bound;  // when the best plans are not proven: a proven bound on every plan not
                      // among them
  // The exact arithmetic's optimum where the run searched it, else nullptr. The float search's
  // optimum above is then absent (has_optimum false) when only the exact one was asked for.
  const ExactArithmeticResult* exact;
  // When the count of better plans is not proven: whether better_most is a proven upper bound on
  // it, the plans met added to those not settled as none better.
  bool has_better_most;
  PlanCount better_most;
};

// Whether the first result a view shows is the exact arithmetic's optimum: the float optimum is
// the first result where it is proven, and the exact one, searched, stands in for it otherwise.
inline bool first_result_is_exact(const ExactResults& results) {
  return results.exact != nullptr && (!results.has_optimum || !results.optimum_proven);
}

// The first result's plan, and whether it is proven, in the arithmetic first_result_is_exact
// names.
inline const std::int32_t* first_result_plan(const ExactResults& results) {
  return first_result_is_exact(results) ? results.exact->plan : results.optimum_plan;
}
inline bool first_result_proven(const ExactResults& results) {
  return first_result_is_exact(results) ? results.exact->summary.optimum_proven
                                        : results.optimum_proven;
}

// Whether every result searched is proven.
inline bool all_proven(const ExactResults& results) {
  return (!results.has_optimum || results.optimum_proven) &&
         (!results.has_best || results.best_proven) &&
         (!results.has_better || results.better_proven);
}
