#include "exact/exact_arithmetic_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "exact/bounds/arithmetic_bound.h"
#include "exact/distinct_sums.h"
#include "exact/exact_enumeration.h"
#include "search/objective.h"
#include "tests/support/hard_exact_tables.h"
#include "tests/support/problem_tables.h"
#include "tests/support/test_matrix.h"

namespace {

using Tables = ProblemTables;

constexpr ArithmeticWay WAYS[] = {ArithmeticWay::completions, ArithmeticWay::layers,
                                  ArithmeticWay::tree_walk};

float float_fo(const ExactProblem& problem, const std::int32_t* plan) {
  return objective(plan, problem.production, problem.npv, problem.n, problem.target,
                   problem.shortfall_weight, problem.excess_weight);
}

// The dynamic program with the last r mines as completions, for every r from none to all, from
// the floor of the plan `low` and from the optimum itself (whose ties must all be kept): the
// enumeration's value, smallest plan and count each time.
void expect_every_split_agrees(Tables& t, bool masked, const std::vector<std::int32_t>& low,
                               const std::string& label) {
  const ExactProblem problem = problem_of(t, masked);
  const int n = problem.n;
  ExactTables tables;
  ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
  std::vector<std::int32_t> expected_plan(static_cast<std::size_t>(n));
  const ExactOptimum expected = exact_enumeration(problem, tables, expected_plan.data());
  std::vector<unsigned char> allowed(static_cast<std::size_t>(n * problem.m), 1);
  if (masked) {
    allowed = t.allowed;
  }
  const ArithmeticBounds bounds = build_arithmetic_bounds(problem, tables, allowed.data());
  const double floors[] = {arithmetic_value(tables, exact_value(tables, low.data())),
                           arithmetic_value(tables, expected.value)};
  for (const double floor_double : floors) {
    for (int mines = NO_COMPLETIONS; mines <= n; ++mines) {
      std::vector<std::int32_t> plan(static_cast<std::size_t>(n), -1);
      const DistinctSumsResult found = distinct_sums_optimum(
          problem, tables, bounds, allowed.data(), floor_double,
          std::chrono::steady_clock::time_point::max(), nullptr, plan.data(), mines);
      const auto where = ::testing::Message()
                         << label << " completions " << mines << " floor " << floor_double;
      ASSERT_EQ(found.outcome, DistinctSumsOutcome::solved) << where;
      EXPECT_EQ(compare_exact(tables, found.value, expected.value), 0) << where;
      EXPECT_EQ(plan, expected_plan) << where;
      EXPECT_EQ(found.count, expected.count) << where;
    }
  }
}

// Small enough for the exact enumeration to value every plan: up to 6^6 plans.
TEST(ExactArithmeticSearch, AgreesWithTheExactEnumerationOnTablesMadeToBeHard) {
  std::mt19937 random(7);
  for (const HardKind kind :
       {HardKind::quarters, HardKind::tenths, HardKind::wide, HardKind::near_equal,
        HardKind::shared_rows, HardKind::proportional}) {
    for (int trial = 0; trial < 40; ++trial) {
      const int n = 2 + trial % 5;
      const int m = 2 + trial % 5;
      Tables t = tables_of(&random, kind, n, m);
      const ExactProblem problem = problem_of(t, trial % 3 == 1);
      ExactTables tables;
      ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
      std::vector<std::int32_t> expected_plan(static_cast<std::size_t>(n));
      const ExactOptimum expected = exact_enumeration(problem, tables, expected_plan.data());
      // The dynamic program over distinct sums, with and without completions, and the tree walk
      // that takes over from it.
      for (const ArithmeticWay way : WAYS) {
        std::vector<std::int32_t> plan(static_cast<std::size_t>(n), -1);
        ExactArithmeticSummary summary;
        const ExactOptimum found =
            exact_arithmetic_optimum(problem, tables, plan.data(), nullptr, &summary, way);
        const auto where = ::testing::Message() << "kind " << static_cast<int>(kind) << " trial "
                                                << trial << " way " << static_cast<int>(way);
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

// Every split into completions, from a floor far below the optimum (the plan of every first
// option) and from the optimum itself.
TEST(ExactArithmeticSearch, EverySplitIntoCompletionsAgreesWithTheEnumeration) {
  std::mt19937 random(13);
  for (const HardKind kind :
       {HardKind::quarters, HardKind::tenths, HardKind::wide, HardKind::near_equal,
        HardKind::shared_rows, HardKind::proportional}) {
    for (int trial = 0; trial < 12; ++trial) {
      const int n = 2 + trial % 5;
      const int m = 2 + trial % 4;
      Tables t = tables_of(&random, kind, n, m);
      if (trial % 6 == 5) {
        t.shortfall = -1.5f;  // no bound and no dominance: every sum is kept
      }
      const std::vector<std::int32_t> first_options(static_cast<std::size_t>(n), 0);
      expect_every_split_agrees(
          t, trial % 2 == 1, first_options,
          "kind " + std::to_string(static_cast<int>(kind)) + " trial " + std::to_string(trial));
    }
  }
}

// The last mine's two options tie exactly, one below the target of 10 and one above it (12 - 2
// either way): the best completion of each side, met in turn, must keep the smaller plan, the one
// below, whichever side is met last.
TEST(ExactArithmeticSearch, CompletionsTiedEitherSideOfTheTargetKeepTheSmallerPlan) {
  Tables t = {TestMatrix({{0.0f, 100.0f}, {8.0f, 12.0f}}),
              TestMatrix({{0.0f, -1000.0f}, {12.0f, 12.0f}}),
              {},
              10.0f,
              1.0f,
              1.0f};
  const ExactProblem problem = problem_of(t, false);
  ExactTables tables;
  ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
  const std::vector<unsigned char> allowed(4, 1);
  const ArithmeticBounds bounds = build_arithmetic_bounds(problem, tables, allowed.data());
  const std::vector<std::int32_t> smaller = {0, 0};
  const double floor_double = arithmetic_value(tables, exact_value(tables, smaller.data()));
  for (int mines = NO_COMPLETIONS; mines <= 2; ++mines) {
    std::vector<std::int32_t> plan(2, -1);
    const DistinctSumsResult found = distinct_sums_optimum(
        problem, tables, bounds, allowed.data(), floor_double,
        std::chrono::steady_clock::time_point::max(), nullptr, plan.data(), mines);
    ASSERT_EQ(found.outcome, DistinctSumsOutcome::solved) << mines;
    EXPECT_EQ(plan, smaller) << mines;
    EXPECT_EQ(found.count, plan_count_of(2)) << mines;
  }
}

// Two completions of the last two mines whose keys tie exactly, 2^60 + 192 each, where their
// doubles do not: 2^60 + 192 rounds up to 2^60 + 256, and 2^60 + 96 down to 2^60 before its
// production of 96 is added. The tie is the optimum, and both plans must be counted.
TEST(ExactArithmeticSearch, CompletionsTiedExactlyAreTiedWhereTheirDoublesDiffer) {
  Tables t = {TestMatrix({{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 96.0f}}),
              TestMatrix({{0.0f, 0.0f}, {0x1p60f, 0x1p60f}, {192.0f, 96.0f}}),
              {1, 0, 1, 0, 1, 1},
              1000.0f,
              1.0f,
              1.0f};
  const ExactProblem problem = problem_of(t, true);
  ExactTables tables;
  ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
  std::int32_t expected_plan[3];
  const ExactOptimum expected = exact_enumeration(problem, tables, expected_plan);
  ASSERT_EQ(expected.count, plan_count_of(2));
  const ArithmeticBounds bounds = build_arithmetic_bounds(problem, tables, t.allowed.data());
  for (int mines = NO_COMPLETIONS; mines <= 3; ++mines) {
    std::int32_t plan[3] = {-1, -1, -1};
    const DistinctSumsResult found = distinct_sums_optimum(
        problem, tables, bounds, t.allowed.data(), arithmetic_value(tables, expected.value),
        std::chrono::steady_clock::time_point::max(), nullptr, plan, mines);
    ASSERT_EQ(found.outcome, DistinctSumsOutcome::solved) << mines;
    EXPECT_EQ(compare_exact(tables, found.value, expected.value), 0) << mines;
    EXPECT_EQ(std::vector<std::int32_t>(plan, plan + 3),
              std::vector<std::int32_t>(expected_plan, expected_plan + 3))
        << mines;
    EXPECT_EQ(found.count, expected.count) << mines;
  }
}

// Options that repeat within a mine make the same completions as the first of them: each such
// twin's completions must be counted where the first's went, and bounded out with them, also
// where the first is not allowed and the next equal one leads. Six (production, NPV) pairs a
// mine among nine options, in hundredths, so that most options have twins and the completions of
// three mines (unbounded, where a negative weight keeps every sum) are past the 64 sums where
// twins are looked for; every split, from a low floor and from the optimum, against the
// enumeration.
TEST(ExactArithmeticSearch, CompletionsOfRepeatedOptionsCountEveryTwin) {
  std::mt19937 random(29);
  std::uniform_int_distribution<int> hundredths(0, 900);
  std::uniform_int_distribution<int> pick(0, 5);
  for (int trial = 0; trial < 6; ++trial) {
    const int n = 5;
    const int m = 9;
    std::vector<std::vector<float>> production(static_cast<std::size_t>(n));
    std::vector<std::vector<float>> npv(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      float pair_production[6];
      float pair_npv[6];
      for (int p = 0; p < 6; ++p) {
        pair_production[p] = static_cast<float>(hundredths(random)) / 100.0f;
        pair_npv[p] = static_cast<float>(hundredths(random) - 300) / 100.0f;
      }
      for (int k = 0; k < m; ++k) {
        const int p = pick(random);
        production[static_cast<std::size_t>(i)].push_back(pair_production[p]);
        npv[static_cast<std::size_t>(i)].push_back(pair_npv[p]);
      }
    }
    Tables t = {TestMatrix(production),
                TestMatrix(npv),
                std::vector<unsigned char>(static_cast<std::size_t>(n * m), 1),
                static_cast<float>(9 * n) / 2.0f,
                3.0f,
                15.0f};
    if (trial % 4 >= 2) {
      t.shortfall = -1.5f;  // no bound and no dominance: the layers keep every sum
    }
    const bool masked = trial % 2 == 1;
    for (std::size_t cell = 0; masked && cell < t.allowed.size(); cell += 3) {
      t.allowed[cell] = 0;  // option 0 of some mines: the next equal option leads its twins
    }
    // The low floor is the plan of each mine's first allowed option.
    std::vector<std::int32_t> first_options(static_cast<std::size_t>(n), 0);
    for (int i = 0; masked && i < n; ++i) {
      while (
          t.allowed[static_cast<std::size_t>(i * m + first_options[static_cast<std::size_t>(i)])] ==
          0) {
        ++first_options[static_cast<std::size_t>(i)];
      }
    }
    expect_every_split_agrees(t, masked, first_options, "trial " + std::to_string(trial));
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
      ExactArithmeticSummary walk_summary;
      const ExactOptimum by_walk = exact_arithmetic_optimum(
          problem, tables, walked.data(), nullptr, &walk_summary, ArithmeticWay::tree_walk);
      ASSERT_TRUE(walk_summary.ties_proven)
          << "kind " << static_cast<int>(kind) << " trial " << trial;
      for (const ArithmeticWay way : {ArithmeticWay::completions, ArithmeticWay::layers}) {
        std::vector<std::int32_t> programmed(static_cast<std::size_t>(n));
        const ExactOptimum by_program =
            exact_arithmetic_optimum(problem, tables, programmed.data(), nullptr, nullptr, way);
        const auto where = ::testing::Message() << "kind " << static_cast<int>(kind) << " trial "
                                                << trial << " way " << static_cast<int>(way);
        EXPECT_EQ(compare_exact(tables, by_walk.value, by_program.value), 0) << where;
        EXPECT_EQ(walked, programmed) << where;
        EXPECT_EQ(by_walk.count, by_program.count) << where;
      }
    }
  }
}

// Where the walk cannot count the ties (NPV proportional to production, whole permutations), the
// layers alone are the check of the completions, on tables with a mask and without.
TEST(ExactArithmeticSearch, TheCompletionsAndTheLayersAgreeOnLargerTables) {
  std::mt19937 random(17);
  for (const HardKind kind :
       {HardKind::proportional, HardKind::quarters, HardKind::shared_rows, HardKind::tenths}) {
    for (int trial = 0; trial < 6; ++trial) {
      const int n = 8 + 2 * trial;
      const int m = 3 + trial % 3;
      Tables t = tables_of(&random, kind, n, m);
      const ExactProblem problem = problem_of(t, trial % 2 == 1);
      ExactTables tables;
      ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
      std::vector<std::int32_t> layered(static_cast<std::size_t>(n));
      std::vector<std::int32_t> completed(static_cast<std::size_t>(n));
      ExactArithmeticSummary layers_summary;
      ExactArithmeticSummary completions_summary;
      const ExactOptimum by_layers = exact_arithmetic_optimum(
          problem, tables, layered.data(), nullptr, &layers_summary, ArithmeticWay::layers);
      const ExactOptimum by_completions =
          exact_arithmetic_optimum(problem, tables, completed.data(), nullptr, &completions_summary,
                                   ArithmeticWay::completions);
      const auto where = ::testing::Message()
                         << "kind " << static_cast<int>(kind) << " trial " << trial;
      ASSERT_TRUE(layers_summary.ties_proven) << where;
      ASSERT_TRUE(completions_summary.ties_proven) << where;
      EXPECT_EQ(compare_exact(tables, by_layers.value, by_completions.value), 0) << where;
      EXPECT_EQ(layered, completed) << where;
      EXPECT_EQ(by_layers.count, by_completions.count) << where;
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
  PlanCount all = plan_count_of(1);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(multiply_plans(&all, 16));
  }
  // The layers too, as they keep the counts of the first mines' sums, which pass 2^64 here.
  for (const ArithmeticWay way : {ArithmeticWay::completions, ArithmeticWay::layers}) {
    std::int32_t plan[20];
    ExactArithmeticSummary summary;
    const ExactOptimum found =
        exact_arithmetic_optimum(problem, tables, plan, nullptr, &summary, way);
    EXPECT_TRUE(summary.ties_proven);
    EXPECT_EQ(found.count, all);
    EXPECT_EQ(std::vector<std::int32_t>(plan, plan + 20), std::vector<std::int32_t>(20, 0));
    EXPECT_EQ(exact_value_approximation(tables, found.value), 45.0);
  }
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
      for (const ArithmeticWay way : WAYS) {
        std::int32_t plan[5];
        const ExactOptimum found =
            exact_arithmetic_optimum(problem, tables, plan, nullptr, nullptr, way);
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
    for (const ArithmeticWay way : WAYS) {
      ExactRequest request;
      request.interrupted = true;
      ExactArithmeticSummary summary;
      std::int32_t plan[6];
      const ExactOptimum found =
          exact_arithmetic_optimum(problem, tables, plan, &request, &summary, way);
      EXPECT_FALSE(summary.optimum_proven);
      EXPECT_FALSE(summary.ties_proven);
      EXPECT_EQ(compare_exact(tables, found.value, exact_value(tables, plan)), 0);
      EXPECT_LE(compare_exact(tables, found.value, expected.value), 0);
      EXPECT_GE(summary.upper_bound,
                static_cast<double>(exact_value_approximation(tables, expected.value)))
          << trial << " " << static_cast<int>(way);
      EXPECT_EQ(found.float_value, float_fo(problem, plan));
      short_of_it = compare_exact(tables, found.value, expected.value) < 0;
    }
    first_plan_short += short_of_it ? 1 : 0;
  }
  EXPECT_EQ(first_plan_short, 4);
}

}  // namespace
