#pragma once

#include <cstdint>

#include "exact/exact_problem.h"

// A plan's objective in double, summed from mine 0 on: exact on tables whose entries, target and
// weights have few enough binary digits that no sum or product rounds (each test says why its
// tables do), and so a reference for the exact arithmetic.
inline double objective_in_double(const ExactProblem& problem, const std::int32_t* plan) {
  double npv = 0.0;
  double production = 0.0;
  for (int i = 0; i < problem.n; ++i) {
    npv += problem.npv[i][plan[i]];
    production += problem.production[i][plan[i]];
  }
  return value_in_double(problem, npv, production);
}
