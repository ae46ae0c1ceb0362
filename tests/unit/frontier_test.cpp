/*
 * Checks the curve of best NPV for each total production, and the choices read from it, against
 * slower references. A curve comes from build_frontier, is read by point index once its status is
 * built, and goes back through free_frontier. The functions that pick the best point take that
 * curve with a target and two weights and give an index into it, which frontier_value turns into a
 * value. The references are a brute-force walk and a plain enumeration on small drawn tables, and
 * the exact search on the example tables. Plans are compared as well as values, so the rule for
 * ties is tested too.
 */
#include "tradeoff/frontier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "exact/exact_search.h"
#include "exact/plain_enumeration.h"
#include "search/objective.h"
#include "tests/support/curve_table_kinds.h"
#include "tests/support/example_matrices.h"
#include "tests/support/test_matrix.h"
#include "tradeoff/sensitivity.h"

namespace {

// What the brute force keeps for one production: the highest NPV seen so far and the first plan
// that reached it.
struct PlainPoint {
  float npv;
  std::vector<std::int32_t> plan;
};

// The curve by brute force: every allowed plan in lexicographic order, its totals from
// selection_totals, the first plan of the highest NPV kept for each production.
std::map<float, PlainPoint> plain_frontier(float** production, float** npv, int n, int m,
                                           const unsigned char* allowed) {
  // Keyed by the float total itself, so two plans share an entry only when their rounded
  // productions are equal. The map iterates in ascending production, the order the built curve is
  // compared in.
  std::map<float, PlainPoint> curve;
  std::vector<std::int32_t> plan(static_cast<std::size_t>(n), 0);
  for (;;) {
    bool permitted = true;
    for (int i = 0; i < n; ++i) {
      // The mask is row-major, m flags to a mine, and a null mask permits every option.
      permitted = permitted && (allowed == nullptr || allowed[i * m + plan[i]] != 0);
    }
    if (permitted) {
      const SelectionTotals totals = selection_totals(plan.data(), production, npv, n);
      const auto found = curve.find(totals.production);
      if (found == curve.end()) {
        // Plans come in lexicographic order and only a strictly higher NPV replaces an entry, so
        // among equal NPVs the smallest plan stays.
        curve.emplace(totals.production, PlainPoint{totals.npv, plan});
      } else if (totals.npv > found->second.npv) {
        found->second = {totals.npv, plan};
      }
    }
    // Step to the next plan as an odometer with the last mine turning fastest: with m = 3, {0, 1,
    // 2} becomes {0, 2, 0}. When every mine is at its last option, i falls to -1 and the walk is
    // over.
    int i = n - 1;
    while (i >= 0 && plan[i] == m - 1) {
      plan[i] = 0;
      --i;
    }
    if (i < 0) {
      return curve;
    }
    ++plan[i];
  }
}

// Each row gives the number of mines, the options per mine, the generators of production and NPV,
// and whether options are masked. The sizes keep brute force cheap: the largest has 6^5 = 7776
// plans. Near 2^24 neighbouring floats are 1 or 2 apart, so small differences of NPV vanish in the
// sums and make ties.
const TableKind TABLE_KINDS[] = {
    {"tenths and hundredths", 5, 5, tenths, hundredths, false},
    {"small integers, many ties", 6, 4, small_integer, small_integer, false},
    {"NPVs rounded away near 2^24", 5, 6, few_productions, near_two_to_24, false},
    {"NPVs rounded away, 7 mines", 7, 3, few_productions, near_two_to_24, false},
    {"negative productions", 4, 7, signed_tenths, hundredths, false},
    {"some options not allowed", 5, 5, tenths, hundredths, true},
    {"one mine", 1, 9, tenths, hundredths, false},
};

TEST(Frontier, EachPointIsThePlainEnumerationsBestNpvAndSmallestPlanForItsProduction) {
  for (const TableKind& kind : TABLE_KINDS) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(seed));
      DrawnTables tables = draw_tables(kind, seed);
      TestMatrix& production = tables.production;
      TestMatrix& npv = tables.npv;
      const unsigned char* mask = kind.masked ? tables.allowed.data() : nullptr;
      const auto expected = plain_frontier(production.get(), npv.get(), kind.n, kind.m, mask);
      const FrontierResult built = build_frontier(production.get(), npv.get(), kind.n, kind.m, mask,
                                                  FRONTIER_PARTIAL_PLAN_LIMIT);
      ASSERT_EQ(built.status, FrontierStatus::built);
      const Frontier& curve = built.frontier;
      // Checked before the loop, which indexes the curve by the position in the expected map.
      ASSERT_EQ(curve.count, static_cast<int>(expected.size()));
      int k = 0;
      for (const auto& [total, point] : expected) {
        SCOPED_TRACE(k);
        // Comparing bits is stricter than ==, which takes 0.0 and -0.0 as equal.
        EXPECT_EQ(bits_of(curve.production[k]), bits_of(total));
        EXPECT_EQ(bits_of(curve.npv[k]), bits_of(point.npv));
        // Plans lie end to end, n options to a point, so point k owns entries k * n up to (k + 1)
        // * n.
        EXPECT_EQ(
            std::vector<std::int32_t>(curve.plans + k * kind.n, curve.plans + (k + 1) * kind.n),
            point.plan);
        ++k;
      }
      free_frontier(curve);
    }
  }
}

TEST(Frontier, RefusesACurveAboveTheLimitAndAMineWithNoOption) {
  // Powers of two and small sums of them add exactly in float, so no two of the 27 plans share a
  // production and none can be merged away.
  TestMatrix production({{1, 2, 3}, {0.5f, 0.25f, 0.125f}, {8, 16, 32}});
  TestMatrix npv = TestMatrix::filled(3, 3, 1.0f);
  // 3 plans for mine 1, 9 for mine 2 (all of distinct production), 27 for mine 3.
  const FrontierResult small = build_frontier(production.get(), npv.get(), 3, 3, nullptr, 26);
  // The mine reported counts from 0: 9 partial plans after mine 1 fit within 26, and the 27 at
  // mine 2 do not. A limit of 27 is enough, so the limit itself is still allowed.
  EXPECT_EQ(small.status, FrontierStatus::too_large);
  EXPECT_EQ(small.mine, 2);
  const FrontierResult enough = build_frontier(production.get(), npv.get(), 3, 3, nullptr, 27);
  ASSERT_EQ(enough.status, FrontierStatus::built);
  EXPECT_EQ(enough.frontier.count, 27);
  free_frontier(enough.frontier);

  // The middle row is all 0, so mine 1 has no option and no plan exists, whatever the limit.
  const unsigned char allowed[] = {1, 1, 1, 0, 0, 0, 1, 1, 1};
  const FrontierResult none = build_frontier(production.get(), npv.get(), 3, 3, allowed, 100);
  EXPECT_EQ(none.status, FrontierStatus::no_plan);
  EXPECT_EQ(none.mine, 1);
}

// The optimum for a target is the curve's best point: its fo is the exact search's to the bit,
// and its plan the exact search's (the smallest plan of that fo).
TEST(Frontier, TheBestPointAtEachTargetIsTheExactOptimum) {
  const ExampleMatrices tables(EXAMPLES_DIRECTORY);
  const FrontierResult built = build_frontier(tables.production.data(), tables.npv.data(), 7, 16,
                                              nullptr, FRONTIER_PARTIAL_PLAN_LIMIT);
  ASSERT_EQ(built.status, FrontierStatus::built);
  const Frontier& curve = built.frontier;
  struct Weights {
    int shortfall;
    int excess;
  };
  // Unequal weights on either side, equal ones, and both 0, where missing the target costs
  // nothing.
  for (const Weights w : {Weights{3, 15}, Weights{1, 1}, Weights{40, 2}, Weights{0, 0}}) {
    float targets[81];
    // From 70 to 110 in steps of 0.5 is 40 / 0.5 + 1 = 81 targets, which exactly fills the array.
    const int count = targets_in_range(70.0, 110.0, 0.5, targets, 81);
    ASSERT_EQ(count, 81);
    std::vector<int> best(static_cast<std::size_t>(count));
    best_points_for_targets(curve, targets, count, static_cast<float>(w.shortfall),
                            static_cast<float>(w.excess), best.data());
    for (int t = 0; t < count; ++t) {
      SCOPED_TRACE(std::to_string(targets[t]) + " " + std::to_string(w.shortfall) + "/" +
                   std::to_string(w.excess));
      std::int32_t plan[7];
      const Optimum optimum =
          exact_optimum(tables.production.data(), tables.npv.data(), 7, 16, targets[t], w.shortfall,
                        w.excess, ExactBounds{}, 1, plan);
      const int k = best[static_cast<std::size_t>(t)];
      // The value worked out from the point's stored totals must match the search's, and so must
      // the objective recomputed below from the point's plan. Together they tie the stored totals
      // to the stored plan.
      EXPECT_EQ(bits_of(frontier_value(curve, k, targets[t], static_cast<float>(w.shortfall),
                                       static_cast<float>(w.excess))),
                bits_of(optimum.value));
      EXPECT_EQ(std::vector<std::int32_t>(curve.plans + k * 7, curve.plans + k * 7 + 7),
                std::vector<std::int32_t>(plan, plan + 7));
      EXPECT_EQ(bits_of(objective(curve.plans + k * 7, tables.production.data(), tables.npv.data(),
                                  7, targets[t], w.shortfall, w.excess)),
                bits_of(optimum.value));
    }
  }
  free_frontier(curve);
}

TEST(Frontier, TheBestPointMatchesThePlainEnumerationOnTablesOfTies) {
  for (const TableKind& kind : TABLE_KINDS) {
    // The curve and the enumeration below are both run without a mask, so the masked kind would
    // add nothing of its own.
    if (kind.masked) {
      continue;
    }
    SCOPED_TRACE(kind.name);
    // Seeded afresh for each kind, so a kind's tables do not depend on those before it. Production
    // and NPV draw in turn from this one generator, so changing the order of the draws changes the
    // tables.
    std::mt19937 g(7);
    std::vector<std::vector<float>> p(kind.n, std::vector<float>(kind.m));
    std::vector<std::vector<float>> v(kind.n, std::vector<float>(kind.m));
    for (int i = 0; i < kind.n; ++i) {
      for (int j = 0; j < kind.m; ++j) {
        p[i][j] = kind.production(g);
        v[i][j] = kind.npv(g);
      }
    }
    TestMatrix production(p);
    TestMatrix npv(v);
    const FrontierResult built = build_frontier(production.get(), npv.get(), kind.n, kind.m,
                                                nullptr, FRONTIER_PARTIAL_PLAN_LIMIT);
    ASSERT_EQ(built.status, FrontierStatus::built);
    for (const float target : {0.0f, 1.0f, 2.5f, 4.0f, 9.0f, 30.0f}) {
      SCOPED_TRACE(target);
      std::vector<std::int32_t> plan(static_cast<std::size_t>(kind.n));
      const Optimum optimum = plain_enumeration(production.get(), npv.get(), kind.n, kind.m, target,
                                                3, 15, plan.data());
      // The single-target form of the choice, held to the enumeration's value and its plan.
      const int k = best_frontier_point(built.frontier, target, 3.0f, 15.0f);
      EXPECT_EQ(bits_of(frontier_value(built.frontier, k, target, 3.0f, 15.0f)),
                bits_of(optimum.value));
      EXPECT_EQ(std::vector<std::int32_t>(built.frontier.plans + k * kind.n,
                                          built.frontier.plans + (k + 1) * kind.n),
                plan);
    }
    free_frontier(built.frontier);
  }
}

TEST(Sensitivity, TargetsRunFromTheFirstToTheLastInSteps) {
  struct Case {
    double first, last, step;
    int count;
    float last_target;
  };
  // The last target may fall short of the end: from 80 to 100 by 3, 20 / 3 leaves 6 whole steps,
  // so 7 targets ending at 98.
  const Case cases[] = {
      {80, 100, 1, 21, 100.0f},
      {80, 100, 0.1, 201, 100.0f},  // 80 + 200 x 0.1 lies a hair above
                                    // 100 in double
      {90, 90, 1, 1, 90.0f},
      {80, 100, 3, 7, 98.0f},
      {-2.5, 2.5, 2.5, 3, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ":" + std::to_string(c.last) + ":" +
                 std::to_string(c.step));
    float targets[300];
    ASSERT_EQ(targets_in_range(c.first, c.last, c.step, targets, 300), c.count);
    EXPECT_EQ(targets[0], static_cast<float>(c.first));
    EXPECT_EQ(targets[c.count - 1], c.last_target);
    for (int t = 1; t < c.count; ++t) {
      // Each target is first + t * step in double, rounded once to float, so rounding does not
      // build up as it would by repeated adding.
      EXPECT_EQ(targets[t], static_cast<float>(c.first + t * c.step));
    }
  }
  // The range has 101 targets; a count above the capacity tells the caller that they did not fit.
  float few[5];
  EXPECT_GT(targets_in_range(0, 100, 1, few, 5), 5);
}

// A caller sizes its arrays by the count returned, so it must never pass capacity + 1, nor may
// a target be written past capacity. Far from 0 a step of 1 is lost in first + k step, which
// once stayed at or below the last target long enough to pass any capacity.
TEST(Sensitivity, TargetsStayWithinTheirCapacityWhereTheStepIsLostInTheSum) {
  struct Case {
    double first, last, step;
    int capacity;
    int count;
  };
  // Doubles near 1e18 are 128 apart, so adding or taking 10 changes nothing. In the third case
  // 99968 / 10.00001 is about 9996.8, giving 9996 steps and 9997 targets. The range of 101 targets
  // with room for 5 reports 6, capacity + 1.
  const Case cases[] = {
      {1e18 - 10, 1e18 + 10, 1, 21, 1},  // both ends round to 1e18: one target
      {1e17, 1e17, 1, 21, 1},
      {1e18, 1000000000000100000.0, 10.00001, 10000, 9997},  // the span rounds to 99968
      {0, 100, 1, 5, 6},
      {0, 4, 1, 5, 5},
  };
  // Lies below every range in the cases, so no valid target can be mistaken for it.
  constexpr float UNTOUCHED = -7.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ":" + std::to_string(c.last) + ":" +
                 std::to_string(c.step));
    // Three cells beyond the capacity show a write past the end.
    std::vector<float> targets(static_cast<std::size_t>(c.capacity) + 3, UNTOUCHED);
    EXPECT_EQ(targets_in_range(c.first, c.last, c.step, targets.data(), c.capacity), c.count);
    // With no array the count must be the same, so a caller can ask for it first.
    EXPECT_EQ(targets_in_range(c.first, c.last, c.step, nullptr, c.capacity), c.count);
    for (std::size_t t = static_cast<std::size_t>(c.capacity); t < targets.size(); ++t) {
      EXPECT_EQ(targets[t], UNTOUCHED) << t;
    }
    // The count may be capacity + 1, one more than the targets that were stored.
    const int written = std::min(c.count, c.capacity);
    for (int t = 0; t < written; ++t) {
      // The ends are rounded to float like the targets, since a rounded target may lie just
      // outside the double range.
      EXPECT_GE(static_cast<double>(targets[static_cast<std::size_t>(t)]),
                static_cast<double>(static_cast<float>(c.first)));
      EXPECT_LE(static_cast<double>(targets[static_cast<std::size_t>(t)]),
                static_cast<double>(static_cast<float>(c.last)));
    }
  }
}

// A stop already come ends the build at its first mine with no curve, and the targets before
// their first; the same stop not come, or none, lets both finish.
TEST(Frontier, TheStopEndsTheBuildAndTheTargets) {
  const ExampleMatrices tables(EXAMPLES_DIRECTORY);
  const auto now = std::chrono::steady_clock::now();
  // The stops hold the addresses of these flags, so the flags must outlive every call given a
  // stop.
  const std::atomic<bool> set{true};
  const std::atomic<bool> unset{false};
  struct Case {
    const char* name;
    FrontierStop stop;
    bool stops;
  };
  // The first two cases each have just one reason to stop. The hour keeps a deadline to come from
  // passing during the test.
  const Case cases[] = {
      {"Ctrl-C", {&set, now + std::chrono::hours(1)}, true},
      {"deadline passed", {&unset, now - std::chrono::seconds(1)}, true},
      {"deadline to come", {&unset, now + std::chrono::hours(1)}, false},
      {"none", {}, false},
  };
  // Built with no stop, so the targets have a full curve to work on even in the cases where the
  // build is stopped.
  const FrontierResult whole = build_frontier(tables.production.data(), tables.npv.data(), 7, 16,
                                              nullptr, FRONTIER_PARTIAL_PLAN_LIMIT);
  ASSERT_EQ(whole.status, FrontierStatus::built);
  float targets[21];
  ASSERT_EQ(targets_in_range(80, 100, 1, targets, 21), 21);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FrontierResult built = build_frontier(tables.production.data(), tables.npv.data(), 7, 16,
                                                nullptr, FRONTIER_PARTIAL_PLAN_LIMIT, c.stop);
    int points[21];
    const int done =
        best_points_for_targets(whole.frontier, targets, 21, 3.0f, 15.0f, points, c.stop);
    if (c.stops) {
      EXPECT_EQ(built.status, FrontierStatus::stopped);
      EXPECT_EQ(built.mine, 0);
      // The return value counts the targets finished. Only the other branch has a second curve to
      // free.
      EXPECT_EQ(done, 0);
    } else {
      ASSERT_EQ(built.status, FrontierStatus::built);
      EXPECT_EQ(built.frontier.count, whole.frontier.count);
      EXPECT_EQ(done, 21);
      free_frontier(built.frontier);
    }
  }
  free_frontier(whole.frontier);
}

}  // namespace
