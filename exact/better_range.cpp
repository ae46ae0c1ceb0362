#include "exact/better_range.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>

#include "exact/bounds/arithmetic_bound.h"
#include "exact/exact_search.h"

namespace {

// How far the doubles below may lie from the real numbers they stand for, relative to the size
// of any value of the problem: the exact value rounded to the nearest double from at most four
// 64-bit words of each of its two parts (each step at most 2^-52 relative where long double is
// double), its difference, and the two sums with the room; 2^-40 holds all of them many times.
constexpr double DOUBLE_SLACK = 0x1p-40;

// Every plan's NPV, penalty and value are at most this in magnitude: the largest |NPV| of each
// mine summed, and the larger weight times the largest |production| of each mine summed and the
// |target|, in double and rounded up by a part in 2^40 for the sums' own rounding.
double value_size(const ExactProblem& problem) {
  double npv = 0.0;
  double production = 0.0;
  for (int j = 0; j < problem.n; ++j) {
    double npv_largest = 0.0;
    double production_largest = 0.0;
    for (int k = 0; k < problem.m; ++k) {
      npv_largest = std::fmax(npv_largest, std::fabs(static_cast<double>(problem.npv[j][k])));
      production_largest =
          std::fmax(production_largest, std::fabs(static_cast<double>(problem.production[j][k])));
    }
    npv += npv_largest;
    production += production_largest;
  }
  const double weight = std::fmax(std::fabs(static_cast<double>(problem.shortfall_weight)),
                                  std::fabs(static_cast<double>(problem.excess_weight)));
  const double size = npv + weight * (production + std::fabs(static_cast<double>(problem.target)));
  return size * (1.0 + DOUBLE_SLACK);
}

}  // namespace

float float_at_or_below(double threshold) {
  if (std::isnan(threshold)) {
    return NAN;
  }
  if (threshold == INFINITY) {
    return INFINITY;
  }
  if (threshold >= static_cast<double>(FLT_MAX)) {
    return FLT_MAX;
  }
  if (threshold < -static_cast<double>(FLT_MAX)) {
    return -INFINITY;
  }
  // In range, the conversion is to a neighbour of the threshold; the lower one is wanted.
  const float nearest = static_cast<float>(threshold);
  return static_cast<double>(nearest) > threshold
             ? std::nextafter(nearest, -std::numeric_limits<float>::infinity())
             : nearest;
}

FloatThresholds float_thresholds(const ExactProblem& problem, const ExactTables& tables,
                                 const ExactValue& given, double room) {
  const double value = arithmetic_value(tables, given);
  const double slack = DOUBLE_SLACK * (value_size(problem) + room);
  return {std::nextafter(value + room + slack, INFINITY),
          std::nextafter(value - room - slack, -INFINITY)};
}

FloatCount float_count_above(const ExactProblem& problem, double threshold, int threads,
                             const ExactRequest* request) {
  FloatCount count;
  ExactSummary summary;
  count.counted = count_better_plans(problem, ExactBounds{}, threads, float_at_or_below(threshold),
                                     request, &summary);
  count.proven = summary.completed;
  count.has_at_most = count.proven || summary.has_better_bound;
  count.at_most = count.proven ? count.counted : summary.better_at_most;
  return count;
}

BetterRange better_range(const PlanCount& exact_least, const FloatCount& low,
                         const FloatCount& high) {
  BetterRange range;
  range.least = exact_least < low.counted ? low.counted : exact_least;
  range.has_most = high.has_at_most;
  if (range.has_most) {
    range.most = high.at_most;
  }
  return range;
}
