/*
 * Sorts the completions of the last mines by production and keeps running maxima from both ends,
 * so that a partial plan is bounded with one binary search and at most two lookups. The maxima
 * leave the target out, and the query adds it back as a weight times the excess. One table thus
 * serves many partial plans, but build and query must be given the same weights.
 */
#include "exact/bounds/last_mines_bound.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "exact/bounds/last_completions.h"

CompletionTable build_completion_table(const float* const* production, const float* const* npv,
                                       const unsigned char* allowed, int n, int m, int r,
                                       float shortfall_weight, float excess_weight) {
  const std::vector<Completion> completions =
      allowed_completions(production, npv, allowed, n, m, r);
  const std::size_t count = completions.size();
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return completions[a].production < completions[b].production;
  });

  const double s = shortfall_weight;
  const double e = excess_weight;
  CompletionTable table;
  table.production.resize(count);
  table.below.resize(count);
  table.above.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t c = order[i];
    table.production[i] = completions[c].production;
    const double below = completions[c].npv + s * completions[c].production;
    table.below[i] = i == 0 ? below : std::max(table.below[i - 1], below);
  }
  // The test comes before the decrement, so the unsigned index runs from count - 1 to 0 and an
  // empty table skips the loop.
  for (std::size_t i = count; i-- > 0;) {
    const std::size_t c = order[i];
    const double above = completions[c].npv - e * completions[c].production;
    table.above[i] = i + 1 == count ? above : std::max(table.above[i + 1], above);
  }
  return table;
}

double last_mines_bound(const CompletionTable& table, float npv, float production, float target,
                        float shortfall_weight, float excess_weight) {
  // Negative while the plan is short of the target. With production 7 and target 10, completions
  // of 1, 3 and 5 split at index 2: the one landing exactly on the target counts as below.
  const double excess = static_cast<double>(production) - static_cast<double>(target);
  // Completions from `split` on take the production past the target.
  const std::size_t split = static_cast<std::size_t>(
      std::upper_bound(table.production.begin(), table.production.end(), -excess) -
      table.production.begin());
  // Stays minus infinity, and so does the result, when the table is empty.
  double best_completion = -INFINITY;
  if (split > 0) {
    best_completion = table.below[split - 1] + static_cast<double>(shortfall_weight) * excess;
  }
  if (split < table.production.size()) {
    best_completion =
        std::max(best_completion, table.above[split] - static_cast<double>(excess_weight) * excess);
  }
  return static_cast<double>(npv) + best_completion;
}
