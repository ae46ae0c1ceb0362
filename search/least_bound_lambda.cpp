#include "search/least_bound_lambda.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Enough thirds of the interval for 2^-40 of it.
constexpr int THIRDING_STEPS = 72;

}  // namespace

double lagrangian_value(const float* const* production, const float* const* npv, int m,
                        const unsigned char* allowed, double lambda, int first, int n) {
  double total = 0.0;
  for (int i = first; i < n; ++i) {
    double best = -HUGE_VAL;
    for (int j = 0; j < m; ++j) {
      if (allowed == nullptr || allowed[static_cast<std::size_t>(i) * m + j] != 0) {
        best = std::max(
            best, static_cast<double>(npv[i][j]) + lambda * static_cast<double>(production[i][j]));
      }
    }
    total += best;
  }
  return total;
}

double least_bound_lambda(const float* const* production, const float* const* npv,
                          const unsigned char* allowed, int n, int m, double shortfall_weight,
                          double excess_weight, double target) {
  double a = -excess_weight;
  double b = shortfall_weight;
  for (int step = 0; step < THIRDING_STEPS && b - a > 0.0; ++step) {
    const double left = a + (b - a) / 3.0;
    const double right = b - (b - a) / 3.0;
    const double at_left =
        lagrangian_value(production, npv, m, allowed, left, 0, n) - left * target;
    const double at_right =
        lagrangian_value(production, npv, m, allowed, right, 0, n) - right * target;
    if (at_left <= at_right) {
      b = right;
    } else {
      a = left;
    }
  }
  return (a + b) / 2.0;
}
