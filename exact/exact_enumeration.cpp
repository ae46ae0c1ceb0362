/*
 * Finds the optimum, the k best plans and the count of better plans by brute force: each search
 * starts at the plan of all zeros, steps with next_plan until it reports the end, passes over
 * disallowed plans and compares the others by exact value. Float values are formed only for plans
 * already chosen, so their rounding never affects the order.
 */
#include "exact/exact_enumeration.h"

#include <vector>

#include "exact/enumeration_order.h"
#include "search/objective.h"

namespace {

float float_value(const ExactProblem& problem, const std::int32_t* plan) {
  return objective(plan, problem.production, problem.npv, problem.n, problem.target,
                   problem.shortfall_weight, problem.excess_weight);
}

void copy_plan(const std::int32_t* from, int n, std::int32_t* to) {
  for (int i = 0; i < n; ++i) {
    to[i] = from[i];
  }
}

}  // namespace

ExactOptimum exact_enumeration(const ExactProblem& problem, const ExactTables& tables,
                               std::int32_t* best_plan) {
  ExactOptimum optimum{};
  std::vector<std::int32_t> plan(static_cast<std::size_t>(problem.n), 0);
  do {
    if (!is_allowed(plan, problem.n, problem.m, problem.allowed)) {
      // In a do-while, continue jumps to the condition, so next_plan still advances.
      continue;
    }
    const ExactValue value = exact_value(tables, plan.data());
    // Until a plan is counted optimum.value holds nothing to compare with, so the first allowed
    // plan is taken outright.
    const int order = optimum.count.used == 0 ? 1 : compare_exact(tables, value, optimum.value);
    // Plans come in lexicographic order, so a tie met later only adds to the count.
    if (order > 0) {
      optimum.value = value;
      optimum.count = plan_count_of(1);
      copy_plan(plan.data(), problem.n, best_plan);
    } else if (order == 0) {
      add_one_plan(&optimum.count);
    }
  } while (next_plan(&plan, problem.n, problem.m));
  // Relies on each mine having an allowed option, so that the loop has filled best_plan.
  optimum.float_value = float_value(problem, best_plan);
  return optimum;
}

int exact_k_best(const ExactProblem& problem, const ExactTables& tables, int k, std::int32_t* plans,
                 ExactValue* values, float* float_values) {
  const int n = problem.n;
  int kept = 0;
  std::vector<std::int32_t> plan(static_cast<std::size_t>(n), 0);
  do {
    if (!is_allowed(plan, problem.n, problem.m, problem.allowed)) {
      continue;
    }
    const ExactValue value = exact_value(tables, plan.data());
    // A plan met later ranks after every kept one of its value: it goes below them, and a full
    // list takes it only above its worst.
    int place = kept;
    while (place > 0 && compare_exact(tables, value, values[place - 1]) > 0) {
      --place;
    }
    // With k <= 0 this holds for every plan, and nothing is written.
    if (place >= k) {
      continue;
    }
    const int last = kept < k ? kept : k - 1;
    // Shifts from the bottom up so that no row is overwritten before it is copied. With k = 3 and
    // 9, 7, 7 kept, an 8 gets place 1: the first 7 moves to row 2 and the later one drops out.
    for (int r = last; r > place; --r) {
      values[r] = values[r - 1];
      copy_plan(plans + static_cast<std::ptrdiff_t>(r - 1) * n, n,
                plans + static_cast<std::ptrdiff_t>(r) * n);
    }
    values[place] = value;
    copy_plan(plan.data(), n, plans + static_cast<std::ptrdiff_t>(place) * n);
    if (kept < k) {
      ++kept;
    }
  } while (next_plan(&plan, n, problem.m));
  for (int r = 0; r < kept; ++r) {
    float_values[r] = float_value(problem, plans + static_cast<std::ptrdiff_t>(r) * n);
  }
  return kept;
}

PlanCount exact_count_better(const ExactProblem& problem, const ExactTables& tables,
                             const std::int32_t* plan) {
  const ExactValue given = exact_value(tables, plan);
  PlanCount count;
  std::vector<std::int32_t> other(static_cast<std::size_t>(problem.n), 0);
  do {
    // The strict comparison leaves out the given plan itself and its exact ties.
    if (is_allowed(other, problem.n, problem.m, problem.allowed) &&
        compare_exact(tables, exact_value(tables, other.data()), given) > 0) {
      add_one_plan(&count);
    }
  } while (next_plan(&other, problem.n, problem.m));
  return count;
}
