#pragma once

#include "search/objective.h"

// The box bound: every completion of a partial plan lies between the sums formed with each
// remaining mine's smallest entry and those formed with its largest. Float addition, subtraction
// and multiplication by a non-negative weight each round monotonically, so the chains below,
// formed in the order `objective` forms its sums, bound the float sums of every completion
// exactly, with no margin: if a <= a' then fl(s + a) <= fl(s + a').

// The float sums `objective` would reach from npv and production after mines first ... n - 1 if
// it added each mine's least or largest entry: four chains formed side by side, which take the
// time of one.
struct BoxSums {
  float npv_low;
  float npv_high;
  float production_low;
  float production_high;
};

inline BoxSums box_sums(float npv, float production, const float* npv_low, const float* npv_high,
                        const float* production_low, const float* production_high, int first,
                        int n) {
  BoxSums sums{npv, npv, production, production};
  for (int j = first; j < n; ++j) {
    sums.npv_low += npv_low[j];
    sums.npv_high += npv_high[j];
    sums.production_low += production_low[j];
    sums.production_high += production_high[j];
  }
  return sums;
}

// With non-negative weights the float penalty does not grow as the production nears the target
// from either side and is 0 at it, so its least value over [production_low, production_high]
// is at the point of that range nearest the target. The least possible penalty with the most
// possible NPV bounds every completion from above.
inline float box_upper(float npv_high, float production_low, float production_high, float target,
                       float shortfall_weight, float excess_weight) {
  const float nearest = production_high < target  ? production_high
                        : production_low > target ? production_low
                                                  : target;
  return value_less_penalty(npv_high, nearest, target, shortfall_weight, excess_weight);
}

// The largest float penalty over the range is at one of its ends; with the least NPV it bounds
// every completion from below.
inline float box_lower(float npv_low, float production_low, float production_high, float target,
                       float shortfall_weight, float excess_weight) {
  const float at_low =
      value_less_penalty(npv_low, production_low, target, shortfall_weight, excess_weight);
  const float at_high =
      value_less_penalty(npv_low, production_high, target, shortfall_weight, excess_weight);
  return at_low < at_high ? at_low : at_high;
}
