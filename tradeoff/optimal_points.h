#pragma once

#include "tradeoff/frontier.h"

// Marks the points of the curve that are the optimum (best_frontier_point) at some target under
// the weights: optimal[k] = 1 for those, 0 for the others.
//
// A point that is best at some target t is best at its own production as well: moving the target
// from t to the point's production P lowers its penalty by the weight times |t - P|, and any
// other point's by at most that much. So the points marked are those best at their own
// production, the points on or above the tent of every other point (slope shortfall_weight
// down from each point towards higher productions, excess_weight towards lower ones). The tent
// is found in one pass each way; a point within float rounding of another's tent is settled by
// best_frontier_point itself, so that the marks agree with it to the bit.
void mark_optimal_points(const Frontier& frontier, float shortfall_weight, float excess_weight,
                         unsigned char* optimal);
