#pragma once

// The problem as the exact search values it: the two tables (n rows, m columns) and the objective's
// target and weights.
struct ExactProblem {
  const float* const* production;
  const float* const* npv;
  int n;
  int m;
  float target;
  int shortfall_weight;
  int excess_weight;
};
