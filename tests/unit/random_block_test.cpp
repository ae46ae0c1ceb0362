// Draws taken a block at a time and one at a time are one sequence, std::mt19937's.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "driver/random_source.h"
#include "driver/vector_width.h"

namespace {

TEST(RandomBlock, BlocksAndSingleDrawsInterleaveAsOneMersenneTwisterSequence) {
  // Each seed twists with the baseline vectors and with the widest, where there are two forms.
  for (const std::int32_t seed : {0, 1, -7, 1766400000}) {
    for (const bool baseline : {false, true}) {
      SCOPED_TRACE(seed);
      SCOPED_TRACE(baseline ? "baseline vectors" : "widest vectors");
      use_baseline_vectors(baseline);
      seed_random(seed);
      std::mt19937 reference(static_cast<std::uint32_t>(seed));
      std::mt19937 pattern(99u);
      // Enough rounds to cross many block boundaries in every way: a block taken whole, in part,
      // not at all, and single draws between.
      for (int round = 0; round < 3000; ++round) {
        switch (pattern() % 4) {
          case 0:
            ASSERT_EQ(random_index(7), static_cast<int>(reference() % 7u)) << round;
            break;
          case 1: {
            const float r = random_real(0.0f, 1.0f);
            ASSERT_EQ(r, random_real_at_step(0.0f, 1.0f, reference() % RANDOM_REAL_STEPS)) << round;
            break;
          }
          default: {
            const std::uint32_t* draws = nullptr;
            const int wanted = 1 + static_cast<int>(pattern() % RANDOM_BLOCK_SIZE);
            const int available = random_block(&draws, wanted);
            ASSERT_GE(available, wanted);
            ASSERT_LE(available, 2 * RANDOM_BLOCK_SIZE);
            // All of them, none, or some.
            const int choice = static_cast<int>(pattern() % 3u);
            const int taking = choice == 0 ? available : choice == 1 ? 0 : wanted / 2;
            for (int i = 0; i < taking; ++i) {
              ASSERT_EQ(draws[i], reference()) << round << ", draw " << i;
            }
            random_take(taking);
          }
        }
      }
    }
  }
  use_baseline_vectors(false);
}

TEST(RandomBlock, OfferedDrawsAreNotTakenUntilSaid) {
  seed_random(5);
  std::mt19937 reference(5u);
  const std::uint32_t* first = nullptr;
  const int count = random_block(&first, 1);
  const std::uint32_t offered = first[0];
  const std::uint32_t* again = nullptr;
  EXPECT_EQ(random_block(&again, count), count);
  EXPECT_EQ(again[0], offered);
  random_take(0);
  EXPECT_EQ(offered, reference());
  EXPECT_EQ(random_index(1 << 30), static_cast<int>(offered % (1u << 30)));
}

TEST(RandomBlock, SeedingAgainStartsTheSequenceOverInsideABlock) {
  seed_random(8);
  for (int i = 0; i < 100; ++i) {
    random_index(10);
  }
  seed_random(8);
  std::mt19937 reference(8u);
  const std::uint32_t* draws = nullptr;
  EXPECT_EQ(random_block(&draws, 1), RANDOM_BLOCK_SIZE);
  EXPECT_EQ(draws[0], reference());
}

}  // namespace
