/*
 * Lays out evenly spaced targets, finds the curve's best point at each, and lists the mines where
 * two plans differ; the functions share no state, and each writes only to the array its caller
 * passes.
 */
#include "tradeoff/sensitivity.h"

int targets_in_range(double first, double last, double step, float* targets, int capacity) {
  const double span = last - first + step * 1e-6;
  int count = 0;
  for (long long k = 0; static_cast<double>(k) * step <= span; ++k) {
    if (count == capacity) {
      // With first 0, last 1, step 0.5 and capacity 2, k = 2 still lies in the range when count is
      // 2, so 3 is returned.
      return capacity + 1;
    }
    if (targets != nullptr) {
      targets[count] = static_cast<float>(first + static_cast<double>(k) * step);
    }
    ++count;
  }
  return count;
}

int best_points_for_targets(const Frontier& frontier, const float* targets, int target_count,
                            float shortfall_weight, float excess_weight, int* target_points,
                            const FrontierStop& stop) {
  for (int t = 0; t < target_count; ++t) {
    if (frontier_stop_came(stop)) {
      return t;
    }
    target_points[t] = best_frontier_point(frontier, targets[t], shortfall_weight, excess_weight);
  }
  return target_count;
}

int changed_mines(const std::int32_t* before, const std::int32_t* after, int n, int* mines) {
  int count = 0;
  for (int i = 0; i < n; ++i) {
    if (before[i] != after[i]) {
      mines[count++] = i;
    }
  }
  return count;
}
