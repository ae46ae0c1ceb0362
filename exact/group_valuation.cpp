/*
 * Values a whole subtree by its completion groups instead of plan by plan. Each group's totals are
 * added to the partial sums of the mines already chosen, and the goal, fixed at compile time,
 * decides whether the best value with its ties or the number of better plans goes into the worker.
 */
#include "exact/group_valuation.h"

#include <algorithm>
#include <cstdint>

template <Goal goal>
void value_groups(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
                  Worker* worker, float npv, float production) {
  double group_best = -INFINITY;
  std::int64_t count = 0;
  std::int64_t first = 0;
  for (const CompletionGroup& group : tables.groups) {
    const double value = value_in_double(problem, npv + group.npv, production + group.production);
    if constexpr (goal == Goal::optimum) {
      if (value > group_best) {
        group_best = value;
        count = group.count;
        first = group.first_rank;
      } else if (value == group_best) {
        // Groups with different totals can still tie in value, so their counts add up and the
        // smallest rank is kept.
        count += group.count;
        first = std::min(first, group.first_rank);
      }
    } else {
      // Strict, so plans that equal the threshold are not counted as better.
      if (value > shared->threshold) {
        add_plans(&worker->better, static_cast<std::uint64_t>(group.count));
      }
    }
  }
  if constexpr (goal == Goal::optimum) {
    const auto value = static_cast<float>(group_best);
    if (group_best >= pruning_value<goal>(*shared, *worker)) {
      // A tie with the worker's best leaves its path as it was.
      if (value > worker->best_value) {
        // The first completion's options are the digits of its rank in base m.
        for (int j = problem.n - 1; j >= problem.n - tables.last_mines; --j) {
          // With m = 3 and two last mines, rank 5 gives option 2 to the last mine and option 1 to
          // the one before.
          worker->path[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(first % problem.m);
          first /= problem.m;
        }
      }
      note_optimum(worker, shared, value, static_cast<std::uint64_t>(count));
    }
  }
}

template void value_groups<Goal::optimum>(const ExactProblem&, const PreparedTables&, Shared*,
                                          Worker*, float, float);
template void value_groups<Goal::count>(const ExactProblem&, const PreparedTables&, Shared*,
                                        Worker*, float, float);
