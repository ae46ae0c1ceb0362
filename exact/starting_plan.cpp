#include "exact/starting_plan.h"

#include <cmath>

#include "search/objective.h"

float starting_plan(const ExactProblem& problem, const SearchTables& tables,
                    std::vector<std::int32_t>* plan) {
  const int n = problem.n;
  const int m = problem.m;
  std::vector<std::int32_t> selection(tables.first_option);
  std::vector<std::int32_t> improving(selection);
  float best_value = objective(improving.data(), problem.production, problem.npv, n, problem.target,
                               problem.shortfall_weight, problem.excess_weight);
  for (const double lambda : tables.lagrangian_table.lambda) {
    for (int j = 0; j < n; ++j) {
      double top = -INFINITY;
      for (int k = 0; k < m; ++k) {
        const double score =
            static_cast<double>(problem.npv[j][k]) + lambda * problem.production[j][k];
        if (tables.allowed[static_cast<std::size_t>(j) * m + k] != 0 && score > top) {
          top = score;
          selection[j] = k;
        }
      }
    }
    const float value = objective(selection.data(), problem.production, problem.npv, n,
                                  problem.target, problem.shortfall_weight, problem.excess_weight);
    if (value > best_value) {
      best_value = value;
      improving = selection;
    }
  }
  constexpr int SWEEPS = 8;
  for (int sweep = 0; sweep < SWEEPS; ++sweep) {
    bool improved = false;
    for (int j = 0; j < n; ++j) {
      const std::int32_t kept_option = improving[j];
      for (int k = 0; k < m; ++k) {
        if (tables.allowed[static_cast<std::size_t>(j) * m + k] == 0) {
          continue;
        }
        improving[j] = k;
        const float value =
            objective(improving.data(), problem.production, problem.npv, n, problem.target,
                      problem.shortfall_weight, problem.excess_weight);
        if (value > best_value) {
          best_value = value;
          improved = true;
          break;
        }
        improving[j] = kept_option;
      }
    }
    if (!improved) {
      break;
    }
  }
  *plan = improving;
  return best_value;
}
