#include "exact/starting_plan.h"

#include <algorithm>
#include <cmath>

#include "search/objective.h"

namespace {

bool allowed(const SearchTables& tables, int m, int mine, int option) {
  return tables.allowed[static_cast<std::size_t>(mine) * m + option] != 0;
}

// The objective in double of a plan's double totals, which screens a change before `objective`
// values it.
double screened_value(const ExactProblem& problem, double npv, double production) {
  const double target = problem.target;
  return npv - (production < target ? (target - production) * problem.shortfall_weight
                                    : (production - target) * problem.excess_weight);
}

// Single-mine changes while they improve the objective, each screened on double totals.
void improve_single_mines(const ExactProblem& problem, const SearchTables& tables,
                          std::vector<std::int32_t>* improving, float* best_value) {
  const int n = problem.n;
  const int m = problem.m;
  std::vector<std::int32_t>& changed = *improving;
  double npv = 0.0;
  double production = 0.0;
  for (int j = 0; j < n; ++j) {
    npv += problem.npv[j][changed[j]];
    production += problem.production[j][changed[j]];
  }
  constexpr int SWEEPS = 8;
  for (int sweep = 0; sweep < SWEEPS; ++sweep) {
    bool improved = false;
    for (int j = 0; j < n; ++j) {
      const std::int32_t kept_option = changed[j];
      const double npv_rest = npv - problem.npv[j][kept_option];
      const double production_rest = production - problem.production[j][kept_option];
      const double now = screened_value(problem, npv, production);
      for (int k = 0; k < m; ++k) {
        if (!allowed(tables, m, j, k) ||
            screened_value(problem, npv_rest + problem.npv[j][k],
                           production_rest + problem.production[j][k]) <= now) {
          continue;
        }
        changed[j] = k;
        const float value =
            objective(changed.data(), problem.production, problem.npv, n, problem.target,
                      problem.shortfall_weight, problem.excess_weight);
        if (value > *best_value) {
          *best_value = value;
          npv = npv_rest + problem.npv[j][k];
          production = production_rest + problem.production[j][k];
          improved = true;
          break;
        }
        changed[j] = kept_option;
      }
    }
    if (!improved) {
      break;
    }
  }
}

// A pass over every pair of mines and every pair of their options is worth its cost on tables
// of many mines and few options, where it finds plans that single changes miss; with many
// options each mine's options are tried only within a window around its current one, which
// keeps a pass to about this many screened changes.
constexpr double PAIR_CHANGES = 8e6;

// One pass of changes to two mines at once. A change is screened on double totals and taken
// only if `objective` itself rises, so the plan's value stays the objective of a real plan.
bool improve_mine_pairs(const ExactProblem& problem, const SearchTables& tables,
                        std::vector<std::int32_t>* improving, float* best_value) {
  const int n = problem.n;
  const int m = problem.m;
  const double pairs = 0.5 * n * (n - 1.0);
  const int reach =
      pairs * m * m <= PAIR_CHANGES
          ? m
          : std::max(1, static_cast<int>((std::sqrt(PAIR_CHANGES / pairs) - 1.0) / 2.0));
  std::vector<std::int32_t>& plan = *improving;
  bool improved = false;
  double npv = 0.0;
  double production = 0.0;
  for (int j = 0; j < n; ++j) {
    npv += problem.npv[j][plan[j]];
    production += problem.production[j][plan[j]];
  }
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const std::int32_t option_i = plan[i];
      const std::int32_t option_j = plan[j];
      const double npv_rest = npv - problem.npv[i][option_i] - problem.npv[j][option_j];
      const double production_rest =
          production - problem.production[i][option_i] - problem.production[j][option_j];
      double now = screened_value(problem, npv, production);
      for (int a = std::max(0, option_i - reach); a < std::min(m, option_i + reach + 1); ++a) {
        if (!allowed(tables, m, i, a)) {
          continue;
        }
        const double npv_a = npv_rest + problem.npv[i][a];
        const double production_a = production_rest + problem.production[i][a];
        for (int b = std::max(0, option_j - reach); b < std::min(m, option_j + reach + 1); ++b) {
          if (!allowed(tables, m, j, b) ||
              screened_value(problem, npv_a + problem.npv[j][b],
                             production_a + problem.production[j][b]) <= now) {
            continue;
          }
          const std::int32_t was_i = plan[i];
          const std::int32_t was_j = plan[j];
          plan[i] = a;
          plan[j] = b;
          const float value =
              objective(plan.data(), problem.production, problem.npv, n, problem.target,
                        problem.shortfall_weight, problem.excess_weight);
          if (value > *best_value) {
            *best_value = value;
            improved = true;
            npv = npv_a + problem.npv[j][b];
            production = production_a + problem.production[j][b];
            now = screened_value(problem, npv, production);
          } else {
            plan[i] = was_i;
            plan[j] = was_j;
          }
        }
      }
    }
  }
  return improved;
}

}  // namespace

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
  constexpr int ROUNDS = 8;
  for (int round = 0; round < ROUNDS; ++round) {
    improve_single_mines(problem, tables, &improving, &best_value);
    if (!improve_mine_pairs(problem, tables, &improving, &best_value)) {
      break;
    }
  }
  *plan = improving;
  return best_value;
}
