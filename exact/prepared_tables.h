#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "exact/bounds/lagrangian_bound.h"
#include "exact/bounds/last_mines_bound.h"
#include "exact/bounds/rounding_margin.h"
#include "exact/bounds/unrounded_completions.h"
#include "exact/exact_bounds.h"
#include "exact/exact_problem.h"
#include "exact/plan_count.h"

// Everything the search reads besides the instance, built once per call.
struct PreparedTables {
  bool box = false;
  bool lagrangian = false;
  int last_mines = 0;  // completions are tabled for the last 1 ... last_mines mines
  std::vector<float> npv_low, npv_high, production_low, production_high;  // per mine
  // Sums over mines d ... n-1 of the largest magnitude of an entry, for the rounding margin.
  std::vector<double> npv_magnitude, production_magnitude;
  // Sums over mines j = d ... n-1 of (n - j) times that magnitude: the size of the partial sums
  // that the remaining additions round.
  std::vector<double> npv_chain, production_chain;
  double weight = 0.0;  // the larger penalty weight
  LagrangianTable lagrangian_table;
  std::vector<CompletionTable> completions;  // index r: the last r mines
  // When no sum of the tree is rounded: the last `last_mines` mines' completions by totals.
  std::vector<CompletionGroup> groups;
  // The options each mine may take (n x m, 1 where allowed), never empty for a mine.
  std::vector<unsigned char> allowed;
  // For r = 0 ... n: how many allowed completions the last r mines have.
  std::vector<PlanCount> count;
  std::vector<std::int32_t> first_option;  // per mine: its lowest allowed option
  // Subtrees of at most this many mines share what they hold among partial plans of equal sums
  // (exact/equal_sums.h); 0: none.
  int memo_remaining = 0;
};

// The tables of the bounds `bounds` switches on, over the options the problem allows.
PreparedTables build_prepared_tables(const ExactProblem& problem, ExactBounds bounds);

// How far the float objective of any completion of the partial plan of mines
// 0 ... depth-1, with float sums npv and production, can lie above a bound formed in unrounded
// arithmetic whose production term has the weight production_weight (see rounding_margin.h).
inline double completion_margin(const ExactProblem& problem, const PreparedTables& tables,
                                int depth, float npv, float production, double production_weight) {
  const auto d = static_cast<std::size_t>(depth);
  return rounding_margin(
      problem.n - depth, {std::fabs(npv), tables.npv_magnitude[d], tables.npv_chain[d]},
      {std::fabs(production), tables.production_magnitude[d], tables.production_chain[d]},
      std::fabs(problem.target), production_weight, tables.weight);
}

// The same for a bound on the unrounded objective itself, whose penalty has the larger weight.
inline double completion_margin(const ExactProblem& problem, const PreparedTables& tables,
                                int depth, float npv, float production) {
  return completion_margin(problem, tables, depth, npv, production, tables.weight);
}

// The Lagrangian bound of every allowed completion of that partial plan, proven for the
// float objective: its margin weighs the production's rounding by the bound's own lambda.
inline double proven_lagrangian_bound(const ExactProblem& problem, const PreparedTables& tables,
                                      int depth, float npv, float production) {
  const LagrangianValue value =
      lagrangian_bound(tables.lagrangian_table, depth, npv, production, problem.target);
  return value.bound +
         completion_margin(problem, tables, depth, npv, production, std::fabs(value.lambda));
}

// A node's Lagrangian bound at its own lambda screens its children without a search of the table
// each: a child it drops would drop itself at its least bound. Index -1: the table is off.
struct ChildScreen {
  int index;
  double weight;  // |lambda|, the weight of the production's rounding in the margin
};

inline ChildScreen child_screen(const ExactProblem& problem, const PreparedTables& tables,
                                int depth, float npv, float production) {
  if (!tables.lagrangian) {
    return {-1, 0.0};
  }
  const LagrangianValue own =
      lagrangian_bound(tables.lagrangian_table, depth, npv, production, problem.target);
  return {own.index, std::fabs(own.lambda)};
}

// Whether every completion of the child with float sums child_npv and child_production (at
// depth + 1) falls below `value` by the screen's lambda, its rounding margin included.
inline bool screened_below(const ExactProblem& problem, const PreparedTables& tables,
                           ChildScreen screen, int depth, float child_npv, float child_production,
                           double value) {
  return screen.index >= 0 && lagrangian_bound_at(tables.lagrangian_table, screen.index, depth + 1,
                                                  child_npv, child_production, problem.target) +
                                      completion_margin(problem, tables, depth + 1, child_npv,
                                                        child_production, screen.weight) <
                                  value;
}
