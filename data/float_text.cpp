#include "data/float_text.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool reads_back(const FloatText& text, float value) {
  return std::strtof(text.text, nullptr) == value;
}

}  // namespace

FloatText float_text(float value) {
  FloatText text;
  // Nine significant digits tell every two floats apart; a NaN, which reads back to nothing
  // equal, ends there too.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text.text, sizeof text.text, "%.*g", digits, static_cast<double>(value));
    if (reads_back(text, value)) {
      break;
    }
  }
  return text;
}

FloatText fixed_float_text(float value) {
  FloatText text;
  std::snprintf(text.text, sizeof text.text, "%f", static_cast<double>(value));
  return reads_back(text, value) ? text : float_text(value);
}
