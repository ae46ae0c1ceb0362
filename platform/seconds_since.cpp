/*
 * Converts the clock's ticks to fractional seconds: 1500 ms gives 1.5.
 */
#include "platform/seconds_since.h"

double seconds_since(std::chrono::steady_clock::time_point started) {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
  return elapsed.count();
}
