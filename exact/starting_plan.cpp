/*
 * Builds an allowed plan in stages, keeping the best one met: the lowest allowed options, one plan
 * for each lambda, changes to single mines, and the dive when the Lagrangian table has entries.
 * Scores and totals in double only pick what to try; in the stages here the float objective
 * decides whether a plan replaces the best. The plan and its value are handed on as a pair and
 * must be changed together.
 */
#include "exact/starting_plan.h"

#include <algorithm>
#include <cmath>

#include "exact/bound_dive.h"
#include "search/objective.h"

namespace {

bool allowed(const PreparedTables& tables, int m, int mine, int option) {
  return tables.allowed[static_cast<std::size_t>(mine) * m + option] != 0;
}

// Single-mine changes while they improve the objective, each screened on double totals.
void improve_single_mines(const ExactProblem& problem, const PreparedTables& tables,
                          std::vector<std::int32_t>* improving, float* best_value) {
  const int n = problem.n;
  const int m = problem.m;
  std::vector<std::int32_t>& changed = *improving;
  // Totals of the current plan, kept in step with it so that a trial costs two additions and not a
  // sum over n mines.
  double npv = 0.0;
  double production = 0.0;
  for (int j = 0; j < n; ++j) {
    npv += problem.npv[j][changed[j]];
    production += problem.production[j][changed[j]];
  }
  // Caps the work; a sweep that changes nothing ends the loop sooner.
  constexpr int SWEEPS = 8;
  for (int sweep = 0; sweep < SWEEPS; ++sweep) {
    bool improved = false;
    for (int j = 0; j < n; ++j) {
      const std::int32_t kept_option = changed[j];
      const double npv_rest = npv - problem.npv[j][kept_option];
      const double production_rest = production - problem.production[j][kept_option];
      const double now = value_in_double(problem, npv, production);
      for (int k = 0; k < m; ++k) {
        if (!allowed(tables, m, j, k) ||
            value_in_double(problem, npv_rest + problem.npv[j][k],
                            production_rest + problem.production[j][k]) <= now) {
          continue;
        }
        changed[j] = k;
        // A gain in double can vanish once the sums are rounded in float, so the full objective
        // has to confirm it.
        const float value =
            objective(changed.data(), problem.production, problem.npv, n, problem.target,
                      problem.shortfall_weight, problem.excess_weight);
        if (value > *best_value) {
          *best_value = value;
          npv = npv_rest + problem.npv[j][k];
          production = production_rest + problem.production[j][k];
          improved = true;
          // The rest sums and `now` belong to the option just replaced, so the search moves on to
          // the next mine; a later sweep can come back to this one.
          break;
        }
        // Not confirmed, so the option is put back before the next trial.
        changed[j] = kept_option;
      }
    }
    if (!improved) {
      break;
    }
  }
}

}  // namespace

float starting_plan(const ExactProblem& problem, const PreparedTables& tables,
                    std::vector<std::int32_t>* plan) {
  const int n = problem.n;
  const int m = problem.m;
  // Every mine has at least one allowed option, so this plan is valid even if no lambda follows.
  std::vector<std::int32_t> candidate(tables.first_option);
  std::vector<std::int32_t> improving(candidate);
  float best_value = objective(improving.data(), problem.production, problem.npv, n, problem.target,
                               problem.shortfall_weight, problem.excess_weight);
  for (const double lambda : tables.lagrangian_table.lambda) {
    for (int j = 0; j < n; ++j) {
      double top = -INFINITY;
      for (int k = 0; k < m; ++k) {
        const double score =
            static_cast<double>(problem.npv[j][k]) + lambda * problem.production[j][k];
        // Strict, so ties keep the lowest option. With NPVs 10 and 6 and productions 2 and 5,
        // lambda 1 scores 12 and 11 and keeps the first, while lambda 2 scores 14 and 16 and takes
        // the second.
        if (tables.allowed[static_cast<std::size_t>(j) * m + k] != 0 && score > top) {
          top = score;
          candidate[j] = k;
        }
      }
    }
    const float value = objective(candidate.data(), problem.production, problem.npv, n,
                                  problem.target, problem.shortfall_weight, problem.excess_weight);
    if (value > best_value) {
      best_value = value;
      improving = candidate;
    }
  }
  improve_single_mines(problem, tables, &improving, &best_value);
  if (tables.lagrangian_table.count > 0) {
    dive_for_better_plan(problem, tables, &improving, &best_value);
  }
  *plan = improving;
  return best_value;
}
