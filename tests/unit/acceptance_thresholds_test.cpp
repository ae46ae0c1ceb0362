/*
 * Tests a table that lets a comparison stand in for the call of exp when a deterioration is
 * judged. The entry for a draw r is the lowest quotient q whose exp still exceeds r, so q >= entry
 * must give the same answer as passes_draw(q, r). The tests build the table, compare the two
 * answers around its entries, look at its order and range, and damage single entries to see that
 * acceptance_thresholds_hold notices.
 */
#include "search/acceptance_thresholds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "driver/random_source.h"
#include "search/acceptance.h"

namespace {

std::vector<float> built_table() {
  std::vector<float> table(RANDOM_REAL_STEPS);
  build_acceptance_thresholds(table.data());
  EXPECT_TRUE(acceptance_thresholds_hold(table.data()));
  return table;
}

float float_below(float q) {
  return std::nextafter(q, -std::numeric_limits<float>::infinity());
}
float float_above(float q) {
  return std::nextafter(q, std::numeric_limits<float>::infinity());
}

TEST(AcceptanceThresholds, ComparingWithAnEntryIsTheExpTestOfItsDraw) {
  // Around each entry, where a wrong entry would show, and across the whole range of quotients
  // that a deterioration can have.
  const std::vector<float> table = built_table();
  std::mt19937 values(17u);
  std::uniform_real_distribution<float> spread(-12.0f, 0.0f);
  // Step 0 is left out: its r is 0 and its entry is minus infinity, which the comparison alone
  // does not settle.
  for (std::uint32_t step = 1; step < RANDOM_REAL_STEPS; ++step) {
    const float r = random_real_at_step(0.0f, 1.0f, step);
    const float t = table[step];
    const float quotients[] = {float_below(float_below(t)),
                               float_below(t),
                               t,
                               float_above(t),
                               float_above(float_above(t)),
                               spread(values),
                               spread(values),
                               -0.0f,
                               -1e30f};
    for (const float q : quotients) {
      // Two floats either side pin the entry exactly: were it one float too high, the quotient
      // just below it would pass the draw yet fail the comparison.
      ASSERT_EQ(q >= t, passes_draw(q, r)) << "step " << step << ", quotient " << q;
    }
  }
}

TEST(AcceptanceThresholds, EntriesRiseWithTheDrawAndStayBelowZero) {
  const std::vector<float> table = built_table();
  for (std::uint32_t step = 2; step < RANDOM_REAL_STEPS; ++step) {
    // A larger r needs a larger exp(q), so entries cannot fall; neighbours may be equal.
    ASSERT_LE(table[step - 1], table[step]) << step;
  }
  // The draw stays below 1 = exp(0), so even the last one is passed by a quotient a little under
  // zero.
  EXPECT_LT(table[RANDOM_REAL_STEPS - 1], 0.0f);
  // r = 0.0001 needs exp(q) > 0.0001: q a little above log(0.0001) = -9.2103.
  EXPECT_NEAR(table[1], -9.2103f, 1e-4f);
}

TEST(AcceptanceThresholds, TheCheckFindsAnEntryThatIsOffByOneFloat) {
  const std::vector<float> table = built_table();
  ASSERT_TRUE(acceptance_thresholds_hold(table.data()));
  struct Case {
    const char* what;
    float (*change)(float);
  };
  const Case cases[] = {
      {"one float lower", [](float t) { return float_below(t); }},
      {"one float higher", [](float t) { return float_above(t); }},
      {"not a number", [](float) { return std::numeric_limits<float>::quiet_NaN(); }},
      {"zero", [](float) { return 0.0f; }},
      {"minus infinity", [](float) { return -std::numeric_limits<float>::infinity(); }},
  };
  for (const Case& c : cases) {
    // The first entry after 0, one in between and the last, so a check that skips an end is found
    // out.
    for (const std::uint32_t step : {1u, 4321u, RANDOM_REAL_STEPS - 1}) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(step);
      std::vector<float> changed = table;
      changed[step] = c.change(changed[step]);
      EXPECT_FALSE(acceptance_thresholds_hold(changed.data()));
    }
  }
  // Entry 0 must be minus infinity, so that r = 0 alone goes on to the call of exp.
  for (const float entry : {123.0f, 0.0f, -std::numeric_limits<float>::max()}) {
    SCOPED_TRACE(entry);
    std::vector<float> changed = table;
    changed[0] = entry;
    EXPECT_FALSE(acceptance_thresholds_hold(changed.data()));
  }
}

}  // namespace
