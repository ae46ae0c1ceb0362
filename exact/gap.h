#pragma once

#include <cmath>

// The gap of a plan's fo below the optimum, and that gap in per cent of the optimum's magnitude
// (none when the optimum is 0), formed in double, where the difference of two nearby floats is
// never rounded.
struct Gap {
  double value;
  bool has_per_cent;
  double per_cent;
};

inline Gap gap_to_optimum(float value, float optimum) {
  Gap gap{};
  gap.value = static_cast<double>(optimum) - static_cast<double>(value);
  gap.has_per_cent = optimum != 0.0f;
  if (gap.has_per_cent) {
    gap.per_cent = 100.0 * gap.value / std::fabs(static_cast<double>(optimum));
  }
  return gap;
}
