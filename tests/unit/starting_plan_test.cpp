/*
 * Builds small random problems, asks for a starting plan and holds it against two references: the
 * objective recomputed from the plan, and the optimum that plain enumeration finds on the same
 * tables. The six repeats at each size vary the grain of the tables, the penalty weights and
 * whether some options are forbidden.
 */
#include "exact/starting_plan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "exact/plain_enumeration.h"
#include "exact/prepared_tables.h"
#include "search/objective.h"
#include "tests/support/test_matrix.h"

namespace {

// Each cell is a whole number from low to high, both included, times step, so step sets the grain
// of the table.
std::vector<std::vector<float>> random_rows(std::mt19937& random, int n, int m, int low, int high,
                                            float step) {
  std::uniform_int_distribution<int> pick(low, high);
  std::vector<std::vector<float>> rows(static_cast<std::size_t>(n),
                                       std::vector<float>(static_cast<std::size_t>(m)));
  for (auto& row : rows) {
    for (auto& cell : row) {
      cell = static_cast<float>(pick(random)) * step;
    }
  }
  return rows;
}

// The search prunes against the starting plan's value, so that value must be the objective of
// a real allowed plan, bit for bit, and so never above the optimum. Tables on a grain of 0.1,
// whose double totals differ from the float ones, test that neither the double screen of the
// single changes nor the dive's bounds ever stand in for `objective`.
TEST(StartingPlan, IsARealAllowedPlanValuedByTheObjective) {
  std::mt19937 random(1307u);
  const float steps[] = {1.0f, 0.1f, 0.37f};
  for (int n = 1; n <= 6; ++n) {
    for (int m = 1; m <= 6; ++m) {
      for (int repeat = 0; repeat < 6; ++repeat) {
        SCOPED_TRACE("n=" + std::to_string(n) + " m=" + std::to_string(m) +
                     " repeat=" + std::to_string(repeat));
        // The remainders combine: each grain comes up twice, once with either pair of weights, and
        // one of the two has forbidden options. The grain 1.0, for example, is used by repeat 0
        // with everything allowed and by repeat 3 with a mask.
        const float step = steps[repeat % 3];
        TestMatrix production(random_rows(random, n, m, 0, 40, step));
        TestMatrix npv(random_rows(random, n, m, -20, 30, step));
        std::vector<unsigned char> allowed(static_cast<std::size_t>(n * m), 1);
        if (repeat % 2 == 1) {
          std::uniform_int_distribution<int> option(0, m - 1);
          for (int i = 0; i < n; ++i) {
            for (int j = 0; j < m; ++j) {
              allowed[static_cast<std::size_t>(i * m + j)] = random() % 3 != 0 ? 1 : 0;
            }
            // Leaves each mine at least one allowed option. Without it a row could be all zeros,
            // often so when m is 1, and no allowed plan would exist.
            allowed[static_cast<std::size_t>(i * m + option(random))] = 1;
          }
        }
        // Productions average 20 steps a mine, so the target lies near the middle of the reachable
        // totals and plans can fall on both sides of it.
        const float target = static_cast<float>(n) * 20.0f * step + 0.05f;
        const float shortfall = repeat < 3 ? 3.0f : 0.5f;
        const float excess = repeat < 3 ? 15.0f : 2.25f;
        const ExactProblem problem{production.get(), npv.get(), n,      m,
                                   target,           shortfall, excess, allowed.data()};
        const PreparedTables tables = build_prepared_tables(problem, ExactBounds{});
        std::vector<std::int32_t> plan;
        const float value = starting_plan(problem, tables, &plan);
        ASSERT_EQ(plan.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
          ASSERT_NE(allowed[static_cast<std::size_t>(i * m + plan[static_cast<std::size_t>(i)])],
                    0);
        }
        // Comparing the bits is stricter than comparing floats, which would take 0.0 and -0.0 as
        // equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value),
                  std::bit_cast<std::uint32_t>(objective(plan.data(), production.get(), npv.get(),
                                                         n, target, shortfall, excess)));
        std::vector<std::int32_t> best(static_cast<std::size_t>(n));
        const Optimum optimum = plain_enumeration(production.get(), npv.get(), n, m, target,
                                                  shortfall, excess, best.data(), allowed.data());
        // No tolerance is given: a starting value even one float above the optimum fails.
        EXPECT_LE(value, optimum.value);
      }
    }
  }
}

}  // namespace
