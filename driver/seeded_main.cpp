// lavra-semente: lavra with the seed given as its first argument instead of the calendar time,
// so that the report of an earlier run can be reproduced from the seed it printed.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "console/standard_output.h"
#include "driver/run.h"

int main(int argc, char** argv) {
  const std::clock_t start = std::clock();
  char* end = nullptr;
  errno = 0;
  const long seed = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
  if (argc != 2 || end == argv[1] || *end != '\0' || errno != 0 || seed < INT32_MIN ||
      seed > INT32_MAX) {
    std::printf("Uso: lavra-semente SEMENTE (um inteiro de %d a %d)\n", INT32_MIN, INT32_MAX);
    standard_output_written();
    return 1;
  }
  return run_lavra(start, static_cast<std::int32_t>(seed));
}
