#pragma once

#include "exact/exact_problem.h"
#include "exact/exact_request.h"
#include "exact/exact_values.h"
#include "exact/plan_count.h"

// The count of the plans above a given one in the exact arithmetic, bracketed by two counts in
// lavra's float arithmetic, which merge far more partial sums and so finish where the exact
// count does not.
//
// The float room r (exact/float_room.h) bounds |fo - exact value| for every allowed plan, both
// ways: its margin (exact/bounds/rounding_margin.h) is made of |V - V*|, |P - P*| and the two
// roundings of the penalty and the one of the last subtraction, each at most u times a magnitude
// whichever way it rounds (the penalty's rounding up, by (1 + u)^2 - 1 + u < 3u (1 + 2^-8), is
// within the factor the margin gives it). With v the given plan's exact value:
//   fo > v + r  implies  exact >= fo - r > v,   and   exact > v  implies  fo >= exact - r > v - r,
// so #{fo > t_low} <= #{exact > v} <= #{fo > t_high} for any t_low >= v + r and t_high <= v - r.

// The largest float at or below `threshold`, so that a float fo is above one exactly when it is
// above the other, no float lying between them: +inf at +inf, -inf below the least float, NaN
// for NaN.
float float_at_or_below(double threshold);

// The two thresholds in double, each beyond v + r and v - r by a slack that holds the double
// rounding of v from the exact integers and of the two sums: t_low >= v + r and t_high <= v - r
// for certain. `room` is float_room of the problem (finite).
struct FloatThresholds {
  double low;   // the float count above it is at most the exact count
  double high;  // the float count above it is at least the exact count
};
FloatThresholds float_thresholds(const ExactProblem& problem, const ExactTables& tables,
                                 const ExactValue& given, double room);

// One float count above a threshold in double, under the request's stop: `counted` the plans
// met above it (a lower bound when not `proven`), and `at_most`, when has_at_most, a proven upper
// bound (the count itself where proven).
struct FloatCount {
  PlanCount counted;
  bool proven = false;
  bool has_at_most = false;
  PlanCount at_most;
};
FloatCount float_count_above(const ExactProblem& problem, double threshold, int threads,
                             const ExactRequest* request);

// What is proven of the exact count from a lower bound on it (the exact count's own, stopped)
// and the two float counts: the larger of the lower bounds, and the high count's upper bound when
// it has one. The high count holds the given plan itself (its fo is at least v - r), so the two
// ends never meet for an allowed plan: the range stays a range.
struct BetterRange {
  PlanCount least;
  bool has_most = false;
  PlanCount most;
};
BetterRange better_range(const PlanCount& exact_least, const FloatCount& low,
                         const FloatCount& high);
