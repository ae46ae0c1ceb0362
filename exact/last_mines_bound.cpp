/*
 * Finds the best value that the completions of the last mines can add to a partial plan, with one
 * binary search instead of a pass over them all. The table is built once, sorted by production,
 * with running maxima of the part of the value that does not depend on the partial plan; each
 * query then adds the part that does.
 */
#include "exact/last_mines_bound.h"

#include "exact/completion_sums.h"

#include <algorithm>
#include <cmath>
#include <numeric>

CompletionTable build_completion_table(const float* const* production, const float* const* npv,
                                       const unsigned char* allowed, int n, int m, int r,
                                       float shortfall_weight, float excess_weight) {
  std::vector<double> total_production;
  std::vector<double> total_npv;
  for_each_completion(production, npv, allowed, n, m, r, [&](std::uint64_t, double p, double v) {
    total_production.push_back(p);
    total_npv.push_back(v);
  });
  const std::size_t count = total_production.size();
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return total_production[a] < total_production[b];
  });

  const double s = shortfall_weight;
  const double e = excess_weight;
  CompletionTable table;
  table.production.resize(count);
  table.below.resize(count);
  table.above.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t c = order[i];
    table.production[i] = total_production[c];
    // Short of the target, the value is npv + v - s * (target - production - p), which splits into
    // v + s * p, stored here, and npv + s * excess, added by the query. With s = 2, excess = -10,
    // p = 4 and v = 7, that is 15 - 20 = -5, the same as 7 - 2 * 6.
    const double below = total_npv[c] + s * total_production[c];
    table.below[i] = i == 0 ? below : std::max(table.below[i - 1], below);
  }
  // Runs from the end, so that above[i] is the best among completion i and all those of larger
  // production.
  for (std::size_t i = count; i-- > 0;) {
    const std::size_t c = order[i];
    const double above = total_npv[c] - e * total_production[c];
    table.above[i] = i + 1 == count ? above : std::max(table.above[i + 1], above);
  }
  return table;
}

double last_mines_bound(const CompletionTable& table, float npv, float production, float target,
                        float shortfall_weight, float excess_weight) {
  // Negative while the partial plan is still short of the target.
  const double excess = static_cast<double>(production) - static_cast<double>(target);
  // Completions from `split` on take the production past the target.
  const std::size_t split = static_cast<std::size_t>(
      std::upper_bound(table.production.begin(), table.production.end(), -excess) -
      table.production.begin());
  // With no completions in the table, this stays minus infinity and so does the result for a
  // finite npv.
  double best = -INFINITY;
  if (split > 0) {
    best = table.below[split - 1] + static_cast<double>(shortfall_weight) * excess;
  }
  if (split < table.production.size()) {
    best = std::max(best, table.above[split] - static_cast<double>(excess_weight) * excess);
  }
  return static_cast<double>(npv) + best;
}
