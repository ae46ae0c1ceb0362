/*
 * Turns processor-clock ticks into seconds by way of whole milliseconds.
 */
#include "driver/elapsed_time.h"

std::int64_t whole_milliseconds(std::int64_t ticks, std::int64_t ticks_per_second) {
  // Whole seconds and leftover ticks are scaled apart: 2500000 ticks at 1000000 a second give 2000
  // + 500.
  return ticks / ticks_per_second * 1000 + ticks % ticks_per_second * 1000 / ticks_per_second;
}

double elapsed_seconds(std::clock_t start, std::clock_t end) {
  const std::int64_t ticks = static_cast<std::int64_t>(end) - static_cast<std::int64_t>(start);
  return static_cast<double>(whole_milliseconds(ticks, CLOCKS_PER_SEC)) / 1000.0;
}
