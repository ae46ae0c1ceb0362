#pragma once

#include "reports/csv_style.h"
#include "tradeoff/frontier.h"

// The part of the curve a run built: all of it; where the whole curve is too large, the points
// of production from `low` to `high`; where even those are, only the points that are the
// optimum at some target from `low` to `high` (optima_only). Where not even those fit, none
// (exact_targets): the targets are answered in the exact arithmetic instead.
struct CurvePart {
  bool partial;
  bool optima_only;
  float low;
  float high;
  bool exact_targets;
};

// The curve on the console: how many points and their production range; the points that are
// the optimum for some target from target - 10 to target + 10 in steps of 1, with the targets
// they win; the points nearest the target on either side; the seconds taken. Each point with its
// production, NPV, fo at the target and plan. A partial curve is said to be so, with the range
// of productions it holds; of a curve of optima only, the points nearest the target are not
// known and not shown.
void print_frontier_summary(const Frontier& frontier, float target, float shortfall_weight,
                            float excess_weight, double seconds, const CurvePart& part);

// Every point, one a line, by increasing production: production, NPV, penalty and fo at the
// target, then the plan's options.
void print_frontier_csv(const Frontier& frontier, float target, float shortfall_weight,
                        float excess_weight, CsvStyle style);

// The optimum at each target (target_points[t] the curve's point for targets[t]): its fo, totals,
// penalty and plan, and the mines whose option changed from the line before. When the stop left
// only target_count of the `asked` targets done, a line says how many and which were not.
void print_sensitivity_report(const Frontier& frontier, const float* targets,
                              const int* target_points, int target_count, int asked,
                              float shortfall_weight, float excess_weight, double seconds);
void print_sensitivity_csv(const Frontier& frontier, const float* targets, const int* target_points,
                           int target_count, float shortfall_weight, float excess_weight,
                           CsvStyle style);
