/*
 * Picks a sorted set of lambdas and tabulates, at each one, the summed best line of the mines
 * still to choose, for the bound lookups to search. The kinks of all mines are pooled, sorted,
 * stripped of duplicates and, if too many, thinned; values are then summed from the last mine
 * backwards, and slopes taken from the values. The slopes divide by the gaps between lambdas, so
 * the lambdas must be strictly increasing.
 */
#include "exact/bounds/lagrangian_bound.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The lambdas in (low, high) where the best option of one mine changes: the kinks of the upper
// envelope of the lines npv[k] + lambda production[k].
void add_kinks(const float* production, const float* npv, const unsigned char* allowed, int m,
               double low, double high, std::vector<double>* kinks) {
  std::vector<int> order;
  for (int k = 0; k < m; ++k) {
    if (allowed[k] != 0) {
      order.push_back(k);
    }
  }
  // By slope, and for equal slopes the highest line last, so that it replaces the others.
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return production[a] != production[b] ? production[a] < production[b] : npv[a] < npv[b];
  });
  std::vector<int> hull;
  // The lambda where lines a and b meet; b must have the strictly larger production, which keeps
  // the divisor positive.
  auto crossing = [&](int a, int b) {
    return (static_cast<double>(npv[a]) - npv[b]) /
           (static_cast<double>(production[b]) - production[a]);
  };
  for (const int line : order) {
    if (!hull.empty() && production[hull.back()] == production[line]) {
      hull.pop_back();
    }
    // The last line is nowhere the sole best if the new one overtakes its predecessor no later
    // than it does. With (npv, production) of (10, 0), (8, 1), (9, 2) the crossings are 0.5
    // against 2, so the middle line goes.
    while (hull.size() >= 2 &&
           crossing(hull[hull.size() - 2], line) <= crossing(hull[hull.size() - 2], hull.back())) {
      hull.pop_back();
    }
    hull.push_back(line);
  }
  for (std::size_t i = 1; i < hull.size(); ++i) {
    const double kink = crossing(hull[i - 1], hull[i]);
    // Strict at both ends, because the builder adds low and high itself and a repeat would leave a
    // zero gap.
    if (kink > low && kink < high) {
      kinks->push_back(kink);
    }
  }
}

}  // namespace

LagrangianTable build_lagrangian_table(const float* const* production, const float* const* npv,
                                       const unsigned char* allowed, int n, int m,
                                       float shortfall_weight, float excess_weight, double focus,
                                       int limit) {
  const double low = -static_cast<double>(excess_weight);
  const double high = static_cast<double>(shortfall_weight);
  std::vector<double> kinks;
  for (int j = 0; j < n; ++j) {
    add_kinks(production[j], npv[j], allowed + static_cast<std::ptrdiff_t>(j) * m, m, low, high,
              &kinks);
  }
  std::sort(kinks.begin(), kinks.end());
  kinks.erase(std::unique(kinks.begin(), kinks.end()), kinks.end());

  LagrangianTable table;
  table.lambda.push_back(low);
  const std::size_t inner = kinks.size();
  if (inner <= static_cast<std::size_t>(limit) || std::isnan(focus)) {
    // With 10 kinks, a limit of 4 and no focus, this takes numbers 0, 2, 5 and 7. Without kinks
    // the loop never runs, so nothing is divided by zero.
    const std::size_t keep = std::min<std::size_t>(inner, static_cast<std::size_t>(limit));
    for (std::size_t i = 0; i < keep; ++i) {
      table.lambda.push_back(kinks[i * inner / keep]);
    }
  } else {
    // Three quarters of the table for the kinks around the focus, a quarter for the rest.
    const std::size_t window = static_cast<std::size_t>(limit) * 3 / 4;
    const auto at = static_cast<std::size_t>(std::lower_bound(kinks.begin(), kinks.end(), focus) -
                                             kinks.begin());
    // Centres the window on the focus, then shifts it to fit. With 1000 kinks and a window of 384,
    // a focus at 100 starts it at 0, and one at 900 at 616 rather than 708. The inner min keeps
    // the unsigned difference from wrapping.
    const std::size_t first = std::min(at - std::min(at, window / 2), inner - window);
    const std::size_t sparse = static_cast<std::size_t>(limit) - window;
    for (std::size_t i = 0; i < sparse; ++i) {
      const std::size_t k = i * inner / sparse;
      if (k < first) {
        table.lambda.push_back(kinks[k]);
      }
    }
    for (std::size_t k = first; k < first + window; ++k) {
      table.lambda.push_back(kinks[k]);
    }
    // The same spaced picks again, now those past the window; picks inside it are dropped, so the
    // order stays increasing without repeats.
    for (std::size_t i = 0; i < sparse; ++i) {
      const std::size_t k = i * inner / sparse;
      if (k >= first + window) {
        table.lambda.push_back(kinks[k]);
      }
    }
  }
  // With both weights zero the ends coincide, leaving one lambda and no slopes.
  if (high > low) {
    table.lambda.push_back(high);
  }
  table.count = static_cast<int>(table.lambda.size());

  const std::size_t count = static_cast<std::size_t>(table.count);
  table.value.assign((static_cast<std::size_t>(n) + 1) * count, 0.0);
  // Row n stays zero, and each row adds its mine's best to the row below.
  for (int d = n - 1; d >= 0; --d) {
    for (std::size_t q = 0; q < count; ++q) {
      const double lambda = table.lambda[q];
      const unsigned char* row_allowed = allowed + static_cast<std::ptrdiff_t>(d) * m;
      double best_option = -INFINITY;
      for (int k = 0; k < m; ++k) {
        if (row_allowed[k] != 0) {
          best_option =
              std::max(best_option, static_cast<double>(npv[d][k]) + lambda * production[d][k]);
        }
      }
      table.value[static_cast<std::size_t>(d) * count + q] =
          table.value[static_cast<std::size_t>(d + 1) * count + q] + best_option;
    }
  }
  table.slope.assign(static_cast<std::size_t>(n) * (count - 1), 0.0);
  for (int d = 0; d < n; ++d) {
    const double* value = table.value.data() + static_cast<std::size_t>(d) * count;
    for (std::size_t q = 0; q + 1 < count; ++q) {
      table.slope[static_cast<std::size_t>(d) * (count - 1) + q] =
          (value[q + 1] - value[q]) / (table.lambda[q + 1] - table.lambda[q]);
    }
  }
  return table;
}
