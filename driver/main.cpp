#include <cstdint>
#include <ctime>

#include "driver/ignored_arguments.h"
#include "driver/run.h"

// Every parameter of a run is fixed: arguments change nothing but a note on standard error.
int main(int argc, char** argv) {
  // The clock is read before the calendar time, so the timed span includes the seeding.
  const std::clock_t start = std::clock();
  const auto seed = static_cast<std::int32_t>(std::time(nullptr));
  note_ignored_arguments(argc, argv, stderr);
  return run_lavra(start, seed);
}
