#include "tradeoff/optimal_points.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tradeoff/float_rounding.h"

void mark_optimal_points(const Frontier& frontier, float shortfall_weight, float excess_weight,
                         unsigned char* optimal) {
  const int count = frontier.count;
  if (count <= 0) {
    return;
  }
  const double shortfall = shortfall_weight;
  const double excess = excess_weight;
  double largest_npv = 0.0;
  double largest_production = 0.0;
  for (int k = 0; k < count; ++k) {
    largest_npv = std::max(largest_npv, std::fabs(static_cast<double>(frontier.npv[k])));
    largest_production =
        std::max(largest_production, std::fabs(static_cast<double>(frontier.production[k])));
  }
  // A float fo is the NPV less the weight times the distance to the target, three roundings of
  // terms no larger than these; sixteen times the unit roundoff of them is far more than their
  // sum, so a point this far below another's tent loses to it in float too, and this far above
  // every tent wins.
  const double room = 16.0 * FLOAT_ROUNDOFF *
                      (largest_npv + std::max(shortfall, excess) * 2.0 * largest_production);
  // above_left[k]: the highest fo at target production[k] of the points before k, in double;
  // likewise above_right of the points after it.
  std::vector<double> above_left(static_cast<std::size_t>(count));
  std::vector<double> above_right(static_cast<std::size_t>(count));
  double best = -std::numeric_limits<double>::infinity();
  for (int k = 0; k < count; ++k) {
    above_left[k] = best - shortfall * frontier.production[k];
    best = std::max(best, frontier.npv[k] + shortfall * frontier.production[k]);
  }
  best = -std::numeric_limits<double>::infinity();
  for (int k = count - 1; k >= 0; --k) {
    above_right[k] = best + excess * frontier.production[k];
    best = std::max(best, frontier.npv[k] - excess * frontier.production[k]);
  }
  for (int k = 0; k < count; ++k) {
    const double others = std::max(above_left[k], above_right[k]);
    const double own = frontier.npv[k];
    if (others < own - room) {
      optimal[k] = 1;
    } else if (others > own + room) {
      optimal[k] = 0;
    } else {
      optimal[k] = best_frontier_point(frontier, frontier.production[k], shortfall_weight,
                                       excess_weight) == k
                       ? 1
                       : 0;
    }
  }
}
