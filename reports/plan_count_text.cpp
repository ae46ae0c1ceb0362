#include "reports/plan_count_text.h"

#include <cstdint>
#include <cstdio>

namespace {

// The k for which count is options^k, k >= 1; 0 when it is no such power.
int power_of_options(const PlanCount& count, int options) {
  if (options < 2) {
    return 0;
  }
  PlanCount power = plan_count_of(1);
  for (int k = 1;; ++k) {
    if (!multiply_plans(&power, static_cast<std::uint32_t>(options))) {
      return 0;
    }
    if (power == count) {
      return k;
    }
    if (count < power) {
      return 0;
    }
  }
}

}  // namespace

std::string plan_count_text(const PlanCount& count) {
  char digits[PLAN_COUNT_DIGITS];
  format_plan_count(count, digits);
  return digits;
}

std::string readable_plan_count_text(const PlanCount& count, int options) {
  const std::string digits = plan_count_text(count);
  if (digits.size() <= READABLE_PLAN_COUNT_DIGITS) {
    return digits;
  }
  char scientific[48];
  std::snprintf(scientific, sizeof scientific, "cerca de %c.%ce+%zu", digits[0], digits[1],
                digits.size() - 1);
  const int power = power_of_options(count, options);
  if (power == 0) {
    return scientific;
  }
  return std::to_string(options) + "^" + std::to_string(power) + " (" + scientific + ")";
}
