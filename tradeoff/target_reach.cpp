/*
 * Works out which part of the trade-off curve is enough to hold the optimum at a run of targets.
 * target_reach splits the targets into groups, finds a good plan for each from a Lagrangian
 * multiplier and local improvement, and takes as a group's floor an fo these plans reach at its
 * every target. set_window then turns floors and multipliers into a window of productions, so both
 * must be in the reach before it runs. window_reach keeps only that window, widened to the
 * caller's, while sharpened_reach makes a trial build with raised floors to find better plans and
 * so higher floors.
 */
#include "tradeoff/target_reach.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "search/least_bound_lambda.h"
#include "search/objective.h"
#include "tradeoff/completion_bound.h"
#include "tradeoff/float_rounding.h"
#include "tradeoff/option_mask.h"
#include "tradeoff/production_window.h"

namespace {

// A group's multipliers: its own, two neighbours a 128th of the range either side (a partial
// plan off its group's course is bounded better by a nearby one) and the two ends, which bound
// the plans whose production already passes the targets, or cannot reach them.
constexpr int MULTIPLIERS_PER_GROUP = 5;
constexpr int NEIGHBOUR_STEPS = 128;
// The window is bounded over this many multipliers evenly from -excess to +shortfall.
constexpr int WINDOW_MULTIPLIERS = 129;
// Caps the passes of improve_plan; a plan cut off here is still allowed, only perhaps open to
// further improvement.
constexpr int IMPROVING_PASSES = 200;
// How far from its floor towards its bound at the start a group's floor is raised for the first
// build of sharpened_reach.
constexpr double SHARPENING = 0.75;

// Changes one mine's option at a time while that raises the fo at the target (reckoned in
// double: the plan only needs to be good, its fo is taken in float afterwards).
void improve_plan(const float* const* production, const float* const* npv, int n, int m,
                  const unsigned char* allowed, double target, double shortfall, double excess,
                  std::int32_t* plan) {
  // plan must come in with a valid option for every mine. The two totals follow each change made
  // to it below, so a change is priced from the totals without summing over the mines again.
  double total_npv = 0.0;
  double total_production = 0.0;
  for (int i = 0; i < n; ++i) {
    total_npv += static_cast<double>(npv[i][plan[i]]);
    total_production += static_cast<double>(production[i][plan[i]]);
  }
  for (int pass = 0; pass < IMPROVING_PASSES; ++pass) {
    bool improved = false;
    for (int i = 0; i < n; ++i) {
      const double other_npv = total_npv - static_cast<double>(npv[i][plan[i]]);
      const double other_production =
          total_production - static_cast<double>(production[i][plan[i]]);
      int best = plan[i];
      double best_value =
          total_npv - penalty_in_double(total_production, target, shortfall, excess);
      for (int j = 0; j < m; ++j) {
        if (!option_allowed(allowed, m, i, j)) {
          continue;
        }
        const double p = other_production + static_cast<double>(production[i][j]);
        const double value = other_npv + static_cast<double>(npv[i][j]) -
                             penalty_in_double(p, target, shortfall, excess);
        // The 1e-9 asks for more than rounding noise; without it, options of equal value could be
        // swapped to and fro until the passes run out.
        if (value > best_value + 1e-9) {
          best = j;
          best_value = value;
        }
      }
      if (best != plan[i]) {
        plan[i] = best;
        total_npv = other_npv + static_cast<double>(npv[i][best]);
        total_production = other_production + static_cast<double>(production[i][best]);
        improved = true;
      }
    }
    // Two mines at once, each to a neighbouring allowed option: one up and one down moves
    // production little and may raise the NPV where no single change does.
    for (int i = 0; i < n && !improved; ++i) {
      // With step_i = 1, mine i may go from option 3 to 4 while mine k goes from 5 to 4. This
      // search runs only when no single change helped, and the next pass tries single changes
      // again.
      for (int step_i = -1; step_i <= 1 && !improved; step_i += 2) {
        const int j = plan[i] + step_i;
        if (j < 0 || j >= m || !option_allowed(allowed, m, i, j)) {
          continue;
        }
        const double npv_i = static_cast<double>(npv[i][j]) - static_cast<double>(npv[i][plan[i]]);
        const double production_i =
            static_cast<double>(production[i][j]) - static_cast<double>(production[i][plan[i]]);
        const double now =
            total_npv - penalty_in_double(total_production, target, shortfall, excess);
        for (int k = 0; k < n && !improved; ++k) {
          const int l = plan[k] - step_i;
          if (k == i || l < 0 || l >= m || !option_allowed(allowed, m, k, l)) {
            continue;
          }
          const double v = total_npv + npv_i + static_cast<double>(npv[k][l]) -
                           static_cast<double>(npv[k][plan[k]]);
          const double p = total_production + production_i + static_cast<double>(production[k][l]) -
                           static_cast<double>(production[k][plan[k]]);
          if (v - penalty_in_double(p, target, shortfall, excess) > now + 1e-9) {
            // j, npv_i and production_i were reckoned from the old plan[i], so the search has to
            // end with this change: improved closes all three loops before they could be used
            // again.
            plan[i] = j;
            plan[k] = l;
            total_npv = v;
            total_production = p;
            improved = true;
          }
        }
      }
    }
    // Neither a single change nor a pair gained anything, so another pass would find the same.
    if (!improved) {
      return;
    }
  }
}

// The float at or below (at or above) a double.
float float_at_most(double value) {
  // The cast may round to the wrong side of value, and one step to the next float puts that right.
  // The window's low end is rounded down and its high end up, so that rounding cannot cut off a
  // production the window must hold.
  auto f = static_cast<float>(value);
  if (static_cast<double>(f) > value) {
    f = std::nextafter(f, -HUGE_VALF);
  }
  return f;
}
float float_at_least(double value) {
  auto f = static_cast<float>(value);
  if (static_cast<double>(f) < value) {
    f = std::nextafter(f, HUGE_VALF);
  }
  return f;
}

// The window of the productions a plan of fo at or above some group's floor can have.
void set_window(const float* const* production, const float* const* npv, int n, int m,
                const unsigned char* allowed, const float* targets, int count,
                FrontierReach* reach_out) {
  // For a multiplier y, lagrangian_value bounds NPV + y P over the plans, P being a plan's
  // production. Less the penalty, this bounds fo as a function of P, and the productions where the
  // bound is under the floor can be left out.
  FrontierReach& reach = *reach_out;
  const double s = static_cast<double>(reach.shortfall_weight);
  const double e = static_cast<double>(reach.excess_weight);
  const int groups = static_cast<int>(reach.floor.size());
  // The magnitudes the roundings of a whole plan are bounded by, as in completion_bound.cpp,
  // and the plans' least and largest productions.
  bool productions_not_negative = true;
  double production_magnitude = 0.0;
  double npv_magnitude = 0.0;
  double partial_npv = 0.0;
  std::vector<float> smallest(static_cast<std::size_t>(n));
  std::vector<float> largest(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    double largest_npv = 0.0;
    double largest_production = 0.0;
    bool any = false;
    for (int j = 0; j < m; ++j) {
      if (!option_allowed(allowed, m, i, j)) {
        continue;
      }
      const float p = production[i][j];
      productions_not_negative = productions_not_negative && p >= 0.0f;
      largest_npv = std::max(largest_npv, std::fabs(static_cast<double>(npv[i][j])));
      largest_production = std::max(largest_production, std::fabs(static_cast<double>(p)));
      smallest[static_cast<std::size_t>(i)] =
          any ? std::min(smallest[static_cast<std::size_t>(i)], p) : p;
      largest[static_cast<std::size_t>(i)] =
          any ? std::max(largest[static_cast<std::size_t>(i)], p) : p;
      any = true;
    }
    production_magnitude += largest_production;
    npv_magnitude += largest_npv;
    // Mine i's NPV enters n - i of the running totals, so this bounds the sum of their magnitudes,
    // each of which may be rounded. Magnitudes 5, 2, 1 give 15 + 4 + 1 = 20, the same as 5 + 7 +
    // 8.
    partial_npv += largest_npv * (n - i);
  }
  const float least_total = total_from(0.0f, smallest.data(), 0, n);
  const float largest_total = total_from(0.0f, largest.data(), 0, n);
  const double weight = std::max(s, e);
  double target_magnitude = 0.0;
  for (int t = 0; t < count; ++t) {
    target_magnitude = std::max(target_magnitude, std::fabs(static_cast<double>(targets[t])));
  }
  // Room for the roundings of the double arithmetic here, apart from the float roundings of the
  // plans' totals allowed for below; the 1.0 keeps it above zero when every magnitude is zero.
  const double double_margin =
      0x1p-40 * (n + 4) *
      (npv_magnitude + weight * (production_magnitude + target_magnitude) + 1.0);

  std::vector<double> window_multipliers(reach.multipliers);
  for (int q = 0; q < WINDOW_MULTIPLIERS; ++q) {
    // q = 0 gives -e and the last q gives s; with s = 3 and e = 1 the multipliers are 4 / 128 =
    // 0.03125 apart.
    window_multipliers.push_back(-e + (s + e) * q / (WINDOW_MULTIPLIERS - 1));
  }
  std::vector<double> values;
  for (const double y : window_multipliers) {
    values.push_back(lagrangian_value(production, npv, m, allowed, y, 0, n));
  }
  // The result spans the windows of all groups, since a plan matters if it may reach any one
  // floor; it therefore starts empty. Within a group each multiplier's bound holds by itself, so
  // that window starts unbounded and only shrinks.
  double low = HUGE_VAL;
  double high = -HUGE_VAL;
  for (int g = 0; g < groups; ++g) {
    const double first = static_cast<double>(reach.first_target[static_cast<std::size_t>(g)]);
    const double last = static_cast<double>(reach.last_target[static_cast<std::size_t>(g)]);
    const double floor = reach.floor[static_cast<std::size_t>(g)];
    double group_low = -HUGE_VAL;
    double group_high = HUGE_VAL;
    for (std::size_t q = 0; q < window_multipliers.size(); ++q) {
      const double y = window_multipliers[q];
      // fo <= value - y P - penalty + constant + growth P, P the plan's production (>= 0 when
      // no production is negative, else bounded by the magnitude in the constant).
      double growth = 0.0;
      double constant = ROUNDING_GROWTH * FLOAT_ROUNDOFF * (partial_npv + npv_magnitude);
      // With no negative production, the running totals never exceed the final one by more than
      // rounding, so the error can be charged to P through the slope. With negative ones, large
      // totals may cancel to a small P, and only the fixed magnitude bounds the error.
      if (productions_not_negative) {
        growth = ROUNDING_GROWTH * FLOAT_ROUNDOFF * (std::fabs(y) * n + 3.01 * weight);
        constant += ROUNDING_GROWTH * FLOAT_ROUNDOFF * 3.01 * weight * target_magnitude;
      } else {
        constant += ROUNDING_GROWTH * FLOAT_ROUNDOFF *
                    (3.01 * weight * (target_magnitude + ROUNDING_GROWTH * production_magnitude) +
                     std::fabs(y) * n * ROUNDING_GROWTH * production_magnitude);
      }
      constant += double_margin;
      // For P at or above last, the penalty is at least e (P - last) at every target of the group.
      // With value 100, y = 1, e = 3, last = 10, floor 70 and no rounding terms, P can be at most
      // (100 + 30 - 70) / 4 = 15. The formula says nothing below last, hence the max with last; a
      // slope that does not fall gives no limit.
      const double above_slope = -y - e + growth;
      if (above_slope < 0.0) {
        const double bound_at = (values[q] + e * last + constant - floor) / -above_slope;
        group_high = std::min(group_high, std::max(bound_at, last));
      }
      // The mirror case, P at or below first, with a penalty of at least s (first - P). Value 100,
      // y = 1, s = 3, first = 10 and floor 76 give P at least (76 - 100 + 30) / 2 = 3.
      const double below_slope = s - y + growth;
      if (below_slope > 0.0) {
        const double bound_at = (floor - values[q] + s * first - constant) / below_slope;
        group_low = std::max(group_low, std::min(bound_at, first));
      }
    }
    low = std::min(low, group_low);
    high = std::max(high, group_high);
  }
  reach.least_total = least_total;
  reach.largest_total = largest_total;
  // Cutting the window to the least and largest totals loses no plan, as none has a total outside
  // them.
  reach.low = std::max(float_at_most(low), least_total);
  reach.high = std::min(float_at_least(high), largest_total);
}

}  // namespace

FrontierReach target_reach(const float* const* production, const float* const* npv, int n, int m,
                           const unsigned char* allowed, const float* targets, int count,
                           float shortfall_weight, float excess_weight) {
  FrontierReach reach;
  reach.shortfall_weight = shortfall_weight;
  reach.excess_weight = excess_weight;
  const double s = static_cast<double>(shortfall_weight);
  const double e = static_cast<double>(excess_weight);
  // Needs at least one target, as the split divides by groups, and the targets in increasing
  // order, as a group's first and last serve as its lowest and highest. Ten targets in 4 groups
  // would start at 0, 2, 5 and 7; with groups at most count, no group is empty.
  const int groups = std::min(count, TARGET_GROUPS);
  std::vector<int> first_of(static_cast<std::size_t>(groups) + 1);
  for (int g = 0; g <= groups; ++g) {
    first_of[static_cast<std::size_t>(g)] =
        static_cast<int>(static_cast<long long>(g) * count / groups);
  }

  // Each group's multiplier and improved Lagrangian plan, with the plan's float totals.
  std::vector<double> multiplier(static_cast<std::size_t>(groups));
  std::vector<SelectionTotals> totals(static_cast<std::size_t>(groups));
  std::vector<std::int32_t> plan(static_cast<std::size_t>(n));
  for (int g = 0; g < groups; ++g) {
    const float first = targets[first_of[static_cast<std::size_t>(g)]];
    const float last = targets[first_of[static_cast<std::size_t>(g) + 1] - 1];
    reach.first_target.push_back(first);
    reach.last_target.push_back(last);
    const double middle = (static_cast<double>(first) + static_cast<double>(last)) / 2.0;
    const double y = least_bound_lambda(production, npv, allowed, n, m, s, e, middle);
    multiplier[static_cast<std::size_t>(g)] = y;
    // plan is reused from group to group: lagrangian_plan fills it, improve_plan betters it for
    // the middle target, and only its float totals are kept, which is all the floors need.
    lagrangian_plan(production, npv, n, m, allowed, y, plan.data());
    improve_plan(production, npv, n, m, allowed, middle, s, e, plan.data());
    totals[static_cast<std::size_t>(g)] = selection_totals(plan.data(), production, npv, n);
  }
  // A separate loop, because a target may be served best by another group's plan, so all totals
  // must be there first. The floor is the lowest of the best values: 50, 47 and 52 at three
  // targets give 47, which is reached at each of them.
  for (int g = 0; g < groups; ++g) {
    double floor = HUGE_VAL;
    for (int t = first_of[static_cast<std::size_t>(g)];
         t < first_of[static_cast<std::size_t>(g) + 1]; ++t) {
      double best = -HUGE_VAL;
      for (const SelectionTotals& plan_totals : totals) {
        best = std::max(best, static_cast<double>(
                                  value_less_penalty(plan_totals.npv, plan_totals.production,
                                                     targets[t], shortfall_weight, excess_weight)));
      }
      floor = std::min(floor, best);
    }
    reach.floor.push_back(floor);
    const double y = multiplier[static_cast<std::size_t>(g)];
    const double step = (s + e) / NEIGHBOUR_STEPS;
    // The neighbours are held to [-e, s], the range between the two penalty slopes; where y is
    // already at an end, a multiplier is simply repeated. The count and grouping must match
    // multipliers_per_group, by which readers index the flat array.
    const double group_multipliers[MULTIPLIERS_PER_GROUP] = {y, std::max(-e, y - step),
                                                             std::min(s, y + step), -e, s};
    reach.multipliers.insert(reach.multipliers.end(), group_multipliers,
                             group_multipliers + MULTIPLIERS_PER_GROUP);
  }
  reach.multipliers_per_group = MULTIPLIERS_PER_GROUP;

  set_window(production, npv, n, m, allowed, targets, count, &reach);
  return reach;
}

FrontierReach window_reach(const float* const* production, const float* const* npv, int n, int m,
                           const unsigned char* allowed, const float* targets, int count,
                           float shortfall_weight, float excess_weight, float low, float high) {
  FrontierReach reach =
      target_reach(production, npv, n, m, allowed, targets, count, shortfall_weight, excess_weight);
  // Only ever widens: a reach of 40 to 60 with a given window of 50 to 70 becomes 40 to 70.
  reach.low = std::min(reach.low, low);
  reach.high = std::max(reach.high, high);
  // Without groups, the build leaves out plans by production alone. The floors would drop points
  // inside the caller's window that are not the optimum at any of the targets.
  reach.first_target.clear();
  reach.last_target.clear();
  reach.floor.clear();
  reach.multipliers.clear();
  reach.multipliers_per_group = 0;
  return reach;
}

FrontierReach sharpened_reach(const float* const* production, const float* const* npv, int n, int m,
                              const unsigned char* allowed, const float* targets, int count,
                              float shortfall_weight, float excess_weight,
                              const FrontierStop& stop) {
  FrontierReach reach =
      target_reach(production, npv, n, m, allowed, targets, count, shortfall_weight, excess_weight);
  // The trial's floors are guesses that perhaps no plan reaches, so they go into a copy; reach
  // keeps the floors known to be reached and is what gets returned.
  FrontierReach first = reach;
  const int groups = static_cast<int>(reach.floor.size());
  const int k = reach.multipliers_per_group;
  for (int g = 0; g < groups; ++g) {
    double bound = HUGE_VAL;
    for (int q = 0; q < k; ++q) {
      const double y = reach.multipliers[static_cast<std::size_t>(g) * k + q];
      // With y in [-e, s], a plan's fo at target t is at most value - y t, which over a group is
      // largest at one of its ends. Value 100, y = 2 and targets 10 to 12 give 100 - 20 = 80. Each
      // multiplier gives such a bound, so the least one holds.
      bound = std::min(bound, lagrangian_value(production, npv, m, allowed, y, 0, n) -
                                  std::min(y * static_cast<double>(reach.first_target[g]),
                                           y * static_cast<double>(reach.last_target[g])));
    }
    const double floor = reach.floor[static_cast<std::size_t>(g)];
    if (bound > floor) {
      // A floor of 80 under a bound of 84 is raised to 83 for the trial.
      first.floor[static_cast<std::size_t>(g)] = floor + SHARPENING * (bound - floor);
    }
  }
  set_window(production, npv, n, m, allowed, targets, count, &first);
  const FrontierResult built =
      build_frontier(production, npv, n, m, allowed, FRONTIER_PARTIAL_PLAN_LIMIT, stop, &first);
  // A trial that was stopped or grew too large costs only the sharpening: the unsharpened reach
  // still holds.
  if (built.status != FrontierStatus::built) {
    return reach;
  }
  // No point is left when no plan kept meets the raised floors, and best_frontier_point needs at
  // least one; the first floors then stand.
  if (built.frontier.count > 0) {
    for (int g = 0; g < groups; ++g) {
      double floor = HUGE_VAL;
      // The same split as in target_reach; any other would set a floor from another group's
      // targets.
      const int from = static_cast<int>(static_cast<long long>(g) * count / groups);
      const int to = static_cast<int>(static_cast<long long>(g + 1) * count / groups);
      for (int t = from; t < to; ++t) {
        const int point =
            best_frontier_point(built.frontier, targets[t], shortfall_weight, excess_weight);
        floor =
            std::min(floor, static_cast<double>(frontier_value(built.frontier, point, targets[t],
                                                               shortfall_weight, excess_weight)));
      }
      // Every point of the trial curve is a real plan, so its fo is a floor that is reached, even
      // if the trial missed the optimum. The max keeps the old floor where the trial found nothing
      // better.
      reach.floor[static_cast<std::size_t>(g)] =
          std::max(reach.floor[static_cast<std::size_t>(g)], floor);
    }
    // The window still belongs to the old floors and has to be formed again from the new ones.
    set_window(production, npv, n, m, allowed, targets, count, &reach);
  }
  free_frontier(built.frontier);
  return reach;
}
