#pragma once

#include <cstdint>

#include "tradeoff/frontier.h"

// The reach a build needs for the best point at each of `count` targets (in increasing order)
// under the weights: the targets in at most TARGET_GROUPS groups of neighbours, each group's
// floor the lowest, over its targets, of the best fo that some plans found here reach there, and
// the window of the productions a plan of fo at or above some group's floor can have.
//
// The plans are the Lagrangian plan of each group's middle target (the options of the largest
// npv + y production, y the multiplier whose bound at that target is the least) improved one
// mine at a time; their fo is the float fo of `objective`, so each floor is met. The window
// comes from the same bounds as completion_bound.h, at the start, for every production: above a
// group's last target the penalty is at least excess (P - last), below its first target at least
// shortfall (first - P), and the bound falls below the floor past a point either side.
//
// Every mine needs an allowed option; count >= 1.
inline constexpr int TARGET_GROUPS = 24;
FrontierReach target_reach(const float* const* production, const float* const* npv, int n, int m,
                           const unsigned char* allowed, const float* targets, int count,
                           float shortfall_weight, float excess_weight);

// target_reach with each group's floor raised, where it can be, to the lowest over the group's
// targets of the fo of the best point of a first build, whose floors lie three quarters of the
// way from target_reach's up to each group's bound at the start. That build may leave out plans
// that the targets' optima need, yet each of its points is a plan: the fo its best point has at
// a target is reached, and so a floor. The window follows the new floors. A first build that
// stops or is too large leaves target_reach's floors.
FrontierReach sharpened_reach(const float* const* production, const float* const* npv, int n, int m,
                              const unsigned char* allowed, const float* targets, int count,
                              float shortfall_weight, float excess_weight,
                              const FrontierStop& stop);

// The reach of the points whose production lies from low to high and of the best point at each
// target: the window of target_reach widened to [low, high], with no floors, so that every point
// of the window is the whole curve's.
FrontierReach window_reach(const float* const* production, const float* const* npv, int n, int m,
                           const unsigned char* allowed, const float* targets, int count,
                           float shortfall_weight, float excess_weight, float low, float high);
