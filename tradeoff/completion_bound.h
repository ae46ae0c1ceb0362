#pragma once

#include <cstdint>
#include <vector>

#include "search/least_bound_lambda.h"
#include "tradeoff/frontier.h"

// Upper bounds on the fo a partial plan's completions can reach at a group of targets. For a
// multiplier y from -excess to +shortfall the penalty at target t is at least y (t - P), so a
// plan of NPV V and production P has fo at most V + y (P - t); over the completions of a partial
// plan of NPV v and production p that is at most
//   v + y p - y t + (sum over the later mines of the largest npv + y production of an option),
// in exact arithmetic. The float sums, the penalty and the fo each round; the bound adds the
// most those roundings can give, for the completions whose total production lies in the reach's
// window (the others are left out anyway). So a float fo above the bound cannot be reached.

// The plan taking each mine's option of the largest npv + y production (the first on ties).
void lagrangian_plan(const float* const* production, const float* const* npv, int n, int m,
                     const unsigned char* allowed, double y, std::int32_t* plan);

// The bounds for each mine and each multiplier of each group: a partial plan of mines 0 ... i
// with float NPV v and production p has completions of fo at most
//   v + npv_factor[i] |v| + slope[g * k + q] p + constant[(i * groups + g) * k + q]
// at every target of group g, for each of its k multipliers q.
//
// For the mine being built, the range of its partial productions is cut in COMPLETION_CELLS cells,
// each with an upper bound, over its productions, of the largest over the groups of the bound
// less the group's floor: a plan whose base (v + npv_factor |v|) lies below minus its cell's
// bound is left out without going through the groups.
struct CompletionBounds {
  int groups;
  int per_group;
  std::vector<double> slope;
  std::vector<double> constant;
  std::vector<double> npv_factor;
  int cell_mine = -1;  // the mine the cells are for; -1, none
  double cell_low = 0.0;
  double cell_width = 0.0;
  std::vector<double> cell_upper;
};
inline constexpr int COMPLETION_CELLS = 4096;

// Needs every mine to have an allowed option and a reach whose window is finite.
CompletionBounds completion_bounds(const float* const* production, const float* const* npv, int n,
                                   int m, const unsigned char* allowed, const FrontierReach& reach);

// The cells of `mine`, whose partial productions lie from lowest to highest (no cells where
// these are not finite).
void prepare_cells(CompletionBounds* bounds, const FrontierReach& reach, int mine, float lowest,
                   float highest);

// Whether a completion of the partial plan of mines 0 ... mine may reach the floor of some group.
bool completion_may_reach_floor(const CompletionBounds& bounds, const FrontierReach& reach,
                                int mine, float npv, float production);
