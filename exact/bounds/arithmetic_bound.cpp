#include "exact/bounds/arithmetic_bound.h"

#include <algorithm>
#include <cmath>
#include <vector>

ArithmeticBounds build_arithmetic_bounds(const ExactProblem& problem, const ExactTables& tables,
                                         const unsigned char* allowed, int lambdas) {
  ArithmeticBounds bounds;
  // Every bound rests on a penalty that is 0 at the target and grows away from it.
  if (!(problem.shortfall_weight >= 0.0f && problem.excess_weight >= 0.0f)) {
    return bounds;
  }
  const int n = problem.n;
  const int m = problem.m;
  bounds.bounded = true;
  bounds.problem = &problem;
  bounds.mines = n;
  bounds.npv_unit = std::ldexp(1.0, tables.npv_digit);
  bounds.production_unit = std::ldexp(1.0, tables.production_digit);
  bounds.target = problem.target;
  const double weight = std::max(problem.shortfall_weight, problem.excess_weight);
  double npv_size = 0.0;
  double production_size = std::fabs(problem.target);
  for (int j = 0; j < n; ++j) {
    double npv_largest = 0.0;
    double production_largest = 0.0;
    for (int k = 0; k < m; ++k) {
      if (allowed[static_cast<std::size_t>(j) * m + k] != 0) {
        npv_largest = std::max(npv_largest, std::fabs(static_cast<double>(problem.npv[j][k])));
        production_largest =
            std::max(production_largest, std::fabs(static_cast<double>(problem.production[j][k])));
      }
    }
    npv_size += npv_largest;
    production_size += production_largest;
  }
  // The sizes are sums of at most 1001 doubles: a thousandth more covers their own rounding.
  const double size = (npv_size + weight * production_size) * 1.001;
  bounds.margin.resize(static_cast<std::size_t>(n) + 1);
  for (int d = 0; d <= n; ++d) {
    bounds.margin[static_cast<std::size_t>(d)] = 0x1p-50 * (n - d + 4) * size + 0x1p-1000;
  }
  // A tie is told from a better plan by a whole step of the values only where the largest
  // margin, counted twice over (the bound's and the incumbent's), stays well inside it.
  const double step =
      std::ldexp(1.0, std::min(tables.npv_digit, tables.production_digit + tables.weight_digit));
  bounds.value_step = 4.0 * bounds.margin[0] < step ? step : 0.0;

  // The lambdas where the root's bound is least are those the whole search leans on.
  bounds.focus =
      least_bound_lambda(problem.production, problem.npv, allowed, n, m, problem.shortfall_weight,
                         problem.excess_weight, problem.target);
  bounds.table = build_lagrangian_table(problem.production, problem.npv, allowed, n, m,
                                        problem.shortfall_weight, problem.excess_weight,
                                        bounds.focus, lambdas);
  return bounds;
}

int exclude_options_below(const ExactProblem& problem, const ArithmeticBounds& bounds,
                          double floor_double, unsigned char* allowed) {
  if (!bounds.bounded) {
    return 0;
  }
  const double lambda = bounds.focus;
  std::vector<double> best(static_cast<std::size_t>(problem.n), -INFINITY);
  double root = -lambda * bounds.target;
  for (int j = 0; j < problem.n; ++j) {
    const unsigned char* row = allowed + static_cast<std::size_t>(j) * problem.m;
    for (int k = 0; k < problem.m; ++k) {
      if (row[k] != 0) {
        best[static_cast<std::size_t>(j)] =
            std::max(best[static_cast<std::size_t>(j)],
                     static_cast<double>(problem.npv[j][k]) + lambda * problem.production[j][k]);
      }
    }
    root += best[static_cast<std::size_t>(j)];
  }
  // The root's bound at that lambda is formed as the table's are, so the margin covers it.
  const double room = root + 2.0 * bounds.margin[0] - floor_double;
  int excluded = 0;
  for (int j = 0; j < problem.n; ++j) {
    unsigned char* row = allowed + static_cast<std::size_t>(j) * problem.m;
    for (int k = 0; k < problem.m; ++k) {
      const double short_of_best =
          best[static_cast<std::size_t>(j)] -
          (static_cast<double>(problem.npv[j][k]) + lambda * problem.production[j][k]);
      if (row[k] != 0 && short_of_best > room) {
        row[k] = 0;
        ++excluded;
      }
    }
  }
  return excluded;
}

double arithmetic_value(const ExactTables& tables, const ExactValue& value) {
  return static_cast<double>(exact_value_approximation(tables, value));
}
