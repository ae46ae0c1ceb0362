#include "exact/float_room.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "exact/exact_bounds.h"
#include "exact/exact_enumeration.h"
#include "exact/prepared_tables.h"
#include "search/objective.h"
#include "tests/support/problem_tables.h"

namespace {

ProblemTables random_tables(std::mt19937* random, int n, int m) {
  std::uniform_real_distribution<float> entry(-50.0f, 400.0f);
  std::vector<std::vector<float>> production(static_cast<std::size_t>(n),
                                             std::vector<float>(static_cast<std::size_t>(m)));
  std::vector<std::vector<float>> npv = production;
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < m; ++k) {
      production[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = entry(*random);
      npv[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = entry(*random) * 3.0f;
    }
  }
  std::vector<unsigned char> allowed(static_cast<std::size_t>(n * m), 1);
  for (int i = 0; i < n; ++i) {
    allowed[static_cast<std::size_t>(i * m + m - 1)] = 0;  // the largest entries may go
  }
  return {
      TestMatrix(std::move(production)), TestMatrix(std::move(npv)), allowed, 700.0f, 3.0f, 15.0f};
}

// The room is the float search's own margin at the root, over the same allowed options: the
// search proves its optimum with that margin, so the exact optimum confines it by as much.
TEST(FloatRoom, IsTheFloatSearchsMarginAtTheRoot) {
  std::mt19937 random(17);
  for (int trial = 0; trial < 12; ++trial) {
    ProblemTables t = random_tables(&random, 3 + trial, 2 + trial % 4);
    for (const bool masked : {false, true}) {
      const ExactProblem problem = problem_of(t, masked);
      const PreparedTables prepared = build_prepared_tables(problem, ExactBounds{});
      EXPECT_EQ(float_room(problem), completion_margin(problem, prepared, 0, 0.0f, 0.0f))
          << trial << " " << masked;
    }
  }
}

// And it holds: no plan's float fo lies farther from its exact value.
TEST(FloatRoom, BoundsTheDistanceOfEveryPlansFloatFoFromItsExactValue) {
  std::mt19937 random(23);
  ProblemTables t = random_tables(&random, 5, 4);
  const ExactProblem problem = problem_of(t, false);
  ExactTables tables;
  ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
  const double room = float_room(problem);
  double widest = 0.0;
  std::vector<std::int32_t> plan(5, 0);
  for (int code = 0; code < 4 * 4 * 4 * 4 * 4; ++code) {
    for (int i = 0, rest = code; i < 5; ++i, rest /= 4) {
      plan[static_cast<std::size_t>(i)] = rest % 4;
    }
    const float fo = objective(plan.data(), problem.production, problem.npv, 5, problem.target,
                               problem.shortfall_weight, problem.excess_weight);
    const long double exact = exact_value_approximation(tables, exact_value(tables, plan.data()));
    widest = std::max(widest, static_cast<double>(std::fabs(fo - exact)));
  }
  EXPECT_GT(widest, 0.0);  // the table rounds
  EXPECT_LE(widest, room);
}

// A negative weight leaves no bound.
TEST(FloatRoom, IsInfiniteWithANegativeWeight) {
  std::mt19937 random(29);
  ProblemTables t = random_tables(&random, 3, 3);
  t.shortfall = -1.0f;
  EXPECT_EQ(float_room(problem_of(t, false)), INFINITY);
}

}  // namespace
