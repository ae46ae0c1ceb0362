#include "exact/exact_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/objective_in_double.h"
#include "tests/support/test_matrix.h"

namespace {

constexpr std::uint64_t SIGN = std::uint64_t{1} << 63;

ExactProblem problem_of(TestMatrix& production, TestMatrix& npv, float target, float shortfall,
                        float excess) {
  return {production.get(),
          npv.get(),
          static_cast<int>(production.rows.size()),
          static_cast<int>(production.rows[0].size()),
          target,
          shortfall,
          excess};
}

// The largest float below 2^e.
float just_below(int e) {
  return std::nextafter(std::ldexp(1.0f, e), 0.0f);
}

TEST(ExactValues, AcceptsTheWidestSpanThatTheMinesLeaveAndRefusesOneDigitMore) {
  const float finest = std::numeric_limits<float>::denorm_min();  // 2^-149
  struct Case {
    std::string name;
    int n;
    float npv_finest, npv_largest, production_finest, production_largest, target;
    float shortfall, excess;
    ExactRefusal expected;
  };
  // 3 mines and a deviation from the target need 2 bits beyond the span (4 <= 2^2): the span may
  // be 125 digits, from 2^-149 up to below 2^-24; 1000 mines need 10, leaving 117.
  const Case cases[] = {
      {"npv 125 digits, 3 mines", 3, finest, just_below(-24), 1, 1, 1, 1, 1, ExactRefusal::none},
      {"npv 126 digits", 3, finest, std::ldexp(1.0f, -24), 1, 1, 1, 1, 1,
       ExactRefusal::npv_too_wide},
      {"npv 117 digits, 1000 mines", 1000, std::ldexp(1.0f, -60), just_below(57), 1, 1, 1, 1, 1,
       ExactRefusal::none},
      {"npv 118 digits, 1000 mines", 1000, std::ldexp(1.0f, -60), std::ldexp(1.0f, 57), 1, 1, 1, 1,
       1, ExactRefusal::npv_too_wide},
      {"npv of 117 digits, 1024 mines", 1024, std::ldexp(1.0f, -60), just_below(57), 1, 1, 1, 1, 1,
       ExactRefusal::npv_too_wide},
      {"production 125 digits", 3, 1, 1, finest, just_below(-24), just_below(-24), 1, 1,
       ExactRefusal::none},
      {"production 126 digits", 3, 1, 1, finest, -std::ldexp(1.0f, -24), 0, 1, 1,
       ExactRefusal::production_too_wide},
      // The target shares the production's digit and span.
      {"target one digit wider", 3, 1, 1, finest, just_below(-24), std::ldexp(1.0f, -24), 1, 1,
       ExactRefusal::production_too_wide},
      {"target one digit finer", 3, 1, 1, std::ldexp(1.0f, -148), just_below(-23), finest, 1, 1,
       ExactRefusal::production_too_wide},
      // 2^40 over 2^-22: 63 digits; over 2^-23, 64.
      {"weights 63 digits", 3, 1, 1, 1, 1, 1, std::ldexp(1.0f, 40), std::ldexp(1.0f, -22),
       ExactRefusal::none},
      {"weights 64 digits", 3, 1, 1, 1, 1, 1, std::ldexp(1.0f, 40), std::ldexp(1.0f, -23),
       ExactRefusal::weights_too_wide},
      {"a weight of 0 has no digit", 3, 1, 1, 1, 1, 1, 0, -std::ldexp(1.0f, 100),
       ExactRefusal::none},
      {"NPV not a number", 3, 1, NAN, 1, 1, 1, 1, 1, ExactRefusal::not_finite},
      {"infinite target", 3, 1, 1, 1, 1, INFINITY, 1, 1, ExactRefusal::not_finite},
      {"infinite weight", 3, 1, 1, 1, 1, 1, 1, -INFINITY, ExactRefusal::not_finite},
  };
  for (const Case& c : cases) {
    TestMatrix production(std::vector<std::vector<float>>(
        static_cast<std::size_t>(c.n), {c.production_finest, c.production_largest}));
    TestMatrix npv(std::vector<std::vector<float>>(static_cast<std::size_t>(c.n),
                                                   {c.npv_finest, c.npv_largest}));
    ExactTables tables;
    const ExactRefusal refusal =
        build_exact_tables(problem_of(production, npv, c.target, c.shortfall, c.excess), &tables);
    EXPECT_EQ(refusal, c.expected) << c.name;
    EXPECT_EQ(std::string(exact_refusal_text(refusal)).empty(), refusal == ExactRefusal::none)
        << c.name;
  }
}

TEST(ExactValues, FormsTheWidestSumsAndDeviationWithoutRounding) {
  // 1000 mines of NPV 2^57 - 2^33 over the digit 2^-60: each 2^117 - 2^93, their sum
  // 1000 (2^117 - 2^93), 0x7cffff83 2^96, just below 2^127.
  TestMatrix npv(std::vector<std::vector<float>>(1000, {just_below(57), std::ldexp(1.0f, -60)}));
  TestMatrix production = TestMatrix::filled(1000, 2, 1.0f);
  ExactTables tables;
  ASSERT_EQ(build_exact_tables(problem_of(production, npv, 1000.0f, 1, 1), &tables),
            ExactRefusal::none);
  std::vector<std::int32_t> plan(1000, 0);
  const ExactValue all_largest = exact_value(tables, plan.data());
  EXPECT_EQ(all_largest.npv, (Sum128{0, 0x7cffff8300000000u}));
  EXPECT_EQ(all_largest.production, sum128_of(1000));
  // One mine on 2^-60 instead: less by 2^117 - 2^93 - 1 of the finest digit, which no double
  // could tell from the sum.
  plan[500] = 1;
  const ExactValue one_finer = exact_value(tables, plan.data());
  EXPECT_EQ(sum128_subtract(all_largest.npv, one_finer.npv),
            sum128_subtract(sum128_shifted((std::uint64_t{1} << 24) - 1, 93, false), sum128_of(1)));
  EXPECT_EQ(compare_exact(tables, all_largest, one_finer), 1);
  EXPECT_EQ(compare_exact(tables, one_finer, all_largest), -1);
  EXPECT_EQ(compare_exact(tables, one_finer, one_finer), 0);

  // 3 mines at 2^-24 - 2^-48, below a target as large and of the other sign, over 2^-149: the
  // deviation 4 (2^125 - 2^101) = 2^127 - 2^103, the largest 3 mines can have.
  TestMatrix small_production(std::vector<std::vector<float>>(
      3, {-just_below(-24), std::numeric_limits<float>::denorm_min()}));
  TestMatrix small_npv = TestMatrix::filled(3, 2, 0.0f);
  ExactTables widest;
  ASSERT_EQ(
      build_exact_tables(problem_of(small_production, small_npv, just_below(-24), 2, 1), &widest),
      ExactRefusal::none);
  const std::int32_t lowest[3] = {0, 0, 0};
  const std::int32_t finest[3] = {1, 1, 1};
  const ExactValue far = exact_value(widest, lowest);
  EXPECT_EQ(sum128_subtract(widest.target, far.production),
            (Sum128{0, SIGN - (std::uint64_t{1} << 39)}));
  // Twice the deviation, over the weights' digit 2^0 (2 the shortfall weight, 1 the excess).
  EXPECT_EQ(far.penalty, (Wide256{{0, (SIGN - (std::uint64_t{1} << 39)) * 2, 0, 0}}));
  EXPECT_EQ(compare_exact(widest, far, exact_value(widest, finest)), -1);
}

TEST(ExactValues, TellsApartObjectivesThatDifferOnlyInTheLowestDigitOfAWideProduct) {
  // Plan A (0 1 0) meets the target 2^-60 exactly and has NPV 0. Plan B (1 1 1) lies
  // 2^20 + 2^-59 above it, at the excess weight 1 + 2^-23: a penalty of
  // 2^20 + 2^-3 + 2^-59 + 2^-82, 104 binary digits. Its NPV 2^20 + 2^-3 + the last mine's:
  // 2^-59 (1 + 2^-23) leaves the two equal, a digit of 2^-82 more or less puts B above or below.
  struct Case {
    float last_npv;
    int expected;
  };
  const Case cases[] = {{std::ldexp(1.0f + 0x1p-22f, -59), 1},
                        {std::ldexp(1.0f + 0x1p-23f, -59), 0},
                        {std::ldexp(1.0f, -59), -1}};
  for (const Case& c : cases) {
    TestMatrix production({{0, 0x1p20f}, {0, 0x1p-60f}, {0, 0x1p-59f}});
    TestMatrix npv({{0, 0x1p20f + 0x1p-3f}, {0, 0}, {0, c.last_npv}});
    ExactTables tables;
    ASSERT_EQ(
        build_exact_tables(problem_of(production, npv, 0x1p-60f, 5.0f, 1.0f + 0x1p-23f), &tables),
        ExactRefusal::none);
    const std::int32_t a[3] = {0, 1, 0};
    const std::int32_t b[3] = {1, 1, 1};
    const ExactValue value_a = exact_value(tables, a);
    const ExactValue value_b = exact_value(tables, b);
    EXPECT_EQ(compare_exact(tables, value_b, value_a), c.expected) << c.last_npv;
    EXPECT_EQ(compare_exact(tables, value_a, value_b), -c.expected) << c.last_npv;
    // In doubles the three cases are one: the difference is 2^-102 of the values.
    EXPECT_EQ(value_in_double({production.get(), npv.get(), 3, 2, 0x1p-60f, 5.0f, 1.0f + 0x1p-23f},
                              0x1p20 + 0x1p-3 + c.last_npv, 0x1p20 + 0x1p-60 + 0x1p-59),
              0x1p20 + 0x1p-3 - (1.0 + 0x1p-23) * 0x1p20);
  }
}

// objective_in_double is exact for the tables below: entries whole multiples of 2^-6 below 2^10,
// sums of 4 below 2^12, the target a multiple of 2^-8 below 2^10, the weights multiples of 2^-2
// below 2^4: a penalty has at most 26 digits and the objective at most 28.
TEST(ExactValues, OrdersEveryPairOfPlansAsAnExactDoubleDoes) {
  std::mt19937 random(5);
  const int n = 4;
  const int m = 3;
  for (int trial = 0; trial < 40; ++trial) {
    std::uniform_int_distribution<int> entry(-4000, 60000);
    std::vector<std::vector<float>> p(n, std::vector<float>(m));
    std::vector<std::vector<float>> v(n, std::vector<float>(m));
    for (auto& row : p) {
      for (float& x : row) {
        x = std::ldexp(static_cast<float>(entry(random)), -6);
      }
    }
    for (auto& row : v) {
      for (float& x : row) {
        x = std::ldexp(static_cast<float>(entry(random)), -6);
      }
    }
    TestMatrix production(p);
    TestMatrix npv(v);
    std::uniform_int_distribution<int> weight(-4, 60);
    const float target = std::ldexp(static_cast<float>(entry(random)) * 3.0f, -8);
    // Negative weights too: the exact objective follows the float one's definition there.
    const ExactProblem problem =
        problem_of(production, npv, target, std::ldexp(static_cast<float>(weight(random)), -2),
                   std::ldexp(static_cast<float>(weight(random)), -2));
    ExactTables tables;
    ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
    std::vector<std::vector<std::int32_t>> plans;
    for (int code = 0; code < 81; ++code) {
      std::vector<std::int32_t> plan(n);
      for (int i = 0, rest = code; i < n; ++i, rest /= m) {
        plan[i] = rest % m;
      }
      plans.push_back(plan);
    }
    for (const auto& a : plans) {
      const ExactValue value_a = exact_value(tables, a.data());
      EXPECT_EQ(exact_value_approximation(tables, value_a), objective_in_double(problem, a.data()));
      for (const auto& b : plans) {
        const double difference =
            objective_in_double(problem, a.data()) - objective_in_double(problem, b.data());
        EXPECT_EQ(compare_exact(tables, value_a, exact_value(tables, b.data())), difference > 0 ? 1
                                                                                 : difference < 0
                                                                                     ? -1
                                                                                     : 0);
      }
    }
  }
}

}  // namespace
