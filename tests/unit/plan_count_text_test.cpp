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

// The leading digits and lengths of the powers were worked out apart, in exact integers:
// 16^300 has 362 digits and begins 172, 16^13 is 4503599627370496, 1000^411 has 1234 digits.
TEST(PlanCountText, LargeCountsReadAsAPowerAndInScientificFormSmallOnesInDigits) {
  struct Case {
    const char* name;
    PlanCount count;
    int options;
    std::string readable;
  };
  const Case cases[] = {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readable_plan_count_text(c.count, c.options), c.readable);
  }
  // Every digit stays in the plain text.
  const std::string digits = plan_count_text(power(16, 300));
  EXPECT_EQ(digits.size(), 362u);
  EXPECT_EQ(digits.substr(0, 3), "172");
}

}  // namespace
