#include "exact/bounds/rounding_margin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "exact/prepared_tables.h"
#include "search/objective.h"
#include "tests/support/test_matrix.h"

namespace {

// One mine of one option, production P = -(c / 128) ulp(T) below a target T = 2^10 (1 + a 2^-23)
// and NPV 0, at the weight w = 1 + 2^-7 either side: its exact objective is -w (T - P), and its
// float fo rounds twice where it can lose most. T - P rounds down to T when c < 64, losing nearly
// half an ulp of T, u T; and T w rounds down by nearly as much again for the a whose low seven
// bits leave a product just under half an ulp past a float. The float fo then stands about
// 2 u w T above the exact value: a margin that counts the target's and the production's rounding
// in the penalty once, in place of three times, is about u w T and falls short. Doubles hold the
// exact value and the difference: both are multiples of 2^-27 below 2^12.
TEST(RoundingMargin, CoversThePenaltysTwoRoundingsAtTheirLargest) {
  const float weight = 1.0f + 0x1p-7f;
  double largest_share = 0.0;
  for (int a = 1; a < 2048; ++a) {
    for (int c = 56; c < 64; ++c) {
      const float target = 0x1p10f * (1.0f + static_cast<float>(a) * 0x1p-23f);
      const float production_value = -static_cast<float>(c) * 0x1p-20f;
      TestMatrix production = TestMatrix::filled(1, 1, production_value);
      TestMatrix npv = TestMatrix::filled(1, 1, 0.0f);
      const ExactProblem problem{production.get(), npv.get(), 1, 1, target, weight, weight};
      const PreparedTables tables = build_prepared_tables(problem, ExactBounds{});
      const std::int32_t plan[1] = {0};
      const double in_float =
          objective(plan, production.get(), npv.get(), 1, target, weight, weight);
      const double exact = -static_cast<double>(weight) *
                           (static_cast<double>(target) - static_cast<double>(production_value));
      const double margin = completion_margin(problem, tables, 0, 0.0f, 0.0f);
      ASSERT_LE(in_float, exact + margin) << "a " << a << " c " << c;
      largest_share = std::max(largest_share, (in_float - exact) / margin);
    }
  }
  // The fixture reaches the edge the margin is for: two thirds of it, where the two roundings
  // lose together twice what one would.
  EXPECT_GT(largest_share, 0.6);
}

}  // namespace
