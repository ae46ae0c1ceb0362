// lavra with the seed given as the first argument instead of the calendar time, so that tests
// can compare whole reports.
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "driver/run.h"

int main(int argc, char** argv) {
  const std::clock_t start = std::clock();
  const auto seed = static_cast<std::int32_t>(argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0);
  return run_lavra(start, seed);
}
