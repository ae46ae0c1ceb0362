#include "data/float_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

namespace {

// Whether `value` lies exactly halfway between two multiples of a millionth: its decimal
// expansion ends with a 5 in the seventh decimal. A float's expansion at that size ends long
// before the fortieth decimal unless it is far smaller than a millionth.
bool halfway_at_six_decimals(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%.40f", value);
  const char* point = std::strchr(text, '.');
  if (point == nullptr || point[7] != '5') {
    return false;
  }
  for (const char* at = point + 8; *at != '\0'; ++at) {
    if (*at != '0') {
      return false;
    }
  }
  return true;
}

}  // namespace

FloatText cell_float_text(float value) {
  FloatText text{};
  if (!std::isfinite(value)) {
    return text;
  }
  char console[FLOAT_TEXT_CAPACITY];
  std::snprintf(console, sizeof console, "%f", static_cast<double>(value));
  double written = value;
  if (halfway_at_six_decimals(written)) {
    // A billionth of the value is far below half a float's spacing (2^-25 of it at least), so
    // the float read back stays the same.
    const double toward = std::strtod(console, nullptr) > written ? 1.0 : -1.0;
    written += toward * std::fabs(written) * 1e-9;
  }
  char shown[FLOAT_TEXT_CAPACITY];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text.text, sizeof text.text, "%.*g", digits, written);
    const double read = std::strtod(text.text, nullptr);
    std::snprintf(shown, sizeof shown, "%f", read);
    if (std::strtof(text.text, nullptr) == value && std::strcmp(shown, console) == 0 &&
        !halfway_at_six_decimals(read)) {
      break;
    }
  }
  return text;
}
