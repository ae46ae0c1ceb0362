#include "driver/elapsed_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string printed(long milliseconds) {
  const std::clock_t start = 5000;
  const auto end = static_cast<std::clock_t>(start + milliseconds * (CLOCKS_PER_SEC / 1000));
  char text[32];
  std::snprintf(text, sizeof text, "%8.2f", elapsed_seconds(start, end));
  return text;
}

TEST(ElapsedTime, IsWholeMillisecondsDividedByAThousand) {
  EXPECT_EQ(printed(0), "    0.00");
  // 175 / 1000.0 lies just below 0.175 and prints 0.17; 175 * 0.001 would print 0.18.
  EXPECT_EQ(printed(175), "    0.17");
  EXPECT_EQ(printed(1234), "    1.23");
  EXPECT_EQ(printed(12345678), "12345.68");
  // A part of a millisecond is dropped before dividing.
  const std::clock_t almost = CLOCKS_PER_SEC / 1000 - 1;
  EXPECT_EQ(elapsed_seconds(0, almost), 0.0);
}

}  // namespace

namespace {

TEST(ElapsedTime, LargeTickCountsDoNotWrap) {
  struct Case {
    std::int64_t ticks;
    std::int64_t ticks_per_second;
    std::int64_t milliseconds;
  };
  const Case cases[] = {
      // 2.2 s at a million ticks a second: ticks * 1000 passes 2^31 and printed -2.09 where
      // clock_t has 32 bits.
      {2'200'000, 1'000'000, 2'200},
      {2'147'483'647, 1'000'000, 2'147'483},
      {2'147'483'647, 1'000, 2'147'483'647},
      // So large that ticks * 1000 would wrap even in 64 bits.
      {9'000'000'000'000'000'000, 1'000'000, 9'000'000'000'000'000},
      {9'000'000'000'000'000'999, 1'000, 9'000'000'000'000'000'999},
      // Parts of a millisecond are dropped, also where a second is not a whole number of them.
      {175, 1'000, 175},
      {1'999, 1'000'000, 1},
      {1'000'000 - 1, 1'000'000, 999},
      {7, 3, 2'333},
      {0, 1'000'000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    EXPECT_EQ(whole_milliseconds(c.ticks, c.ticks_per_second), c.milliseconds);
  }
}

}  // namespace
