#pragma once

#include <ostream>
#include <string>

#include "exact/plan_count.h"
#include "reports/plan_count_text.h"

// GoogleTest prints a count in failure messages through this.
inline void PrintTo(const PlanCount& count, std::ostream* out) {
  *out << plan_count_text(count);
}
