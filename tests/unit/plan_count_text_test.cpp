#include "reports/plan_count_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "exact/plan_count.h"

namespace {

PlanCount power(std::uint32_t base, int exponent) {
  PlanCount count = plan_count_of(1);
  for (int k = 0; k < exponent; ++k) {
    EXPECT_TRUE(multiply_plans(&count, base));
  }
  return count;
}

PlanCount plus(PlanCount count, std::uint64_t value) {
  add_plans(&count, value);
  return count;
}

// A count, the options of the table it counts plans of, and how it reads.
struct ReadableCase {
  const char* name;
  PlanCount count;
  int options;
  std::string readable;
};

// The leading digits and lengths of the powers were worked out apart, in exact integers:
// 16^300 has 362 digits and begins 172, 16^13 is 4503599627370496, 1000^411 has 1234 digits.
TEST(PlanCountText, LargeCountsReadAsAPowerAndInScientificFormSmallOnesInDigits) {
  const ReadableCase cases[] = {
      {"16^300", power(16, 300), 16, "16^300 (cerca de 1.7e+361)"},
      {"16^13, 16 digits", power(16, 13), 16, "16^13 (cerca de 4.5e+15)"},
      {"16^13 + 1", plus(power(16, 13), 1), 16, "cerca de 4.5e+15"},
      {"16^13 of other options", power(16, 13), 4, "4^26 (cerca de 4.5e+15)"},
      {"16^13 of 10 options", power(16, 13), 10, "cerca de 4.5e+15"},
      {"10^15, 16 digits", power(10, 15), 10, "10^15 (cerca de 1.0e+15)"},
      {"10^15 - 1, 15 digits", plus(power(10, 14), 900000000000000 - 1), 10, "999999999999999"},
      {"16^7, a short power", power(16, 7), 16, "268435456"},
      {"digits cut, not rounded", plus(power(10, 19), 9999999999999999999ull), 16,
       "cerca de 1.9e+19"},
      {"1000^411", power(1000, 411), 1000, "1000^411 (cerca de 1.0e+1233)"},
      {"one option", power(10, 20), 1, "cerca de 1.0e+20"},
      {"none", PlanCount{}, 16, "0"},
  };
  for (const ReadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readable_plan_count_text(c.count, c.options), c.readable);
  }
  // Every digit stays in the plain text.
  const std::string digits = plan_count_text(power(16, 300));
  EXPECT_EQ(digits.size(), 362u);
  EXPECT_EQ(digits.substr(0, 3), "172");
}

// An upper bound's short form rounds its two digits up wherever a digit after them is not 0, so
// that it is never below the count; a range shows each end in its own form.
TEST(PlanCountText, AnUpperBoundReadsRoundedUp) {
  const ReadableCase cases[] = {
      {"a count of 18 digits", plus(PlanCount{}, 254485175909472174ull), 16, "cerca de 2.6e+17"},
      {"its two digits and zeros", plus(PlanCount{}, 250000000000000000ull), 16,
       "cerca de 2.5e+17"},
      {"one past them", plus(PlanCount{}, 250000000000000001ull), 16, "cerca de 2.6e+17"},
      {"99 rounded up", plus(PlanCount{}, 9910000000000000000ull), 16, "cerca de 1.0e+19"},
      {"a power of the options, shown as the lower form", power(16, 50), 16,
       "16^50 (cerca de 1.6e+60)"},
      {"16^50 + 1", plus(power(16, 50), 1), 16, "cerca de 1.7e+60"},
      {"15 digits, every digit", plus(power(10, 14), 900000000000000 - 1), 10, "999999999999999"},
      {"none", PlanCount{}, 16, "0"},
  };
  for (const ReadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readable_plan_count_upper_text(c.count, c.options), c.readable);
  }
  EXPECT_EQ(plan_count_range_text(plus(PlanCount{}, 254485175909472174ull),
                                  plus(PlanCount{}, 254485175909472174ull), 16),
            "entre cerca de 2.5e+17 e cerca de 2.6e+17");
  EXPECT_EQ(plan_count_range_text(plan_count_of(3566066), power(16, 50), 16),
            "entre 3566066 e 16^50 (cerca de 1.6e+60)");
  // A bound of every plan says nothing worth a range; one plan fewer does.
  const PlanCount all = power(16, 50);
  PlanCount fewer = power(16, 49);
  ASSERT_TRUE(multiply_plans(&fewer, 15));
  EXPECT_FALSE(bounds_some_plans(&all, all));
  EXPECT_FALSE(bounds_some_plans(nullptr, all));
  EXPECT_TRUE(bounds_some_plans(&fewer, all));
  // 16^50 - 1 is below every plan but reads "cerca de 1.7e+60" rounded up, above 16^50's 1.6.
  PlanCount one_fewer;
  for (int k = 0; k < 50; ++k) {
    ASSERT_TRUE(multiply_plans(&one_fewer, 16));
    add_plans(&one_fewer, 15);
  }
  EXPECT_EQ(plus(one_fewer, 1), all);
  EXPECT_EQ(readable_plan_count_upper_text(one_fewer, 16), "cerca de 1.7e+60");
  EXPECT_FALSE(bounds_some_plans(&one_fewer, all));
  const PlanCount small_all = plan_count_of(9);
  const PlanCount eight = plan_count_of(8);
  EXPECT_TRUE(bounds_some_plans(&eight, small_all));
  EXPECT_FALSE(bounds_some_plans(&small_all, small_all));
}

}  // namespace
