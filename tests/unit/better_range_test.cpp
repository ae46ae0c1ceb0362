// The float counts that bracket the exact count of better plans: the count above any threshold
// in double against every plan's fo compared with it, and the range against the exact
// enumeration on tables whose float and exact orders part near the given plan.
#include "exact/better_range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "exact/better_by_sums.h"
#include "exact/exact_enumeration.h"
#include "exact/exact_search.h"
#include "exact/float_room.h"
#include "exact/plain_enumeration.h"
#include "exact/prepared_tables.h"
#include "search/objective.h"
#include "tests/support/every_fo.h"
#include "tests/support/hard_exact_tables.h"
#include "tests/support/plan_count_text.h"

namespace {

PlanCount count_above(const std::vector<float>& values, double threshold) {
  PlanCount count;
  for (const float v : values) {
    if (static_cast<double>(v) > threshold) {
      add_one_plan(&count);
    }
  }
  return count;
}

TEST(FloatAtOrBelow, IsTheLargestFloatNotAboveTheThreshold) {
  struct Case {
    const char* name;
    double threshold;
    float expected;
  };
  const Case cases[] = {
      {"a float", 1.5, 1.5f},
      {"just above a float", 1.5 + 0x1p-40, 1.5f},
      {"just below a float", 1.5 - 0x1p-40, std::nextafter(1.5f, 0.0f)},
      {"half way, which rounds up to even", 1.0 + 0x1p-23 + 0x1p-24, 1.0f + 0x1p-23f},
      {"half way, which rounds down to even", 1.0 + 0x1p-24, 1.0f},
      {"negative, just below a float", -2.0 - 0x1p-40, std::nextafter(-2.0f, -4.0f)},
      {"zero", 0.0, 0.0f},
      {"below the least subnormal", 0x1p-160, 0.0f},
      {"the largest float", static_cast<double>(FLT_MAX), FLT_MAX},
      {"past the largest float", 1e300, FLT_MAX},
      {"below the least float", -1e300, -INFINITY},
      {"+inf", INFINITY, INFINITY},
      {"-inf", -INFINITY, -INFINITY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(float_at_or_below(c.threshold), c.expected);
  }
  EXPECT_TRUE(std::isnan(float_at_or_below(NAN)));
}

// At every plan's fo, a hair either side of it in double, half way between two neighbouring
// values, and past every plan, the count above a threshold in double is the number of plans whose
// fo is above it; at the plans' own values it is also plain_count_above's.
TEST(BetterRange, TheFloatCountAboveADoubleIsThePlansAboveIt) {
  std::mt19937 random(31);
  for (const HardKind kind :
       {HardKind::tenths, HardKind::near_equal, HardKind::quarters, HardKind::wide}) {
    for (int trial = 0; trial < 6; ++trial) {
      const int n = 3 + trial % 3;
      const int m = 3 + trial % 2;
      ProblemTables t = tables_of(&random, kind, n, m);
      const ExactProblem problem = problem_of(t, trial % 2 == 1);
      std::vector<float> values = every_fo(problem);
      std::sort(values.begin(), values.end());
      std::vector<double> thresholds = {-INFINITY, INFINITY, -1e300, 1e300};
      for (std::size_t i = 0; i < values.size(); i += 1 + values.size() / 12) {
        const double v = values[i];
        thresholds.insert(thresholds.end(), {v, v + std::fabs(v) * 0x1p-30 + 0x1p-140,
                                             v - std::fabs(v) * 0x1p-30 - 0x1p-140});
        if (i + 1 < values.size()) {
          thresholds.push_back((v + static_cast<double>(values[i + 1])) / 2.0);
        }
      }
      for (const double threshold : thresholds) {
        SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind) << " trial " << trial
                                          << " threshold " << threshold);
        const FloatCount count = float_count_above(problem, threshold, 1 + trial % 2, nullptr);
        EXPECT_TRUE(count.proven);
        EXPECT_EQ(count.counted, count_above(values, threshold));
        EXPECT_TRUE(count.has_at_most);
        EXPECT_EQ(count.at_most, count.counted);
        if (static_cast<double>(static_cast<float>(threshold)) == threshold) {
          EXPECT_EQ(count.counted,
                    plain_count_above(problem.production, problem.npv, n, m, problem.target,
                                      problem.shortfall_weight, problem.excess_weight,
                                      static_cast<float>(threshold), problem.allowed));
        }
      }
    }
  }
}

// For plans of every rank, the two float counts bracket the exact enumeration's count, and so
// does the range made with a stopped exact count's lower bound. The kinds include tables whose
// float order is not the exact one near the plan.
TEST(BetterRange, TheRangeHoldsTheExactCount) {
  std::mt19937 random(37);
  int apart = 0;  // plans whose float count at their own fo is not their exact count
  for (const HardKind kind : {HardKind::near_equal, HardKind::tenths, HardKind::wide,
                              HardKind::proportional, HardKind::quarters}) {
    for (int trial = 0; trial < 10; ++trial) {
      const int n = 3 + trial % 3;
      const int m = 3 + trial % 2;
      ProblemTables t = tables_of(&random, kind, n, m);
      const ExactProblem problem = problem_of(t, trial % 3 == 1);
      ExactTables tables;
      ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
      const double room = float_room(problem);
      ASSERT_TRUE(std::isfinite(room));
      constexpr int K = 400;
      std::vector<std::int32_t> plans(static_cast<std::size_t>(K) * n);
      std::vector<ExactValue> values(K);
      std::vector<float> floats(K);
      const int count =
          exact_k_best(problem, tables, K, plans.data(), values.data(), floats.data());
      for (int r = 0; r < count; r += 1 + count / 15) {
        SCOPED_TRACE(::testing::Message()
                     << "kind " << static_cast<int>(kind) << " trial " << trial << " rank " << r);
        const std::int32_t* plan = plans.data() + static_cast<std::ptrdiff_t>(r) * n;
        const PlanCount truth = exact_count_better(problem, tables, plan);
        const FloatThresholds at = float_thresholds(problem, tables, values[r], room);
        EXPECT_LT(at.high, at.low);
        const FloatCount low = float_count_above(problem, at.low, 1, nullptr);
        const FloatCount high = float_count_above(problem, at.high, 1, nullptr);
        ASSERT_TRUE(low.proven && high.proven);
        EXPECT_FALSE(truth < low.counted);
        EXPECT_FALSE(high.counted < truth);
        apart += float_count_above(problem, floats[r], 1, nullptr).counted == truth ? 0 : 1;
        // A stopped exact count's lower bound, nothing or the truth itself, and the float ends.
        for (const PlanCount& least : {PlanCount{}, truth}) {
          const BetterRange range = better_range(least, low, high);
          EXPECT_FALSE(truth < range.least);
          ASSERT_TRUE(range.has_most);
          EXPECT_FALSE(range.most < truth);
          EXPECT_FALSE(range.most < range.least);
          if (least == truth) {
            EXPECT_EQ(range.least, truth);  // the better of the two lower bounds is kept
          }
        }
      }
    }
  }
  EXPECT_GT(apart, 0) << "no plan's float count differed from its exact count";
}

// A float count stopped before its first pair has counted nothing and leaves every plan open;
// stopped anywhere, over the sums or with the tree walk taking over, it brackets the count.
TEST(BetterRange, AStoppedFloatCountBracketsTheCount) {
  std::mt19937 random(41);
  ProblemTables t = tables_of(&random, HardKind::tenths, 8, 6);
  const ExactProblem problem = problem_of(t, true);
  const PreparedTables tables = build_prepared_tables(problem, ExactBounds{});
  const PlanCount& all = tables.count[8];
  std::vector<float> values = every_fo(problem);
  std::sort(values.begin(), values.end());
  for (const float threshold : {-INFINITY, values[values.size() / 2], values[values.size() - 2]}) {
    const PlanCount truth = count_above(values, threshold);
    for (const std::int64_t limit : {sum_limit_for(1), std::int64_t{30}}) {
      for (const int microseconds : {-1, 0, 200, 2000}) {
        SCOPED_TRACE(::testing::Message() << "threshold " << threshold << " limit " << limit
                                          << " deadline " << microseconds);
        BetterCompletions completions = better_completions_for(problem, tables);
        ExactRequest request;
        request.interrupted = microseconds < 0;
        request.deadline =
            std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
        PlanCount better;
        PlanCount at_most;
        int walked_from = -1;
        const SumsOutcome outcome =
            count_better_by_sums(problem, tables, &completions, threshold, request, 2, limit,
                                 &better, &at_most, &walked_from);
        EXPECT_FALSE(truth < better);
        EXPECT_FALSE(at_most < truth);
        EXPECT_FALSE(all < at_most);
        if (outcome == SumsOutcome::counted) {
          EXPECT_EQ(better, truth);
          EXPECT_EQ(at_most, truth);
        }
        if (microseconds <= 0) {
          EXPECT_EQ(outcome, SumsOutcome::stopped);
          EXPECT_EQ(better, PlanCount{});
          EXPECT_EQ(at_most, all);
        }
      }
    }
    // The same through the search's entry point, whose summary carries the bound.
    ExactRequest request;
    request.deadline = std::chrono::steady_clock::now();
    ExactSummary summary;
    const PlanCount met =
        count_better_plans(problem, ExactBounds{}, 1, threshold, &request, &summary);
    EXPECT_FALSE(summary.completed);
    EXPECT_TRUE(summary.has_better_bound);
    EXPECT_FALSE(truth < met);
    EXPECT_FALSE(summary.better_at_most < truth);
    const FloatCount stopped = float_count_above(problem, threshold, 1, &request);
    EXPECT_FALSE(stopped.proven);
    ASSERT_TRUE(stopped.has_at_most);
    EXPECT_EQ(stopped.at_most, all);
  }
}

}  // namespace
