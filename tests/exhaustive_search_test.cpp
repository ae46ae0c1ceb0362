#include "exact/exhaustive_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "exact/plain_enumeration.h"
#include "search/objective.h"
#include "tests/example_tables.h"
#include "tests/test_matrix.h"

namespace {

// Tables whose entries are drawn from a few small values, so that many selections tie, some
// entries are negative and totals often hit the target exactly.
std::vector<std::vector<float>> coarse_table(std::mt19937& values, int n, int m, int low, int high,
                                             float step) {
  std::uniform_int_distribution<int> pick(low, high);
  std::vector<std::vector<float>> rows(static_cast<std::size_t>(n),
                                       std::vector<float>(static_cast<std::size_t>(m)));
  for (auto& row : rows) {
    for (auto& cell : row) {
      cell = static_cast<float>(pick(values)) * step;
    }
  }
  return rows;
}

TEST(ExhaustiveSearch, AgreesWithThePlainEnumerationOnSmallInstances) {
  std::mt19937 values(2026u);
  int instances = 0;
  for (int n = 1; n <= 4; ++n) {
    for (int m = 1; m <= 5; ++m) {
      for (int repeat = 0; repeat < 6; ++repeat, ++instances) {
        SCOPED_TRACE("n=" + std::to_string(n) + " m=" + std::to_string(m) +
                     " repeat=" + std::to_string(repeat));
        // Odd repeats use fractional steps, where single-precision rounding of the sums matters.
        const float step = repeat % 2 == 0 ? 1.0f : 0.1f;
        TestMatrix production(coarse_table(values, n, m, 0, 4, step));
        TestMatrix npv(coarse_table(values, n, m, -2, 2, step));
        const float target = static_cast<float>(n) * 2.0f * step;
        std::vector<std::int32_t> expected(static_cast<std::size_t>(n));
        const Optimum reference =
            plain_enumeration(production.get(), npv.get(), n, m, target, 3, 15, expected.data());
        for (const int threads : {1, 3}) {
          std::vector<std::int32_t> found(static_cast<std::size_t>(n), -1);
          const Optimum optimum = exhaustive_search(production.get(), npv.get(), n, m, target, 3,
                                                    15, threads, found.data());
          EXPECT_EQ(optimum.value, reference.value);
          EXPECT_EQ(optimum.count, reference.count);
          EXPECT_EQ(found, expected);
          EXPECT_EQ(objective(found.data(), production.get(), npv.get(), n, target, 3, 15),
                    optimum.value);
        }
      }
    }
  }
  EXPECT_EQ(instances, 120);
}

TEST(ExhaustiveSearch, AmongEqualValuesTheSmallestSelectionWins) {
  // Every selection is worth the same: all 4^3 tie and the first one wins.
  TestMatrix flat({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
  std::int32_t found[3] = {-1, -1, -1};
  Optimum optimum = exhaustive_search(flat.get(), flat.get(), 3, 4, 3.0f, 3, 15, 2, found);
  EXPECT_EQ(optimum.value, 3.0f);
  EXPECT_EQ(optimum.count, 64);
  EXPECT_EQ(std::vector<std::int32_t>(found, found + 3), (std::vector<std::int32_t>{0, 0, 0}));
  // Nine selections tie for the best value of 2, spread over several of the search's tasks;
  // the lexicographically first, {0, 2, 1}, wins.
  TestMatrix production({{0, 5, 5}, {0, 0, 5}, {0, 5, 0}});
  TestMatrix npv({{0, 1, 1}, {0, 0, 1}, {0, 1, 0}});
  optimum = exhaustive_search(production.get(), npv.get(), 3, 3, 10.0f, 3, 15, 4, found);
  EXPECT_EQ(optimum.value, 2.0f);
  EXPECT_EQ(optimum.count, 9);
  EXPECT_EQ(std::vector<std::int32_t>(found, found + 3), (std::vector<std::int32_t>{0, 2, 1}));
}

// The shipped example, searched both ways over all 16^7 selections.
TEST(ExhaustiveSearch, FindsTheOptimumOfTheExampleTables) {
  ExampleTables tables(EXAMPLES_DIRECTORY);
  float** production_rows = tables.production.data();
  float** npv_rows = tables.npv.data();
  std::int32_t fast[7];
  std::int32_t plain[7];
  const Optimum optimum =
      exhaustive_search(production_rows, npv_rows, 7, 16, 90.0f, 3, 15, 0, fast);
  const Optimum reference =
      plain_enumeration(production_rows, npv_rows, 7, 16, 90.0f, 3, 15, plain);
  EXPECT_EQ(optimum.value, reference.value);
  EXPECT_EQ(optimum.count, reference.count);
  EXPECT_EQ(std::vector<std::int32_t>(fast, fast + 7), std::vector<std::int32_t>(plain, plain + 7));
  EXPECT_EQ(std::vector<std::int32_t>(fast, fast + 7),
            (std::vector<std::int32_t>{10, 8, 12, 10, 13, 8, 12}));
  EXPECT_EQ(optimum.value, 111.499985f);
}

}  // namespace
