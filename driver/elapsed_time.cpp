#include "driver/elapsed_time.h"

#include <cstdint>

double elapsed_seconds(std::clock_t start, std::clock_t end) {
  const auto milliseconds =
      static_cast<std::int32_t>((end - start) * 1000 / static_cast<std::clock_t>(CLOCKS_PER_SEC));
  return milliseconds / 1000.0;
}
