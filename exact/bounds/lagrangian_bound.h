#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "search/least_bound_lambda.h"

// The Lagrangian bound. With non-negative weights s (shortfall) and e (excess) the penalty is
// pen(P) = max(s (target - P), e (P - target)) >= -lambda (P - target) for every lambda in
// [-e, s], so in unrounded arithmetic
//   V - pen(P) <= V + lambda (P - target),
// and the right side splits mine by mine: for a partial plan with sums (npv, production)
// and mines d ... n-1 still to choose, every completion is worth at most
//   npv + lambda (production - target) + F_d(lambda),  F_d(lambda) = sum over j >= d of
//                                                      max over k of (npv[j][k] + lambda
//                                                      prod[j][k]).
// F_d is convex and piecewise linear in lambda with its kinks where some mine's best option
// changes; the table holds those lambdas and F_d at each, so the least bound over lambda is found
// by a binary search on the slope. Any lambda of the table gives a sound bound, so a kink that
// the double arithmetic places slightly wrong only loosens the bound. F_d is a plain maximum at
// each lambda, not read off a hull, so it is never below the true maximum by more than its
// double rounding, which the rounding margin absorbs along with the float rounding of the
// objective.
struct LagrangianTable {
  int count = 0;               // lambdas, increasing, from -e to s
  std::vector<double> lambda;  // count
  std::vector<double> value;   // (n + 1) x count: F_d(lambda_q) at d * count + q; F_n = 0
  std::vector<double> slope;   // n x (count - 1): (F_d(lambda_q+1) - F_d(lambda_q)) / step
};

// Far more lambdas than any table of real mines has kinks; beyond this the kinks are thinned,
// which keeps every bound sound and the table small.
inline constexpr int LAGRANGIAN_LAMBDA_LIMIT = 512;

// Over the options `allowed` (n x m, 1 where allowed, each mine with one at least). Needs
// shortfall_weight and excess_weight >= 0. Where the mines have more kinks than the table holds,
// it keeps them evenly thinned, or, given a `focus` (not NaN), every kink nearest to it and the
// rest thinned: the search's bounds take their lambdas near the root's best one, and there a
// thinned table leaves them loose by the kinks it skipped.
LagrangianTable build_lagrangian_table(const float* const* production, const float* const* npv,
                                       const unsigned char* allowed, int n, int m,
                                       float shortfall_weight, float excess_weight,
                                       double focus = NAN, int limit = LAGRANGIAN_LAMBDA_LIMIT);

// A bound and the lambda that gives it, the table's lambda number `index`.
struct LagrangianValue {
  double bound;
  double lambda;
  int index;
};

// The bound at the table's lambda number `index` alone, which holds as well as the least.
inline double lagrangian_bound_at(const LagrangianTable& table, int index, int depth, double npv,
                                  double production, double target) {
  const double excess = production - target;
  return npv + table.lambda[index] * excess +
         table.value[static_cast<std::size_t>(depth) * table.count + index];
}

// The least bound over the table's lambdas for a partial plan with sums npv and production at
// depth d (mines d ... n-1 still to choose), before the rounding margin: the float sums of the
// float search, or the exact sums of the exact arithmetic to the nearest double.
inline LagrangianValue lagrangian_bound(const LagrangianTable& table, int depth, double npv,
                                        double production, double target) {
  const double excess = production - target;
  // The bound as a function of lambda has slope excess + F_d'(lambda): its least value is at the
  // first lambda where the slope of F_d reaches -excess.
  const double* slope = table.slope.data() + static_cast<std::size_t>(depth) * (table.count - 1);
  int low = 0;
  int high = table.count - 1;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (slope[middle] >= -excess) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return {npv + table.lambda[low] * excess +
              table.value[static_cast<std::size_t>(depth) * table.count + low],
          table.lambda[low], low};
}

// The same least bound found by walking from the table's lambda number `start` (a parent's, say,
// near which a child's lies): a few steps where the binary search takes a dozen. Where rounding
// left the slopes out of order it may stop at another lambda, whose bound holds as well.
inline LagrangianValue lagrangian_bound_near(const LagrangianTable& table, int depth, double npv,
                                             double production, double target, int start) {
  const double excess = production - target;
  const double* slope = table.slope.data() + static_cast<std::size_t>(depth) * (table.count - 1);
  int at = std::min(std::max(start, 0), table.count - 1);
  while (at > 0 && slope[at - 1] >= -excess) {
    --at;
  }
  while (at < table.count - 1 && slope[at] < -excess) {
    ++at;
  }
  return {npv + table.lambda[at] * excess +
              table.value[static_cast<std::size_t>(depth) * table.count + at],
          table.lambda[at], at};
}
