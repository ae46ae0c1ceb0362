#include "search/least_bound_lambda.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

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
  // The allowed options' sums as doubles, mine by mine in order, read by every one of the many
  // steps: each value is formed as lagrangian_value forms it, the same roundings in the same
  // order, so the lambda found is the same to the bit.
  std::vector<double> option_npv;
  std::vector<double> option_production;
  std::vector<std::size_t> mine_end(static_cast<std::size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      const std::size_t cell = static_cast<std::size_t>(i) * m + j;
      if (allowed == nullptr || allowed[cell] != 0) {
        option_npv.push_back(static_cast<double>(npv[i][j]));
        option_production.push_back(static_cast<double>(production[i][j]));
      }
    }
    mine_end[static_cast<std::size_t>(i)] = option_npv.size();
  }
  double a = -excess_weight;
  double b = shortfall_weight;
  for (int step = 0; step < THIRDING_STEPS && b - a > 0.0; ++step) {
    const double left = a + (b - a) / 3.0;
    const double right = b - (b - a) / 3.0;
    double total_left = 0.0;
    double total_right = 0.0;
    std::size_t cell = 0;
    for (const std::size_t end : mine_end) {
      double best_left = -HUGE_VAL;
      double best_right = -HUGE_VAL;
      for (; cell < end; ++cell) {
        best_left = std::max(best_left, option_npv[cell] + left * option_production[cell]);
        best_right = std::max(best_right, option_npv[cell] + right * option_production[cell]);
      }
      total_left += best_left;
      total_right += best_right;
    }
    const double at_left = total_left - left * target;
    const double at_right = total_right - right * target;
    if (at_left <= at_right) {
      b = right;
    } else {
      a = left;
    }
  }
  return (a + b) / 2.0;
}
