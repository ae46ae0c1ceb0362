// The sizes of table the exact search is sound on, which its entry points require.
#include "exact/exact_limits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exact/exact_search.h"
#include "tests/support/plan_count_text.h"

namespace {

TEST(ExactLimits, TheMinesAndThePlansOfATable) {
  struct Case {
    int mines;
    int options;
    ExactLimit limit;
  };
  const Case cases[] = {
      {1, 1, ExactLimit::within},
      {1000, 1, ExactLimit::within},
      {1000, 16, ExactLimit::within},  // 2^4000 plans
      {1001, 1, ExactLimit::too_many_mines},
      {1001, 2, ExactLimit::too_many_mines},  // the mines are judged first
      {411, 1000, ExactLimit::within},        // about 2^4095.9
      {412, 1000, ExactLimit::too_many_plans},
      {1, 5000, ExactLimit::within},
      {4, 1 << 30, ExactLimit::within},  // 2^120
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.options) + "^" + std::to_string(c.mines));
    EXPECT_EQ(exact_limit_passed(c.mines, c.options), c.limit);
  }
}

TEST(ExactLimits, PlanCountIsOptionsToThePowerOfMinesBelowTheLimit) {
  struct Case {
    int mines;
    int options;
    const char* count;  // nullptr: 2^4096 or more
  };
  const Case cases[] = {
      {7, 16, "268435456"},
      {1, 1, "1"},
      {1000, 1, "1"},
      {2, 3, "9"},
      {1, 1000, "1000"},
      {61, 2, "2305843009213693952"},
      {64, 2, "18446744073709551616"},  // past 64 bits
      {20, 16, "1208925819614629174706176"},
      {6, 1000, "1000000000000000000"},
      {7, 1000, "1000000000000000000000"},
      {3, 1625, "4291015625"},
      {1023, 16, ""},  // 2^4092
      {410, 1000, ""},
      {4095, 2, ""},
      {4096, 2, nullptr},  // exactly 2^4096
      {1024, 16, nullptr},
      {411, 1000, ""},  // about 2^4095.9
      {412, 1000, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.options) + "^" + std::to_string(c.mines));
    PlanCount count;
    ASSERT_EQ(count_all_plans(c.mines, c.options, &count), c.count != nullptr);
    if (c.count != nullptr && c.count[0] != '\0') {
      EXPECT_EQ(plan_count_text(count), c.count);
    }
  }
  // 1000^410 = 10^1230: a one and 1230 zeros, across the words of the count.
  PlanCount count;
  ASSERT_TRUE(count_all_plans(410, 1000, &count));
  EXPECT_EQ(plan_count_text(count), "1" + std::string(1230, '0'));
}

// A table of `mines` x `options` zeros, to hand the search.
struct ZeroTable {
  std::vector<float> cells;
  std::vector<const float*> rows;
};

ZeroTable zero_table(int mines, int options) {
  ZeroTable table;
  table.cells.assign(static_cast<std::size_t>(mines) * static_cast<std::size_t>(options), 0.0f);
  for (int i = 0; i < mines; ++i) {
    table.rows.push_back(table.cells.data() + static_cast<std::size_t>(i) * options);
  }
  return table;
}

// Every entry point refuses a table past a limit with one message and status 1, before it
// searches; at the limit it searches. (Each refusal is a process of its own, slow under wine: the
// other limits go through one entry point.)
TEST(ExactLimitsDeathTest, EveryEntryPointRequiresThem) {
  const char* const message = "Busca exata: tabelas de .* fora dos limites da busca";
  struct Case {
    int mines;
    int options;
  };
  for (const Case c : {Case{1001, 1}, Case{412, 1000}, Case{0, 1}, Case{2, 0}}) {
    SCOPED_TRACE(std::to_string(c.mines) + " x " + std::to_string(c.options));
    const ZeroTable table = zero_table(c.mines, c.options);
    const ExactProblem problem{
        table.rows.data(), table.rows.data(), c.mines, c.options, 90.0f, 3.0f, 15.0f};
    std::vector<std::int32_t> plan(static_cast<std::size_t>(c.mines) + 1);
    std::vector<float> values(1);
    EXPECT_EXIT(exact_optimum(problem, ExactBounds{}, 1, plan.data()), testing::ExitedWithCode(1),
                message);
    if (c.mines == 1001) {
      EXPECT_EXIT(best_plans(problem, ExactBounds{}, 1, 1, plan.data(), values.data()),
                  testing::ExitedWithCode(1), message);
      EXPECT_EXIT(count_better_plans(problem, ExactBounds{}, 1, 0.0f), testing::ExitedWithCode(1),
                  message);
    }
  }
  const ZeroTable table = zero_table(EXACT_MAX_MINES, 1);
  const ExactProblem problem{
      table.rows.data(), table.rows.data(), EXACT_MAX_MINES, 1, 0.0f, 3.0f, 15.0f};
  std::vector<std::int32_t> plan(EXACT_MAX_MINES);
  EXPECT_EQ(exact_optimum(problem, ExactBounds{}, 1, plan.data()).value, 0.0f);
}

}  // namespace
