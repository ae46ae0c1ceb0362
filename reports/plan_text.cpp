/*
 * Joins the options in order; no separator trails, and no mines give an empty string.
 */
#include "reports/plan_text.h"

std::string plan_text(const std::int32_t* plan, int n, char separator) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      text += separator;
    }
    text += std::to_string(plan[i]);
  }
  return text;
}
