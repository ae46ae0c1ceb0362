#include "exact/exact_enumeration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "exact/plain_enumeration.h"
#include "search/objective.h"
#include "tests/support/objective_in_double.h"
#include "tests/support/problem_tables.h"
#include "tests/support/test_matrix.h"

namespace {

ExactProblem problem_of(TestMatrix& production, TestMatrix& npv, float target, float shortfall,
                        float excess, const unsigned char* allowed = nullptr) {
  return {production.get(),
          npv.get(),
          static_cast<int>(production.rows.size()),
          static_cast<int>(production.rows[0].size()),
          target,
          shortfall,
          excess,
          allowed};
}

struct Valued {
  double value;
  std::vector<std::int32_t> plan;
};

// Every allowed plan valued in double, best first and among equal values the smaller plan
// first: the brute force the exact enumeration is held to.
std::vector<Valued> ranked_in_double(const ExactProblem& problem) {
  std::vector<Valued> all;
  std::int64_t plans = 1;
  for (int i = 0; i < problem.n; ++i) {
    plans *= problem.m;
  }
  for (std::int64_t code = 0; code < plans; ++code) {
    std::vector<std::int32_t> plan(static_cast<std::size_t>(problem.n));
    std::int64_t rest = code;
    bool allowed = true;
    for (int i = problem.n - 1; i >= 0; --i, rest /= problem.m) {
      plan[i] = static_cast<std::int32_t>(rest % problem.m);
      allowed =
          allowed && (problem.allowed == nullptr ||
                      problem.allowed[static_cast<std::size_t>(i) * problem.m + plan[i]] != 0);
    }
    if (allowed) {
      all.push_back({objective_in_double(problem, plan.data()), plan});
    }
  }
  std::sort(all.begin(), all.end(), [](const Valued& a, const Valued& b) {
    return a.value > b.value || (a.value == b.value && a.plan < b.plan);
  });
  return all;
}

float float_fo(const ExactProblem& problem, const std::int32_t* plan) {
  return objective(plan, problem.production, problem.npv, problem.n, problem.target,
                   problem.shortfall_weight, problem.excess_weight);
}

// Found by a search over random tables of 3 mines x 3 options (productions in [512, 1024) on a
// digit of 2^-14, NPVs in [1024, 2048) on 2^-13), the first whose float and exact optima are
// different plans. Doubles value it exactly: sums of three entries and the deviation from the
// target stay within 27 binary digits, and the weights 3 and 1.5 add 2.
TEST(ExactEnumeration, FindsTheExactOptimumWhereTheFloatOneIsAnotherPlan) {
  TestMatrix production({{766.283447f, 865.510742f, 886.359253f},
                         {777.631897f, 695.74762f, 951.332336f},
                         {945.283081f, 577.159851f, 894.654114f}});
  TestMatrix npv({{1252.86523f, 1501.7915f, 1606.74084f},
                  {1658.56653f, 1318.07458f, 1655.87573f},
                  {1155.9696f, 1983.32776f, 1824.08972f}});
  const ExactProblem problem = problem_of(production, npv, 2497.57104f, 3.0f, 1.5f);
  ExactTables tables;
  ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
  std::int32_t exact_best[3];
  const ExactOptimum exact = exact_enumeration(problem, tables, exact_best);
  std::int32_t float_best[3];
  const Optimum in_float = plain_enumeration(problem.production, problem.npv, 3, 3, problem.target,
                                             3.0f, 1.5f, float_best);
  const std::vector<Valued> ranked = ranked_in_double(problem);
  EXPECT_EQ(std::vector<std::int32_t>(exact_best, exact_best + 3), ranked[0].plan);
  EXPECT_NE(std::vector<std::int32_t>(float_best, float_best + 3), ranked[0].plan);
  EXPECT_EQ(exact_value_approximation(tables, exact.value), ranked[0].value);
  EXPECT_EQ(exact.count, plan_count_of(1));
  // The float fo of the exact optimum, beside the float optimum's, which the rounding puts above.
  EXPECT_EQ(exact.float_value, float_fo(problem, exact_best));
  EXPECT_GT(in_float.value, exact.float_value);
  EXPECT_LT(objective_in_double(problem, float_best), ranked[0].value);
}

// Tables whose sums tie often: entries whole multiples of 1/4 below 16, a target of a multiple
// of 1/4 below 64 and weights multiples of 1/4 below 4, all exact in double; and a mask that
// takes options away from some mines.
ProblemTables tie_tables(std::mt19937* random, int n, int m, bool masked) {
  std::uniform_int_distribution<int> entry(0, 12);
  auto table = [&]() {
    std::vector<std::vector<float>> rows(static_cast<std::size_t>(n),
                                         std::vector<float>(static_cast<std::size_t>(m)));
    for (auto& row : rows) {
      for (float& x : row) {
        x = static_cast<float>(entry(*random)) / 4.0f;
      }
    }
    return rows;
  };
  std::vector<unsigned char> allowed(static_cast<std::size_t>(n * m), 1);
  if (masked) {
    for (int i = 0; i < n; ++i) {
      // Option 0 stays, so that every mine keeps one.
      for (int j = 1; j < m; ++j) {
        allowed[static_cast<std::size_t>(i * m + j)] = (*random)() % 3 != 0 ? 1 : 0;
      }
    }
  }
  std::uniform_int_distribution<int> weight(0, 12);
  return {TestMatrix(table()),
          TestMatrix(table()),
          allowed,
          static_cast<float>(entry(*random) * 2) / 4.0f,
          static_cast<float>(weight(*random)) / 4.0f,
          static_cast<float>(weight(*random)) / 4.0f};
}

TEST(ExactEnumeration, AgreesWithAnExactBruteForceOnTheOptimumTiesKBestAndBetterCounts) {
  std::mt19937 random(42);
  for (int trial = 0; trial < 60; ++trial) {
    const int n = 2 + trial % 4;
    const int m = 2 + trial % 3;
    ProblemTables t = tie_tables(&random, n, m, trial % 2 == 1);
    const ExactProblem problem = problem_of(t, true);
    ExactTables tables;
    ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
    const std::vector<Valued> ranked = ranked_in_double(problem);

    std::vector<std::int32_t> best(static_cast<std::size_t>(n));
    const ExactOptimum optimum = exact_enumeration(problem, tables, best.data());
    std::uint64_t ties = 0;
    while (ties < ranked.size() && ranked[ties].value == ranked[0].value) {
      ++ties;
    }
    EXPECT_EQ(best, ranked[0].plan) << trial;
    EXPECT_EQ(optimum.count, plan_count_of(ties)) << trial;
    EXPECT_EQ(optimum.float_value, float_fo(problem, best.data())) << trial;

    // More than the plans there are, to see the list stop at the last of them.
    const int k = static_cast<int>(ranked.size()) / 2 + trial % 5 * 10;
    std::vector<std::int32_t> plans(static_cast<std::size_t>(k * n));
    std::vector<ExactValue> values(static_cast<std::size_t>(k));
    std::vector<float> float_values(static_cast<std::size_t>(k));
    const int kept =
        exact_k_best(problem, tables, k, plans.data(), values.data(), float_values.data());
    ASSERT_EQ(kept, std::min<int>(k, static_cast<int>(ranked.size()))) << trial;
    for (int r = 0; r < kept; ++r) {
      const std::int32_t* plan = plans.data() + static_cast<std::size_t>(r * n);
      EXPECT_EQ(std::vector<std::int32_t>(plan, plan + n), ranked[r].plan) << trial << " " << r;
      EXPECT_EQ(exact_value_approximation(tables, values[r]), ranked[r].value) << trial;
      EXPECT_EQ(float_values[r], float_fo(problem, plan)) << trial;
    }

    for (std::size_t r = 0; r < ranked.size(); r += 1 + ranked.size() / 7) {
      std::uint64_t better = 0;
      for (const Valued& other : ranked) {
        better += other.value > ranked[r].value ? 1 : 0;
      }
      EXPECT_EQ(exact_count_better(problem, tables, ranked[r].plan.data()), plan_count_of(better))
          << trial << " " << r;
    }
  }
}

TEST(ExactEnumeration, CountsAPlanEveryOtherPlanTiesAndTakesTheFirst) {
  TestMatrix production({{0.1f, 0.2f}, {0.2f, 0.1f}});
  TestMatrix npv({{1.0f, 2.0f}, {2.0f, 1.0f}});
  const ExactProblem problem = problem_of(production, npv, 0.3f, 20.0f, 20.0f);
  ExactTables tables;
  ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
  std::int32_t best[2];
  const ExactOptimum optimum = exact_enumeration(problem, tables, best);
  // (0 0) and (1 1) take the same two floats from other mines, NPV 3: they tie exactly, the
  // first in lexicographic order taken; (1 0) and (0 1) lie 0.1 from the target, a penalty of 2,
  // with NPVs 4 and 2.
  EXPECT_EQ(optimum.count, plan_count_of(2));
  EXPECT_EQ(best[0], 0);
  EXPECT_EQ(best[1], 0);
  const std::int32_t second[2] = {1, 1};
  EXPECT_EQ(exact_count_better(problem, tables, second), plan_count_of(0));
  const std::int32_t third[2] = {1, 0};
  EXPECT_EQ(exact_count_better(problem, tables, third), plan_count_of(2));
  const std::int32_t last[2] = {0, 1};
  EXPECT_EQ(exact_count_better(problem, tables, last), plan_count_of(3));
}

}  // namespace
