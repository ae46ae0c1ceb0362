/*
 * Bounds the magnitude any plan's NPV and production sums can reach from each mine's largest
 * allowed entry, then hands both bounds to rounding_margin with the larger weight standing for
 * both sides.
 */
#include "exact/float_room.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "exact/bounds/rounding_margin.h"

double float_room(const ExactProblem& problem) {
  // Written as a negation so that a NaN weight also gives infinity.
  if (!(problem.shortfall_weight >= 0.0f && problem.excess_weight >= 0.0f)) {
    return INFINITY;
  }
  ChainSize npv{0.0, 0.0, 0.0};
  ChainSize production{0.0, 0.0, 0.0};
  for (int j = 0; j < problem.n; ++j) {
    double npv_largest = 0.0;
    double production_largest = 0.0;
    for (int k = 0; k < problem.m; ++k) {
      if (problem.allowed == nullptr ||
          problem.allowed[static_cast<std::size_t>(j) * problem.m + k] != 0) {
        npv_largest = std::max(npv_largest, std::fabs(static_cast<double>(problem.npv[j][k])));
        production_largest =
            std::max(production_largest, std::fabs(static_cast<double>(problem.production[j][k])));
      }
    }
    npv.remaining += npv_largest;
    production.remaining += production_largest;
    // Mine j's entry is part of n - j partial sums, so with three mines the largest entries count
    // 3, 2 and 1 times.
    npv.chain += (problem.n - j) * npv_largest;
    production.chain += (problem.n - j) * production_largest;
  }
  const double weight = std::max(problem.shortfall_weight, problem.excess_weight);
  return rounding_margin(problem.n, npv, production, std::fabs(problem.target), weight, weight);
}
