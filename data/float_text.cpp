#include "data/float_text.h"

#include <cmath>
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

namespace {

// Whether `value` lies clear of the midpoint between the two six-decimal texts around it, by more
// than a spreadsheet's reading of 15 or 17 significant digits could move it: then every reading
// and every rounding of it (halves to even or away from zero, from the binary value or from
// its decimal text) shows the same six decimals as "%f".
bool clear_of_midpoint(double value, double shown) {
  // A figure the six decimals show exactly is clear whatever its size: every float from 2^24 on
  // is whole, and below it the margin is a fiftieth of a millionth at most.
  const double margin = 1e-15 * (1.0 + std::fabs(value));
  return value == shown || std::fabs(value - shown) < 0.5e-6 - margin;
}

}  // namespace

FloatText cell_float_text(float value) {
  FloatText text{};
  if (!std::isfinite(value)) {
    return text;
  }
  char console[FLOAT_TEXT_CAPACITY];
  std::snprintf(console, sizeof console, "%f", static_cast<double>(value));
  const double shown = std::strtod(console, nullptr);
  double written = value;
  if (!clear_of_midpoint(written, shown)) {
    // A tenth of a millionth moves it clear, and a quarter of the float's spacing keeps the
    // float read back. Floats this near a midpoint lie below 2^17, where the spacing is 2^-7 or
    // finer, so the nudge is at least 2^-26 of the value, far beyond the margin.
    const float magnitude = std::fabs(value);
    const double quarter_spacing =
        (static_cast<double>(std::nextafter(magnitude, INFINITY)) - magnitude) / 4.0;
    const double nudge = quarter_spacing < 1e-7 ? quarter_spacing : 1e-7;
    written += shown > written ? nudge : -nudge;
  }
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text.text, sizeof text.text, "%.*g", digits, written);
    // Clear of the midpoint, it rounds to the console's text, which "%f" of it prints.
    if (std::strtof(text.text, nullptr) == value &&
        clear_of_midpoint(std::strtod(text.text, nullptr), shown)) {
      break;
    }
  }
  return text;
}
