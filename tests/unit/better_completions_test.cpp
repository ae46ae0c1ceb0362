#include "exact/better_completions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "exact/exact_search.h"
#include "exact/plain_enumeration.h"
#include "exact/prepared_tables.h"
#include "search/objective.h"
#include "tests/support/drawn_table.h"
#include "tests/support/plan_count_text.h"
#include "tests/support/test_matrix.h"

namespace {

using Table = std::vector<std::vector<float>>;

struct Case {
  const char* name;
  int n;
  int m;
  Draw npv;
  Draw production;
  float target;
  float shortfall_weight;
  float excess_weight;
  // Options not allowed, as mine * m + option; a mine fixed to one option lists all the others.
  std::vector<int> excluded;
  bool tabled;     // the count tables the last mines (false: the weights or sizes forbid it)
  bool unrounded;  // no sum of the plans is rounded
};

// Tenths and hundredths are not floats, so their sums round; whole numbers below 2^24 do not;
// sums of odd whole numbers just past 2^24 do, by one unit at most.
const Case CASES[] = {
    {"tenths, the program's weights",
     6,
     6,
     {-1000, 3000, 0.01f},
     {0, 200, 0.1f},
     40.0f,
     3,
     15,
     {},
     true,
     false},
    {"a fixed mine and excluded options",
     5,
     8,
     {-1000, 3000, 0.01f},
     {0, 200, 0.1f},
     35.0f,
     3,
     15,
     {8, 9, 10, 12, 13, 14, 15, 32, 34, 37, 7},
     true,
     false},
    {"another target, weights that are not whole",
     6,
     6,
     {-1000, 3000, 0.01f},
     {0, 200, 0.1f},
     33.3f,
     0.7f,
     2.5f,
     {},
     true,
     false},
    {"shortfall free", 5, 8, {-1000, 3000, 0.01f}, {0, 200, 0.1f}, 35.0f, 0, 4, {}, true, false},
    {"excess free", 5, 8, {-1000, 3000, 0.01f}, {0, 200, 0.1f}, 35.0f, 5, 0, {}, true, false},
    {"magnitudes whose sums round",
     5,
     8,
     {-900000, 900000, 0.37f},
     {1, 300000, 0.0013f},
     700.0f,
     3,
     15,
     {},
     true,
     false},
    {"small whole numbers, many ties",
     6,
     6,
     {0, 9, 1.0f},
     {0, 9, 1.0f},
     27.0f,
     3,
     15,
     {},
     true,
     true},
    {"whole numbers up to the exact limit",
     3,
     8,
     {0, 30, 1.0f},
     {2796000, 2796180, 2.0f},
     0.0f,
     1,
     1,
     {},
     true,
     true},
    {"odd whole numbers just past the exact limit",
     3,
     8,
     {0, 30, 1.0f},
     {2796000, 2796250, 2.0f},
     0.0f,
     1,
     1,
     {},
     true,
     false},
    {"four mines of three options",
     4,
     3,
     {-1000, 3000, 0.01f},
     {0, 200, 0.1f},
     20.0f,
     3,
     15,
     {5},
     true,
     false},
    {"one mine", 1, 5, {-1000, 3000, 0.01f}, {0, 200, 0.1f}, 10.0f, 3, 15, {}, true, false},
    {"a negative weight",
     5,
     8,
     {-1000, 3000, 0.01f},
     {0, 200, 0.1f},
     35.0f,
     -2,
     3,
     {},
     false,
     false},
    {"sums that could overflow",
     4,
     6,
     {-3, 3, 1e38f},
     {0, 200, 0.1f},
     35.0f,
     3,
     15,
     {},
     false,
     false},
};

// The counts above the optimum, plan values met at random, one float beside each of them and the
// infinities agree with the plain enumeration, for the bounds as they are and with the last
// mines alone, with and without the memo of equal sums, on one thread and several.
TEST(BetterCompletions, CountsAgreeWithThePlainEnumeration) {
  std::mt19937 random(2412u);
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    Table npv_rows = draw(random, c.n, c.m, c.npv);
    Table production_rows = draw(random, c.n, c.m, c.production);
    if (c.production.step == 2.0f) {
      // Odd: a sum of three is odd, so a float rounds it once it passes 2^24.
      for (auto& row : production_rows) {
        for (auto& cell : row) {
          cell += 1.0f;
        }
      }
    }
    TestMatrix production(production_rows);
    TestMatrix npv(npv_rows);
    std::vector<unsigned char> allowed(static_cast<std::size_t>(c.n * c.m), 1);
    for (const int cell : c.excluded) {
      allowed[static_cast<std::size_t>(cell)] = 0;
    }
    const ExactProblem problem{production.get(),   npv.get(),       c.n,           c.m, c.target,
                               c.shortfall_weight, c.excess_weight, allowed.data()};
    const PreparedTables tables = build_prepared_tables(problem, ExactBounds{});
    const BetterCompletions completions = better_completions_for(problem, tables);
    ASSERT_EQ(completions.mines > 0, c.tabled);
    EXPECT_EQ(completions.unrounded, c.unrounded);

    std::vector<std::int32_t> plan(static_cast<std::size_t>(c.n));
    const Optimum optimum =
        plain_enumeration(production.get(), npv.get(), c.n, c.m, c.target, c.shortfall_weight,
                          c.excess_weight, plan.data(), allowed.data());
    std::vector<float> thresholds = {-INFINITY, INFINITY};
    for (int drawn = 0; drawn < 5; ++drawn) {
      const float value = objective(plan.data(), production.get(), npv.get(), c.n, c.target,
                                    c.shortfall_weight, c.excess_weight);
      thresholds.insert(thresholds.end(),
                        {value, std::nextafter(value, -INFINITY), std::nextafter(value, INFINITY)});
      // Another allowed plan, each mine at random among its allowed options.
      for (int i = 0; i < c.n; ++i) {
        std::uniform_int_distribution<int> option(0, c.m - 1);
        do {
          plan[static_cast<std::size_t>(i)] = option(random);
        } while (allowed[static_cast<std::size_t>(i * c.m + plan[static_cast<std::size_t>(i)])] ==
                 0);
      }
    }
    EXPECT_EQ(optimum.value, thresholds[2]);
    for (const float threshold : thresholds) {
      SCOPED_TRACE("threshold " + std::to_string(threshold));
      const PlanCount expected =
          plain_count_above(production.get(), npv.get(), c.n, c.m, c.target, c.shortfall_weight,
                            c.excess_weight, threshold, allowed.data());
      // As they are; the last mines alone, with the memo of equal sums always and never; over
      // distinct sums and by the tree walk alone.
      for (ExactBounds bounds : {ExactBounds{}, ExactBounds{false, false, true, EqualSums::always},
                                 ExactBounds{false, false, true, EqualSums::never}}) {
        for (const bool distinct_sums : {true, false}) {
          bounds.distinct_sums = distinct_sums;
          for (const int threads : {1, 3}) {
            SCOPED_TRACE("box " + std::to_string(bounds.box) + ", equal sums " +
                         std::to_string(static_cast<int>(bounds.equal_sums)) + ", distinct sums " +
                         std::to_string(distinct_sums) + ", threads " + std::to_string(threads));
            EXPECT_EQ(count_better_plans(problem, bounds, threads, threshold), expected);
          }
        }
      }
    }
  }
}

}  // namespace

// A table of 2^15 completions or more is built only after the first completions / 2^15 partial
// plans that ask for it, which the caller values itself; from then on each count is that of the
// partial plan's own completions, valued one by one.
TEST(BetterCompletions, BuildsALargeTableOnlyOnceItPays) {
  constexpr int OPTIONS = 1 << 16;  // one mine's completions: two partial plans left to the caller
  std::mt19937 random(77u);
  Table npv_rows = draw(random, 2, OPTIONS, {-1000, 3000, 0.01f});
  Table production_rows = draw(random, 2, OPTIONS, {0, 200, 0.1f});
  TestMatrix production(production_rows);
  TestMatrix npv(npv_rows);
  const ExactProblem problem{production.get(), npv.get(), 2, OPTIONS, 20.0f, 3, 15};
  const PreparedTables tables = build_prepared_tables(problem, ExactBounds{});
  BetterCompletions completions = better_completions_for(problem, tables);
  ASSERT_EQ(completions.mines, 1);
  const std::int32_t given[2] = {5, 7};
  const float threshold = objective(given, production.get(), npv.get(), 2, 20.0f, 3, 15);
  SubtreeMemo memo;  // no entries: no counts kept
  for (std::int32_t first = 0; first < 4; ++first) {
    SCOPED_TRACE("first option " + std::to_string(first));
    std::uint64_t expected = 0;
    for (std::int32_t second = 0; second < OPTIONS; ++second) {
      const std::int32_t plan[2] = {first, second};
      expected += objective(plan, production.get(), npv.get(), 2, 20.0f, 3, 15) > threshold;
    }
    std::uint64_t count = 12345;
    const bool counted =
        count_better_completions(problem, tables, &completions, &memo, 1, npv_rows[0][first],
                                 production_rows[0][first], threshold, &count);
    EXPECT_EQ(counted, first >= 2);
    EXPECT_EQ(count, counted ? expected : 12345u);
  }
}
