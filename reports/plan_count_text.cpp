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

namespace {

// The short form with its first two digits `leading` (10 ... 99) and its power of ten, and before
// it the power of `options` that the count is, if any.
std::string readable_form(const PlanCount& count, int options, int leading, std::size_t exponent) {
  char scientific[48];
  std::snprintf(scientific, sizeof scientific, "cerca de %d.%de+%zu", leading / 10, leading % 10,
                exponent);
  const int power = power_of_options(count, options);
  if (power == 0) {
    return scientific;
  }
  return std::to_string(options) + "^" + std::to_string(power) + " (" + scientific + ")";
}

// The first two digits (10 ... 99) and the power of ten of a count of two digits or more.
struct ShortForm {
  int leading;
  std::size_t exponent;
};

// The count's short form as its first two digits read it: rounded down.
ShortForm rounded_down(const std::string& digits) {
  return {(digits[0] - '0') * 10 + (digits[1] - '0'), digits.size() - 1};
}

ShortForm rounded_up(const std::string& digits) {
  ShortForm form = rounded_down(digits);
  if (digits.find_first_not_of('0', 2) != std::string::npos) {
    ++form.leading;
  }
  // 99 rounded up is the next power of ten.
  if (form.leading == 100) {
    form = {10, form.exponent + 1};
  }
  return form;
}

}  // namespace

std::string readable_plan_count_text(const PlanCount& count, int options) {
  const std::string digits = plan_count_text(count);
  if (digits.size() <= READABLE_PLAN_COUNT_DIGITS) {
    return digits;
  }
  const ShortForm form = rounded_down(digits);
  return readable_form(count, options, form.leading, form.exponent);
}

std::string readable_plan_count_upper_text(const PlanCount& count, int options) {
  const std::string digits = plan_count_text(count);
  // A power of the options is shown exactly, its short form beside it read as the same number.
  if (digits.size() <= READABLE_PLAN_COUNT_DIGITS || power_of_options(count, options) != 0) {
    return readable_plan_count_text(count, options);
  }
  const ShortForm form = rounded_up(digits);
  return readable_form(count, options, form.leading, form.exponent);
}

std::string plan_count_range_text(const PlanCount& least, const PlanCount& most, int options) {
  return "entre " + readable_plan_count_text(least, options) + " e " +
         readable_plan_count_upper_text(most, options);
}

bool bounds_some_plans(const PlanCount* most, const PlanCount& plans) {
  if (most == nullptr || !(*most < plans)) {
    return false;
  }
  const std::string all = plan_count_text(plans);
  if (all.size() <= READABLE_PLAN_COUNT_DIGITS) {
    return true;
  }
  const std::string bound = plan_count_text(*most);
  if (bound.size() < 2) {
    return true;
  }
  // Read in their short forms, the bound rounded up must not pass the plans rounded down.
  const ShortForm up = rounded_up(bound);
  const ShortForm down = rounded_down(all);
  return up.exponent < down.exponent ||
         (up.exponent == down.exponent && up.leading <= down.leading);
}
