#include "exact/exact_arithmetic_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "exact/exact_enumeration.h"
#include "search/objective.h"
#include "tests/support/hard_exact_tables.h"
#include "tests/support/problem_tables.h"
#include "tests/support/test_matrix.h"

namespace {

using Tables = ProblemTables;

float float_fo(const ExactProblem& problem, const std::int32_t* plan) {
  return objective(plan, problem.production, problem.npv, problem.n, problem.target,
                   problem.shortfall_weight, problem.excess_weight);
}

// Small enough for the exact enumeration to value every plan: up to 6^6 plans.
TEST(ExactArithmeticSearch, AgreesWithTheExactEnumerationOnTablesMadeToBeHard) {
  std::mt19937 random(7);
  for (const HardKind kind : {HardKind::quarters, HardKind::tenths, HardKind::wide,
                              HardKind::near_equal, HardKind::shared_rows}) {
    for (int trial = 0; trial < 40; ++trial) {
      const int n = 2 + trial % 5;
      const int m = 2 + trial % 5;
      Tables t = tables_of(&random, kind, n, m);
      const ExactProblem problem = problem_of(t, trial % 3 == 1);
      ExactTables tables;
      ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
      std::vector<std::int32_t> expected_plan(static_cast<std::size_t>(n));
      const ExactOptimum expected = exact_enumeration(problem, tables, expected_plan.data());
      // The dynamic program over distinct sums, and the tree walk that takes over from it.
      for (const bool distinct_sums : {true, false}) {
        std::vector<std::int32_t> plan(static_cast<std::size_t>(n), -1);
        ExactArithmeticSummary summary;
        const ExactOptimum found = exact_arithmetic_optimum(problem, tables, plan.data(), nullptr,
                                                            &summary, distinct_sums);
        const auto where = ::testing::Message() << "kind " << static_cast<int>(kind) << " trial "
                                                << trial << " distinct sums " << distinct_sums;
        EXPECT_TRUE(summary.optimum_proven) << where;
        EXPECT_TRUE(summary.ties_proven) << where;
        EXPECT_EQ(compare_exact(tables, found.value, expected.value), 0) << where;
        EXPECT_EQ(plan, expected_plan) << where;
        EXPECT_EQ(found.count, expected.count) << where;
        EXPECT_EQ(found.float_value, float_fo(problem, plan.data())) << where;
      }
    }
  }
}

// Beyond the enumeration's reach the two searches are each other's check: the dynamic program's
// merged and dominated sums against the walk's plans one by one.
TEST(ExactArithmeticSearch, TheDynamicProgramAndTheTreeWalkAgreeOnLargerTables) {
  std::mt19937 random(5);
  for (const HardKind kind : {HardKind::tenths, HardKind::wide, HardKind::near_equal}) {
    for (int trial = 0; trial < 6; ++trial) {
      const int n = 10 + 2 * trial;
      const int m = 3 + trial % 3;
      Tables t = tables_of(&random, kind, n, m);
      const ExactProblem problem = problem_of(t, trial % 2 == 1);
      ExactTables tables;
      ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
      std::vector<std::int32_t> walked(static_cast<std::size_t>(n));
      std::vector<std::int32_t> programmed(static_cast<std::size_t>(n));
      ExactArithmeticSummary walk_summary;
      const ExactOptimum by_walk =
          exact_arithmetic_optimum(problem, tables, walked.data(), nullptr, &walk_summary, false);
      const ExactOptimum by_program =
          exact_arithmetic_optimum(problem, tables, programmed.data(), nullptr, nullptr, true);
      const auto where = ::testing::Message()
                         << "kind " << static_cast<int>(kind) << " trial " << trial;
      ASSERT_TRUE(walk_summary.ties_proven) << where;
      EXPECT_EQ(compare_exact(tables, by_walk.value, by_program.value), 0) << where;
      EXPECT_EQ(walked, programmed) << where;
      EXPECT_EQ(by_walk.count, by_program.count) << where;
    }
  }
}

// Every plan of 20 mines of 16 equal options ties: 16^20 of them, past any machine integer.
TEST(ExactArithmeticSearch, CountsTiesPastTwoToTheSixtyFour) {
  Tables t = {
      TestMatrix::filled(20, 16, 4.5f), TestMatrix::filled(20, 16, 2.25f), {}, 90.0f, 3.0f, 15.0f};
  const ExactProblem problem = problem_of(t, false);
  ExactTables tables;
  ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
  std::int32_t plan[20];
  ExactArithmeticSummary summary;
  const ExactOptimum found = exact_arithmetic_optimum(problem, tables, plan, nullptr, &summary);
  PlanCount all = plan_count_of(1);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(multiply_plans(&all, 16));
  }
  EXPECT_TRUE(summary.ties_proven);
  EXPECT_EQ(found.count, all);
  EXPECT_EQ(std::vector<std::int32_t>(plan, plan + 20), std::vector<std::int32_t>(20, 0));
  EXPECT_EQ(exact_value_approximation(tables, found.value), 45.0);
}

// Weights of 0 free a side of the target, and a negative weight leaves no bound: every plan is
// valued, and the answers stay the enumeration's.
TEST(ExactArithmeticSearch, AgreesWithTheEnumerationWhateverTheWeights) {
  std::mt19937 random(11);
  for (const float shortfall : {0.0f, 3.0f, -2.0f}) {
    for (const float excess : {0.0f, 15.0f, -1.0f}) {
      Tables t = tables_of(&random, HardKind::tenths, 5, 4);
      t.shortfall = shortfall;
      t.excess = excess;
      const ExactProblem problem = problem_of(t, false);
      ExactTables tables;
      ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
      std::int32_t expected_plan[5];
      const ExactOptimum expected = exact_enumeration(problem, tables, expected_plan);
      for (const bool distinct_sums : {true, false}) {
        std::int32_t plan[5];
        const ExactOptimum found =
            exact_arithmetic_optimum(problem, tables, plan, nullptr, nullptr, distinct_sums);
        EXPECT_EQ(compare_exact(tables, found.value, expected.value), 0) << shortfall << excess;
        EXPECT_EQ(std::vector<std::int32_t>(plan, plan + 5),
                  std::vector<std::int32_t>(expected_plan, expected_plan + 5));
        EXPECT_EQ(found.count, expected.count);
      }
    }
  }
}

// Stopped before its first node, the search holds a real plan, valued exactly, and a bound that
// the optimum does not pass.
TEST(ExactArithmeticSearch, StoppedItGivesARealPlanAndABoundAboveTheOptimum) {
  std::mt19937 random(3);
  // The bound matters where the first plan is not the optimum: the tables are drawn until a few
  // of those have been met.
  int first_plan_short = 0;
  for (int trial = 0; trial < 200 && first_plan_short < 4; ++trial) {
    Tables t = tables_of(&random, HardKind::tenths, 6, 5);
    const ExactProblem problem = problem_of(t, false);
    ExactTables tables;
    ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
    std::int32_t expected_plan[6];
    const ExactOptimum expected = exact_enumeration(problem, tables, expected_plan);
    bool short_of_it = false;
    for (const bool distinct_sums : {true, false}) {
      ExactRequest request;
      request.interrupted = true;
      ExactArithmeticSummary summary;
      std::int32_t plan[6];
      const ExactOptimum found =
          exact_arithmetic_optimum(problem, tables, plan, &request, &summary, distinct_sums);
      EXPECT_FALSE(summary.optimum_proven);
      EXPECT_FALSE(summary.ties_proven);
      EXPECT_EQ(compare_exact(tables, found.value, exact_value(tables, plan)), 0);
      EXPECT_LE(compare_exact(tables, found.value, expected.value), 0);
      EXPECT_GE(summary.upper_bound,
                static_cast<double>(exact_value_approximation(tables, expected.value)))
          << trial << " " << distinct_sums;
      EXPECT_EQ(found.float_value, float_fo(problem, plan));
      short_of_it = compare_exact(tables, found.value, expected.value) < 0;
    }
    first_plan_short += short_of_it ? 1 : 0;
  }
  EXPECT_EQ(first_plan_short, 4);
}

}  // namespace
