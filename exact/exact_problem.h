#pragma once

#include "search/objective.h"

// The problem as the exact search values it: the two tables (n rows, m columns), the objective's
// target and weights (non-negative; a weight of 0 makes that side of the target free), and which
// options each mine may take.
struct ExactProblem {
  const float* const* production;
  const float* const* npv;
  int n;
  int m;
  float target;
  float shortfall_weight;
  float excess_weight;
  // n x m entries, mine i option j at i * m + j, 1 where the plan may take it; nullptr: every
  // option of every mine. Each mine needs at least one option allowed.
  const unsigned char* allowed = nullptr;
};

// The objective of a plan whose totals are npv and production, formed in double: exact where
// those sums and their penalty are (the grouped last mines), and elsewhere a screen before
// `objective` values a plan.
inline double value_in_double(const ExactProblem& problem, double npv, double production) {
  return npv - penalty_in_double(production, problem.target, problem.shortfall_weight,
                                 problem.excess_weight);
}
