#include "tradeoff/production_window.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Floats in their order as integers: negative floats below positive ones, -0 and +0 next to
// each other, so that a bisection over these integers is one over the floats.
std::int64_t order_of(float value) {
  std::int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits < 0 ? -static_cast<std::int64_t>(bits & 0x7fffffff) - 1 : bits;
}

float float_of(std::int64_t order) {
  const auto bits = static_cast<std::int32_t>(order < 0 ? static_cast<std::int32_t>(-(order + 1)) |
                                                              static_cast<std::int32_t>(0x80000000u)
                                                        : static_cast<std::int32_t>(order));
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The largest finite float p with total_from(p, ...) <= bound, or the lowest finite float less
// one step (returned as -inf) when none.
float largest_start_at_most(const float* terms, int first, int n, float bound) {
  std::int64_t below = order_of(-std::numeric_limits<float>::max()) - 1;  // meets the bound
  std::int64_t above = order_of(std::numeric_limits<float>::max()) + 1;   // passes it
  if (total_from(std::numeric_limits<float>::max(), terms, first, n) <= bound) {
    return std::numeric_limits<float>::max();
  }
  while (above - below > 1) {
    const std::int64_t middle = below + (above - below) / 2;
    if (total_from(float_of(middle), terms, first, n) <= bound) {
      below = middle;
    } else {
      above = middle;
    }
  }
  return below < order_of(-std::numeric_limits<float>::max())
             ? -std::numeric_limits<float>::infinity()
             : float_of(below);
}

// The smallest finite float p with total_from(p, ...) >= bound, +inf when none.
float smallest_start_at_least(const float* terms, int first, int n, float bound) {
  std::int64_t below = order_of(-std::numeric_limits<float>::max()) - 1;  // falls short
  std::int64_t above = order_of(std::numeric_limits<float>::max()) + 1;   // meets the bound
  if (total_from(-std::numeric_limits<float>::max(), terms, first, n) >= bound) {
    return -std::numeric_limits<float>::max();
  }
  while (above - below > 1) {
    const std::int64_t middle = below + (above - below) / 2;
    if (total_from(float_of(middle), terms, first, n) >= bound) {
      above = middle;
    } else {
      below = middle;
    }
  }
  return above > order_of(std::numeric_limits<float>::max())
             ? std::numeric_limits<float>::infinity()
             : float_of(above);
}

}  // namespace

float total_from(float p, const float* terms, int first, int n) {
  float total = p;
  for (int i = first; i < n; ++i) {
    total += terms[i];
  }
  return total;
}

void production_window(const float* const* production, int n, int m, const unsigned char* allowed,
                       float low, float high, float* lowest, float* highest) {
  std::vector<float> smallest(static_cast<std::size_t>(n));
  std::vector<float> largest(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    bool any = false;
    for (int j = 0; j < m; ++j) {
      if (allowed != nullptr && allowed[static_cast<std::size_t>(i) * m + j] == 0) {
        continue;
      }
      const float p = production[i][j];
      if (!any || p < smallest[static_cast<std::size_t>(i)]) {
        smallest[static_cast<std::size_t>(i)] = p;
      }
      if (!any || p > largest[static_cast<std::size_t>(i)]) {
        largest[static_cast<std::size_t>(i)] = p;
      }
      any = true;
    }
  }
  for (int i = 0; i < n; ++i) {
    highest[i] = largest_start_at_most(smallest.data(), i + 1, n, high);
    lowest[i] = smallest_start_at_least(largest.data(), i + 1, n, low);
  }
}
