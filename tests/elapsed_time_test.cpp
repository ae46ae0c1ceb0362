#include "driver/elapsed_time.h"

#include <gtest/gtest.h>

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
