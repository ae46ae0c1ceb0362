#include <cstdint>
#include <ctime>

#include "driver/run.h"

// Arguments are ignored: every parameter of a run is fixed.
int main() {
  // The clock is read before the calendar time, so the timed span includes the seeding.
  const std::clock_t start = std::clock();
  const auto seed = static_cast<std::int32_t>(std::time(nullptr));
  return run_lavra(start, seed);
}
