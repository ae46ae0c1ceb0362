#pragma once

#include <ostream>
#include <string>

#include "exact/plan_count.h"

// A count in decimal, for test messages and for comparing with counts known by arithmetic.
inline std::string plan_count_text(const PlanCount& count) {
  char digits[PLAN_COUNT_DIGITS];
  format_plan_count(count, digits);
  return digits;
}

// GoogleTest prints a count in failure messages through this.
inline void PrintTo(const PlanCount& count, std::ostream* out) {
  *out << plan_count_text(count);
}
