#include "tradeoff/completion_bound.h"

#include <algorithm>
#include <cmath>

#include "tradeoff/float_rounding.h"
#include "tradeoff/option_mask.h"

namespace {

double largest_magnitude(const float* row, int m, const unsigned char* allowed, int i) {
  double largest = 0.0;
  for (int j = 0; j < m; ++j) {
    if (option_allowed(allowed, m, i, j)) {
      largest = std::max(largest, std::fabs(static_cast<double>(row[j])));
    }
  }
  return largest;
}

}  // namespace

void lagrangian_plan(const float* const* production, const float* const* npv, int n, int m,
                     const unsigned char* allowed, double y, std::int32_t* plan) {
  for (int i = 0; i < n; ++i) {
    int chosen = -1;
    double best = 0.0;
    for (int j = 0; j < m; ++j) {
      if (!option_allowed(allowed, m, i, j)) {
        continue;
      }
      const double value =
          static_cast<double>(npv[i][j]) + y * static_cast<double>(production[i][j]);
      if (chosen < 0 || value > best) {
        chosen = j;
        best = value;
      }
    }
    plan[i] = chosen;
  }
}

CompletionBounds completion_bounds(const float* const* production, const float* const* npv, int n,
                                   int m, const unsigned char* allowed,
                                   const FrontierReach& reach) {
  CompletionBounds bounds{};
  bounds.groups = static_cast<int>(reach.floor.size());
  bounds.per_group = reach.multipliers_per_group;
  const int k = bounds.per_group;
  const std::size_t columns = static_cast<std::size_t>(bounds.groups) * k;
  bounds.slope.assign(reach.multipliers.begin(), reach.multipliers.end());
  bounds.constant.assign(static_cast<std::size_t>(n) * columns, 0.0);
  bounds.npv_factor.assign(static_cast<std::size_t>(n), 0.0);

  const double weight = std::max(static_cast<double>(reach.shortfall_weight),
                                 static_cast<double>(reach.excess_weight));
  bool productions_not_negative = true;
  double production_magnitude = 0.0;  // the sum over the mines of the largest |production|
  std::vector<double> npv_magnitude(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      productions_not_negative = productions_not_negative &&
                                 (!option_allowed(allowed, m, i, j) || production[i][j] >= 0.0f);
    }
    production_magnitude += largest_magnitude(production[i], m, allowed, i);
    npv_magnitude[static_cast<std::size_t>(i)] = largest_magnitude(npv[i], m, allowed, i);
  }
  const double low = static_cast<double>(reach.low);
  const double high = static_cast<double>(reach.high);
  double lowest_target = HUGE_VAL;
  double highest_target = -HUGE_VAL;
  for (int g = 0; g < bounds.groups; ++g) {
    lowest_target = std::min(lowest_target, static_cast<double>(reach.first_target[g]));
    highest_target = std::max(highest_target, static_cast<double>(reach.last_target[g]));
  }
  // The most a kept completion's production lies from a target, so its penalty is at most
  // weight * distance.
  const double distance = std::max(high, highest_target) - std::min(low, lowest_target);
  // The partial production sums of a kept completion: with no negative production they lie from
  // 0 to its total, which is at most high.
  const double partial_production = productions_not_negative
                                        ? std::max(std::fabs(low), std::fabs(high))
                                        : ROUNDING_GROWTH * production_magnitude;

  // Over the mines after i: the sum of the largest |npv| (a bound on the NPV added) and the sum
  // over each later mine k of the |npv| added from i + 1 to k (a bound on the partial sums'
  // magnitudes beyond |v|, summed over the additions).
  double npv_after = 0.0;
  double partial_npv_after = 0.0;
  double double_magnitude = 0.0;  // what the double sums of the Lagrangian values add up
  for (int i = 0; i < n; ++i) {
    double_magnitude += npv_magnitude[static_cast<std::size_t>(i)];
  }
  double_magnitude += weight * (production_magnitude + distance);
  // Each double addition or product is off by 2^-53 of its result; 2^-40 of the magnitudes
  // for every mine is far more than n of them.
  const double double_margin = 0x1p-40 * (n + 4) * (double_magnitude + 1.0);
  // The Lagrangian value of the mines after i, for each column.
  std::vector<double> value_after(columns, 0.0);
  for (int i = n - 1; i >= 0; --i) {
    const int remaining = n - 1 - i;
    bounds.npv_factor[static_cast<std::size_t>(i)] =
        ROUNDING_GROWTH * FLOAT_ROUNDOFF * (remaining + 1) + 0x1p-40;
    for (int g = 0; g < bounds.groups; ++g) {
      for (int q = 0; q < k; ++q) {
        const std::size_t column = static_cast<std::size_t>(g) * k + q;
        const double y = reach.multipliers[column];
        const double value = value_after[column];
        const double target_term = std::min(y * static_cast<double>(reach.first_target[g]),
                                            y * static_cast<double>(reach.last_target[g]));
        const double rounding =
            ROUNDING_GROWTH * FLOAT_ROUNDOFF *
            (partial_npv_after + npv_after + std::fabs(y) * remaining * partial_production +
             3.01 * weight * distance);
        bounds.constant[static_cast<std::size_t>(i) * columns + column] =
            value - target_term + rounding + double_margin;
      }
    }
    for (std::size_t column = 0; column < columns; ++column) {
      value_after[column] +=
          lagrangian_value(production, npv, m, allowed, reach.multipliers[column], i, i + 1);
    }
    npv_after += npv_magnitude[static_cast<std::size_t>(i)];
    partial_npv_after += npv_magnitude[static_cast<std::size_t>(i)] * (n - i);
  }
  return bounds;
}

void prepare_cells(CompletionBounds* bounds, const FrontierReach& reach, int mine, float lowest,
                   float highest) {
  bounds->cell_mine = -1;
  const double low = static_cast<double>(lowest);
  const double high = static_cast<double>(highest);
  if (!(low <= high) || !std::isfinite(low) || !std::isfinite(high)) {
    return;
  }
  const double width = (high - low) / COMPLETION_CELLS;
  const int k = bounds->per_group;
  const double* constant =
      bounds->constant.data() + static_cast<std::size_t>(mine) * bounds->groups * k;
  bounds->cell_upper.assign(COMPLETION_CELLS, -HUGE_VAL);
  for (int cell = 0; cell < COMPLETION_CELLS; ++cell) {
    // The cell with an eighth of its width either side, far more than the rounding of the
    // index a production is given.
    const double a = low + (cell - 0.125) * width;
    const double b = low + (cell + 1.125) * width;
    double upper = -HUGE_VAL;
    for (int g = 0; g < bounds->groups; ++g) {
      double bound = HUGE_VAL;
      for (int q = 0; q < k; ++q) {
        const std::size_t column = static_cast<std::size_t>(g) * k + q;
        const double y = bounds->slope[column];
        bound = std::min(bound, std::max(y * a, y * b) + constant[column]);
      }
      upper = std::max(upper, bound - reach.floor[static_cast<std::size_t>(g)]);
    }
    bounds->cell_upper[static_cast<std::size_t>(cell)] = upper;
  }
  bounds->cell_mine = mine;
  bounds->cell_low = low;
  bounds->cell_width = width;
}

bool completion_may_reach_floor(const CompletionBounds& bounds, const FrontierReach& reach,
                                int mine, float npv, float production) {
  const double v = static_cast<double>(npv);
  const double p = static_cast<double>(production);
  const double base = v + bounds.npv_factor[static_cast<std::size_t>(mine)] * std::fabs(v);
  if (bounds.cell_mine == mine && bounds.cell_width > 0.0) {
    const double at = (p - bounds.cell_low) / bounds.cell_width;
    if (at >= 0.0 && at < COMPLETION_CELLS) {
      if (bounds.cell_upper[static_cast<std::size_t>(at)] < -base) {
        return false;
      }
    }
  }
  const int k = bounds.per_group;
  const double* constant =
      bounds.constant.data() + static_cast<std::size_t>(mine) * bounds.groups * k;
  for (int g = 0; g < bounds.groups; ++g) {
    double bound = HUGE_VAL;
    for (int q = 0; q < k; ++q) {
      const std::size_t column = static_cast<std::size_t>(g) * k + q;
      bound = std::min(bound, bounds.slope[column] * p + constant[column]);
    }
    if (base + bound >= reach.floor[static_cast<std::size_t>(g)]) {
      return true;
    }
  }
  return false;
}
