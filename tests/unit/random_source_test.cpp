/*
 * Runs a std::mt19937 beside the random source: each test seeds both alike, then expects a draw to
 * equal the reference's next output reduced the same way, modulo n for an index and as four
 * decimals of its value modulo 10000 for a unit real. The source keeps its state from call to
 * call, so each test seeds it before drawing.
 */
#include "driver/random_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

TEST(RandomSource, EveryDrawIsOneStepOfAMersenneTwisterSeededWithTheSeed) {
  for (const std::int32_t seed : {0, 1, 1766400000, -5}) {
    SCOPED_TRACE(seed);
    seed_random(seed);
    std::mt19937 reference(static_cast<std::uint32_t>(seed));
    for (const int n : {1, 2, 7, 16, 1000, 2147483647}) {
      EXPECT_EQ(random_index(n), static_cast<int>(reference() % static_cast<std::uint32_t>(n)));
    }
    const std::uint32_t r = reference();
    // The padding keeps leading zeros: an output ending in 0042 becomes "0.0042", which strtof
    // turns into a float that the draw must equal exactly.
    char decimal[16];
    std::snprintf(decimal, sizeof decimal, "0.%04u", r % 10000u);
    EXPECT_EQ(random_real(0.0f, 1.0f), std::strtof(decimal, nullptr));
  }
}

TEST(RandomSource, EmptyRangesDrawNothing) {
  seed_random(42);
  std::mt19937 reference(42u);
  // Were either empty range to use up an output, the last draw would come from a later step than
  // the reference's first and the test would fail.
  EXPECT_EQ(random_index(0), 0);
  EXPECT_EQ(random_real(3.5f, 3.5f), 3.5f);
  EXPECT_EQ(random_index(1000), static_cast<int>(reference() % 1000u));
}

TEST(RandomSource, UnitRealsAreTheNearestFloatsToTenThousandths) {
  seed_random(7);
  std::mt19937 reference(7u);
  for (int draw = 0; draw < 200000; ++draw) {
    char decimal[16];
    std::snprintf(decimal, sizeof decimal, "0.%04u", static_cast<unsigned>(reference() % 10000u));
    const float r = random_real(0.0f, 1.0f);
    ASSERT_EQ(r, std::strtof(decimal, nullptr)) << decimal;
    ASSERT_LT(r, 1.0f);
  }
}

TEST(RandomSource, RealsStayInsideOtherRanges) {
  seed_random(3);
  for (int draw = 0; draw < 20000; ++draw) {
    const float r = random_real(-2.0f, 6.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LT(r, 6.0f);
  }
}

TEST(RandomSource, RandomSelectionFillsTheMinesInOrder) {
  seed_random(11);
  std::mt19937 reference(11u);
  std::int32_t selection[7];
  random_selection(selection, 7, 16);
  for (const std::int32_t option : selection) {
    EXPECT_EQ(option, static_cast<std::int32_t>(reference() % 16u));
  }
}

}  // namespace
