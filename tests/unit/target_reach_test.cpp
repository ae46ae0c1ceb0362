#include "tradeoff/target_reach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "search/objective.h"
#include "tests/support/curve_table_kinds.h"
#include "tests/support/test_matrix.h"
#include "tradeoff/frontier.h"
#include "tradeoff/production_window.h"
#include "tradeoff/sensitivity.h"

namespace {

// NPV about three times production, near the shortfall's price: many plans lie close in fo.
float proportional_npv(std::mt19937& g) {
  return static_cast<float>(g() % 60) * 0.3f + static_cast<float>(g() % 7) * 0.01f;
}

const TableKind TABLE_KINDS[] = {
    {"tenths and hundredths", 5, 5, tenths, hundredths, false},
    {"small integers, many ties", 6, 4, small_integer, small_integer, false},
    {"NPVs rounded away near 2^24", 5, 6, few_productions, near_two_to_24, false},
    {"negative productions", 4, 7, signed_tenths, hundredths, false},
    {"some options not allowed", 5, 5, tenths, hundredths, true},
    {"NPV near three times production", 5, 5, tenths, proportional_npv, false},
};

// The weights and target ranges the reach is tried under; the ranges are shares of the span from
// the least to the largest total production.
struct Weights {
  float shortfall;
  float excess;
};
const Weights WEIGHTS[] = {{3, 15}, {1, 1}, {40, 2}, {0, 5}, {5, 0}};
struct Range {
  double from, to;  // shares of the span
  int count;
};
// The last two put several targets in each of the 24 groups.
const Range RANGES[] = {{0.0, 1.0, 9},  {0.4, 0.6, 5},  {0.45, 0.45, 1},
                        {-0.2, 0.1, 7}, {0.8, 1.3, 40}, {0.1, 0.9, 200}};

std::vector<float> targets_of(const Frontier& whole, const Range& range) {
  const double least = static_cast<double>(whole.production[0]);
  const double span = static_cast<double>(whole.production[whole.count - 1]) - least;
  const double first = least + range.from * span;
  const double last = least + range.to * span;
  std::vector<float> targets(static_cast<std::size_t>(range.count) + 1);
  const double step = range.count > 1 ? (last - first) / (range.count - 1) : 1.0;
  const int count = targets_in_range(first, last, step, targets.data(), range.count);
  targets.resize(static_cast<std::size_t>(std::min(count, range.count)));
  return targets;
}

// The best point at each target, as the report prints it: production, NPV and plan.
void expect_same_best_points(const Frontier& whole, const Frontier& part,
                             const std::vector<float>& targets, const Weights& w) {
  for (const float target : targets) {
    SCOPED_TRACE("target " + std::to_string(target));
    const int expected = best_frontier_point(whole, target, w.shortfall, w.excess);
    ASSERT_GT(part.count, 0);
    const int found = best_frontier_point(part, target, w.shortfall, w.excess);
    EXPECT_EQ(bits_of(part.production[found]), bits_of(whole.production[expected]));
    EXPECT_EQ(bits_of(part.npv[found]), bits_of(whole.npv[expected]));
    EXPECT_EQ(
        std::vector<std::int32_t>(frontier_plan(part, found), frontier_plan(part, found) + part.n),
        std::vector<std::int32_t>(frontier_plan(whole, expected),
                                  frontier_plan(whole, expected) + whole.n));
  }
}

// The part of the curve built for a range of targets answers every target of it as the whole
// curve does, to the bit, for the plain floors and the sharpened ones.
TEST(TargetReach, EachTargetsBestPointIsTheWholeCurves) {
  for (const TableKind& kind : TABLE_KINDS) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      DrawnTables tables = draw_tables(kind, seed);
      const unsigned char* mask = kind.masked ? tables.allowed.data() : nullptr;
      const FrontierResult whole = build_frontier(tables.production.get(), tables.npv.get(), kind.n,
                                                  kind.m, mask, FRONTIER_PARTIAL_PLAN_LIMIT);
      ASSERT_EQ(whole.status, FrontierStatus::built);
      for (const Weights& w : WEIGHTS) {
        for (const Range& range : RANGES) {
          SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(seed) + ", weights " +
                       std::to_string(w.shortfall) + "/" + std::to_string(w.excess) + ", range " +
                       std::to_string(range.from) + ".." + std::to_string(range.to));
          const std::vector<float> targets = targets_of(whole.frontier, range);
          for (const bool sharpened : {false, true}) {
            SCOPED_TRACE(sharpened ? "sharpened" : "plain floors");
            const FrontierReach reach =
                sharpened
                    ? sharpened_reach(tables.production.get(), tables.npv.get(), kind.n, kind.m,
                                      mask, targets.data(), static_cast<int>(targets.size()),
                                      w.shortfall, w.excess, FrontierStop{})
                    : target_reach(tables.production.get(), tables.npv.get(), kind.n, kind.m, mask,
                                   targets.data(), static_cast<int>(targets.size()), w.shortfall,
                                   w.excess);
            const FrontierResult part =
                build_frontier(tables.production.get(), tables.npv.get(), kind.n, kind.m, mask,
                               FRONTIER_PARTIAL_PLAN_LIMIT, FrontierStop{}, &reach);
            ASSERT_EQ(part.status, FrontierStatus::built);
            EXPECT_LE(part.frontier.count, whole.frontier.count);
            expect_same_best_points(whole.frontier, part.frontier, targets, w);
            free_frontier(part.frontier);
          }
        }
      }
      free_frontier(whole.frontier);
    }
  }
}

// Each group's floor is a fo that the whole curve's best point reaches at every target of the
// group, and every point of the whole curve that reaches the floor at one of them lies in the
// window: the two facts the part of the curve is right by.
TEST(TargetReach, TheFloorIsReachedAndTheWindowHoldsEveryPointReachingIt) {
  for (const TableKind& kind : TABLE_KINDS) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      DrawnTables tables = draw_tables(kind, seed);
      const unsigned char* mask = kind.masked ? tables.allowed.data() : nullptr;
      const FrontierResult whole = build_frontier(tables.production.get(), tables.npv.get(), kind.n,
                                                  kind.m, mask, FRONTIER_PARTIAL_PLAN_LIMIT);
      ASSERT_EQ(whole.status, FrontierStatus::built);
      const Frontier& curve = whole.frontier;
      for (const Weights& w : WEIGHTS) {
        for (const Range& range : {RANGES[4], RANGES[5]}) {
          const std::vector<float> targets = targets_of(curve, range);
          const FrontierReach reach = sharpened_reach(
              tables.production.get(), tables.npv.get(), kind.n, kind.m, mask, targets.data(),
              static_cast<int>(targets.size()), w.shortfall, w.excess, FrontierStop{});
          ASSERT_EQ(reach.floor.size(),
                    std::min(targets.size(), static_cast<std::size_t>(TARGET_GROUPS)));
          for (std::size_t g = 0; g < reach.floor.size(); ++g) {
            for (const float target : targets) {
              if (target < reach.first_target[g] || target > reach.last_target[g]) {
                continue;
              }
              SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(seed) + ", target " +
                           std::to_string(target));
              const int best = best_frontier_point(curve, target, w.shortfall, w.excess);
              EXPECT_LE(reach.floor[g], static_cast<double>(frontier_value(curve, best, target,
                                                                           w.shortfall, w.excess)));
              for (int k = 0; k < curve.count; ++k) {
                if (static_cast<double>(frontier_value(curve, k, target, w.shortfall, w.excess)) >=
                    reach.floor[g]) {
                  EXPECT_GE(curve.production[k], reach.low) << k;
                  EXPECT_LE(curve.production[k], reach.high) << k;
                }
              }
            }
          }
        }
      }
      free_frontier(whole.frontier);
    }
  }
}

// A window without floors keeps every point of the whole curve whose production lies in it, to
// the bit, and no other; its best points at the summary's targets are the whole curve's.
TEST(TargetReach, AWindowKeepsExactlyTheWholeCurvesPointsWithinIt) {
  for (const TableKind& kind : TABLE_KINDS) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      DrawnTables tables = draw_tables(kind, seed);
      const unsigned char* mask = kind.masked ? tables.allowed.data() : nullptr;
      const FrontierResult whole = build_frontier(tables.production.get(), tables.npv.get(), kind.n,
                                                  kind.m, mask, FRONTIER_PARTIAL_PLAN_LIMIT);
      ASSERT_EQ(whole.status, FrontierStatus::built);
      const Frontier& curve = whole.frontier;
      const double least = static_cast<double>(curve.production[0]);
      const double span = static_cast<double>(curve.production[curve.count - 1]) - least;
      struct Window {
        double from, to;
      };
      for (const Window window :
           {Window{0.3, 0.5}, Window{0.5, 0.5}, Window{-1.0, 0.1}, Window{0.9, 2.0},
            // Windows of one production, the least and the largest: the
            // point there is kept, its bounds meeting it exactly.
            Window{0.0, 0.0}, Window{1.0, 1.0}}) {
        SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(seed) + ", window " +
                     std::to_string(window.from) + ".." + std::to_string(window.to));
        const std::vector<float> targets = targets_of(curve, RANGES[1]);
        const FrontierReach reach =
            window_reach(tables.production.get(), tables.npv.get(), kind.n, kind.m, mask,
                         targets.data(), static_cast<int>(targets.size()), 3.0f, 15.0f,
                         static_cast<float>(least + window.from * span),
                         static_cast<float>(least + window.to * span));
        EXPECT_TRUE(reach.floor.empty());
        const FrontierResult part =
            build_frontier(tables.production.get(), tables.npv.get(), kind.n, kind.m, mask,
                           FRONTIER_PARTIAL_PLAN_LIMIT, FrontierStop{}, &reach);
        ASSERT_EQ(part.status, FrontierStatus::built);
        int k = 0;
        while (k < curve.count && curve.production[k] < reach.low) {
          ++k;
        }
        int kept = 0;
        for (; k < curve.count && curve.production[k] <= reach.high; ++k, ++kept) {
          ASSERT_LT(kept, part.frontier.count);
          EXPECT_EQ(bits_of(part.frontier.production[kept]), bits_of(curve.production[k]));
          EXPECT_EQ(bits_of(part.frontier.npv[kept]), bits_of(curve.npv[k]));
          EXPECT_EQ(
              std::vector<std::int32_t>(frontier_plan(part.frontier, kept),
                                        frontier_plan(part.frontier, kept) + kind.n),
              std::vector<std::int32_t>(frontier_plan(curve, k), frontier_plan(curve, k) + kind.n));
        }
        EXPECT_EQ(part.frontier.count, kept);
        if (kept > 0) {
          expect_same_best_points(curve, part.frontier, targets, Weights{3, 15});
        }
        free_frontier(part.frontier);
      }
      free_frontier(whole.frontier);
    }
  }
}

// Each later sum may round up: 3 + 2^24 rounds to 2^24 + 4 and that plus 3 to 2^24 + 8, one
// above the exact sum at each of the two later additions. The best plan's fo is its float NPV,
// above the exact Lagrangian bound of its first mine's partial plan; the bound must add the most
// those roundings can give, or that plan is left out.
TEST(TargetReach, TheBoundAddsWhatTheLaterSumsRoundingUpCanGive) {
  TestMatrix production({{0, 1}, {0, 1}, {0, 1}});
  TestMatrix npv({{3, 0}, {16777216.0f, 0}, {3, 0}});
  const float target = 0.0f;
  const FrontierResult whole =
      build_frontier(production.get(), npv.get(), 3, 2, nullptr, FRONTIER_PARTIAL_PLAN_LIMIT);
  ASSERT_EQ(whole.status, FrontierStatus::built);
  const int best = best_frontier_point(whole.frontier, target, 3.0f, 15.0f);
  ASSERT_EQ(whole.frontier.npv[best], 16777224.0f);  // the exact sum is 16777222
  for (const bool sharpened : {false, true}) {
    SCOPED_TRACE(sharpened ? "sharpened" : "plain floors");
    const FrontierReach reach =
        sharpened
            ? sharpened_reach(production.get(), npv.get(), 3, 2, nullptr, &target, 1, 3.0f, 15.0f,
                              FrontierStop{})
            : target_reach(production.get(), npv.get(), 3, 2, nullptr, &target, 1, 3.0f, 15.0f);
    const FrontierResult part = build_frontier(production.get(), npv.get(), 3, 2, nullptr,
                                               FRONTIER_PARTIAL_PLAN_LIMIT, FrontierStop{}, &reach);
    ASSERT_EQ(part.status, FrontierStatus::built);
    expect_same_best_points(whole.frontier, part.frontier, {target}, Weights{3, 15});
    free_frontier(part.frontier);
  }
  free_frontier(whole.frontier);
}

// The bounds on a partial production are the floats whose completion by each later mine's
// smallest (largest) production ends at the window's high (low) end or within it, the next
// float past them no longer; every prefix of a plan ending in the window lies within them.
TEST(ProductionWindow, TheBoundsAreTheLastFloatsWhoseExtremeCompletionsMeetTheWindow) {
  for (const TableKind& kind : TABLE_KINDS) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      DrawnTables tables = draw_tables(kind, seed);
      const unsigned char* mask = kind.masked ? tables.allowed.data() : nullptr;
      const int n = kind.n;
      const int m = kind.m;
      std::vector<float> smallest(static_cast<std::size_t>(n));
      std::vector<float> largest(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        bool any = false;
        for (int j = 0; j < m; ++j) {
          if (mask != nullptr && mask[i * m + j] == 0) {
            continue;
          }
          const float p = tables.production.get()[i][j];
          smallest[i] = any ? std::min(smallest[i], p) : p;
          largest[i] = any ? std::max(largest[i], p) : p;
          any = true;
        }
      }
      const float low = total_from(0.0f, smallest.data(), 0, n) + 2.5f;
      const float high = low + 1.25f;
      std::vector<float> lowest(static_cast<std::size_t>(n));
      std::vector<float> highest(static_cast<std::size_t>(n));
      production_window(tables.production.get(), n, m, mask, low, high, lowest.data(),
                        highest.data());
      for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(seed) + ", mine " +
                     std::to_string(i));
        EXPECT_LE(total_from(highest[i], smallest.data(), i + 1, n), high);
        EXPECT_GT(total_from(std::nextafter(highest[i], HUGE_VALF), smallest.data(), i + 1, n),
                  high);
        EXPECT_GE(total_from(lowest[i], largest.data(), i + 1, n), low);
        EXPECT_LT(total_from(std::nextafter(lowest[i], -HUGE_VALF), largest.data(), i + 1, n), low);
      }
      // Every allowed plan, its prefixes summed as the build sums them.
      std::vector<std::int32_t> plan(static_cast<std::size_t>(n), 0);
      for (;;) {
        bool permitted = true;
        for (int i = 0; i < n; ++i) {
          permitted = permitted && (mask == nullptr || mask[i * m + plan[i]] != 0);
        }
        const float total =
            selection_totals(plan.data(), tables.production.get(), tables.npv.get(), n).production;
        if (permitted && total >= low && total <= high) {
          float prefix = 0.0f;
          for (int i = 0; i < n; ++i) {
            prefix += tables.production.get()[i][plan[i]];
            EXPECT_GE(prefix, lowest[i]);
            EXPECT_LE(prefix, highest[i]);
          }
        }
        int i = n - 1;
        while (i >= 0 && plan[i] == m - 1) {
          plan[i] = 0;
          --i;
        }
        if (i < 0) {
          break;
        }
        ++plan[i];
      }
    }
  }
}

}  // namespace
