#pragma once

#include <cstdint>

// The best objective over every selection, the lexicographically smallest selection reaching it
// (lowest option of mine 0 first, then of mine 1, ...) and how many selections reach exactly it.
struct Optimum {
  float value;
  std::int64_t count;
};
