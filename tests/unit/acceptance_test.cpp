#include "search/acceptance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "driver/random_source.h"

namespace {

// The annealing's temperature after `levels` coolings from 10 by 0.998, in single precision.
float cooled(int levels) {
  float temperature = 10.0f;
  for (int k = 0; k < levels; ++k) {
    temperature = temperature * 0.998f;
  }
  return temperature;
}

// Fixtures at the edges of the rule exp(delta / T) > r, with r the first draw after the seed:
// r = (draw mod 10000) / 10000 in single precision.
TEST(AcceptsDeterioration, FollowsTheRuleAtItsEdges) {
  struct Case {
    const char* name;
    float delta;
    float temperature;
    std::uint32_t seed;
    int draw;  // the seed's first draw modulo 10000
    bool accepted;
  };
  const Case cases[] = {
      // delta / T in single precision gives exp = 0.5993000240..., below r = 0.5993000269;
      // the quotient formed in double would give 0.5993000328... and accept.
      {"the quotient is single precision", -3.0f, cooled(267), 20137, 5993, false},
      // r = 0 and exp underflows to 0: 0 is not greater than 0.
      {"an exponential that underflows against r = 0", -1000.0f, 0.01f, 5624, 0, false},
      {"no change against r = 0", 0.0f, 0.01f, 5624, 0, true},
      {"a small loss against r = 0", -0.01f, 0.01f, 5624, 0, true},
      {"an exponential that underflows against r = 0.5993", -1000.0f, 0.01f, 20137, 5993, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 reference(c.seed);
    ASSERT_EQ(static_cast<int>(reference() % 10000u), c.draw);
    seed_random(static_cast<std::int32_t>(c.seed));
    EXPECT_EQ(accepts_deterioration(c.delta, c.temperature), c.accepted);
    // One draw was made.
    EXPECT_EQ(random_index(1000), static_cast<int>(reference() % 1000u));
  }
  EXPECT_EQ(cooled(267), 5.85945606f);
}

}  // namespace
