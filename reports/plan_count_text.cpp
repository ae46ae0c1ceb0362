#include "reports/plan_count_text.h"

std::string plan_count_text(const PlanCount& count) {
  char digits[PLAN_COUNT_DIGITS];
  format_plan_count(count, digits);
  return digits;
}
