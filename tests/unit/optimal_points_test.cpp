#include "tradeoff/optimal_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/curve_table_kinds.h"
#include "tradeoff/frontier.h"

namespace {

struct Weights {
  float shortfall;
  float excess;
};

// Whether the kind's fo are rounded by more than its ties: near 2^24 a point best at some target
// may lose at its own production by a rounding.
struct Kind {
  TableKind table;
  bool rounded;
};
const Kind TABLE_KINDS[] = {
    {{"tenths and hundredths", 5, 5, tenths, hundredths, false}, false},
    {{"small integers, many ties", 6, 4, small_integer, small_integer, false}, false},
    {{"NPVs rounded away near 2^24", 5, 6, few_productions, near_two_to_24, false}, true},
    {{"negative productions", 4, 7, signed_tenths, hundredths, false}, false},
    {{"some options not allowed", 5, 5, tenths, hundredths, true}, false},
    {{"one mine", 1, 9, tenths, hundredths, false}, false},
};

// How far, in double, point k lies above the highest fo another point has at its production.
double height_over_others(const Frontier& curve, int k, Weights w) {
  double others = -1e300;
  for (int q = 0; q < curve.count; ++q) {
    if (q != k) {
      const double distance = static_cast<double>(curve.production[k]) - curve.production[q];
      others = std::max(
          others, curve.npv[q] - (distance > 0 ? w.shortfall * distance : -w.excess * distance));
    }
  }
  return curve.npv[k] - others;
}

const Weights WEIGHTS[] = {{3.0f, 15.0f}, {15.0f, 3.0f}, {1.0f, 1.0f}, {0.0f, 2.0f}, {0.25f, 0.0f}};

// The points that are best_frontier_point at some target: at every production of the curve, at
// each midpoint between two, beyond both ends, and on a grid of a hundred targets in between.
std::vector<unsigned char> best_somewhere(const Frontier& curve, Weights w) {
  std::vector<float> targets;
  const float low = curve.production[0];
  const float high = curve.production[curve.count - 1];
  for (int k = 0; k < curve.count; ++k) {
    targets.push_back(curve.production[k]);
    if (k + 1 < curve.count) {
      targets.push_back(0.5f * (curve.production[k] + curve.production[k + 1]));
    }
  }
  targets.push_back(low - 100.0f);
  targets.push_back(high + 100.0f);
  for (int q = 0; q <= 100; ++q) {
    targets.push_back(low + (high - low) * static_cast<float>(q) / 100.0f);
  }
  std::vector<unsigned char> best(static_cast<std::size_t>(curve.count), 0);
  for (const float target : targets) {
    best[best_frontier_point(curve, target, w.shortfall, w.excess)] = 1;
  }
  return best;
}

TEST(OptimalPoints, AreThePointsBestAtSomeTarget) {
  for (const Kind& each : TABLE_KINDS) {
    const TableKind& kind = each.table;
    for (unsigned seed = 1; seed <= 5; ++seed) {
      DrawnTables tables = draw_tables(kind, seed);
      const unsigned char* mask = kind.masked ? tables.allowed.data() : nullptr;
      const FrontierResult built = build_frontier(tables.production.get(), tables.npv.get(), kind.n,
                                                  kind.m, mask, FRONTIER_PARTIAL_PLAN_LIMIT);
      ASSERT_EQ(built.status, FrontierStatus::built);
      const Frontier& curve = built.frontier;
      for (const Weights w : WEIGHTS) {
        SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(seed) + ", weights " +
                     std::to_string(w.shortfall) + " " + std::to_string(w.excess));
        std::vector<unsigned char> marked(static_cast<std::size_t>(curve.count), 7);
        mark_optimal_points(curve, w.shortfall, w.excess, marked.data());
        const std::vector<unsigned char> best = best_somewhere(curve, w);
        if (!each.rounded) {
          EXPECT_EQ(marked, best);
        }
        // Where rounding decides, a point marked is still best somewhere (at its production), and
        // one best somewhere but not marked ties the others within a rounding of 2^24.
        for (int k = 0; k < curve.count; ++k) {
          SCOPED_TRACE(k);
          EXPECT_TRUE(marked[k] == 0 || best[k] == 1);
          if (best[k] == 1 && marked[k] == 0) {
            EXPECT_LE(std::fabs(height_over_others(curve, k, w)), 16.0);
          }
        }
      }
      free_frontier(curve);
    }
  }
}

// Hand-made curves whose optimal points can be read off: a tent's peak hides the points below
// its slopes, a point exactly on a slope ties and loses to the smaller plan or wins it, and a
// point a float step above a slope is still optimal.
TEST(OptimalPoints, FollowTheTentsOfTheOtherPoints) {
  struct Case {
    const char* name;
    std::vector<float> production;
    std::vector<float> npv;
    std::vector<std::int32_t> plans;  // one option a plan
    Weights w;
    std::vector<unsigned char> expected;
  };
  const Case cases[] = {
      // From (10, 100), slope 3 down to the right reaches 94 at 12 and slope 15 down to the left
      // reaches 85 at 9.
      {"below both slopes", {9, 10, 12}, {84, 100, 93}, {0, 1, 2}, {3, 15}, {0, 1, 0}},
      {"above both slopes", {9, 10, 12}, {86, 100, 95}, {0, 1, 2}, {3, 15}, {1, 1, 1}},
      {"on a slope, larger plan", {10, 12}, {100, 94}, {0, 1}, {3, 15}, {1, 0}},
      {"on a slope, smaller plan", {10, 12}, {100, 94}, {1, 0}, {3, 15}, {1, 1}},
      {"one float step above", {10, 12}, {100, 94.00001f}, {0, 1}, {3, 15}, {1, 1}},
      {"a high point far off", {0, 5, 1000}, {0, 1, 100000}, {0, 1, 2}, {3, 15}, {0, 0, 1}},
      {"one point", {4}, {-2}, {0}, {3, 15}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> production = c.production;
    std::vector<float> npv = c.npv;
    std::vector<std::int32_t> plans = c.plans;
    const Frontier curve{static_cast<int>(production.size()), 1, production.data(), npv.data(),
                         plans.data()};
    std::vector<unsigned char> marked(production.size(), 7);
    mark_optimal_points(curve, c.w.shortfall, c.w.excess, marked.data());
    EXPECT_EQ(marked, c.expected);
    EXPECT_EQ(marked, best_somewhere(curve, c.w));
  }
}

}  // namespace
