/*
 * Values every allowed plan by calling objective once for each and keeps no bound or partial sum
 * between calls. Both functions start from the all-zero plan and step with next_plan until it
 * returns false; one keeps the best value and its ties, the other counts plans above a threshold.
 */
#include "exact/plain_enumeration.h"

#include <vector>

#include "exact/enumeration_order.h"
#include "search/objective.h"

Optimum plain_enumeration(const float* const* production, const float* const* npv, int n, int m,
                          float target, float shortfall_weight, float excess_weight,
                          std::int32_t* best_plan, const unsigned char* allowed) {
  Optimum optimum{0.0f, {}};
  std::vector<std::int32_t> plan(static_cast<std::size_t>(n), 0);
  do {
    if (!is_allowed(plan, n, m, allowed)) {
      // In a do-while this jumps to the next_plan test, so a plan passed over still advances the
      // walk.
      continue;
    }
    const float value =
        objective(plan.data(), production, npv, n, target, shortfall_weight, excess_weight);
    // A zero count means no plan was taken yet, so the initial 0.0f is not compared and negative
    // objectives can win. A tie leaves best_plan alone, which keeps the first plan met.
    if (optimum.count.used == 0 || value > optimum.value) {
      optimum = {value, plan_count_of(1)};
      for (int i = 0; i < n; ++i) {
        best_plan[i] = plan[i];
      }
    } else if (value == optimum.value) {
      add_one_plan(&optimum.count);
    }
  } while (next_plan(&plan, n, m));
  return optimum;
}

PlanCount plain_count_above(const float* const* production, const float* const* npv, int n, int m,
                            float target, float shortfall_weight, float excess_weight,
                            float threshold, const unsigned char* allowed) {
  PlanCount count;
  std::vector<std::int32_t> plan(static_cast<std::size_t>(n), 0);
  do {
    if (is_allowed(plan, n, m, allowed) && objective(plan.data(), production, npv, n, target,
                                                     shortfall_weight, excess_weight) > threshold) {
      add_one_plan(&count);
    }
  } while (next_plan(&plan, n, m));
  return count;
}
