/*
 * Formats CSV text into a buffer and changes its commas and points to the style's marks before
 * writing it to stdout.
 */
#include "reports/csv_style.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

void csv_printf(CsvStyle style, const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  std::va_list again;
  va_copy(again, values);
  const int length = std::vsnprintf(nullptr, 0, format, values);
  va_end(values);
  if (length < 0) {
    va_end(again);
    return;
  }
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  for (int k = 0; k < length; ++k) {
    char& c = text[static_cast<std::size_t>(k)];
    // Each character is judged once: 1.5,2 becomes 1,5;2 and the new decimal comma stays a comma.
    c = c == ',' ? style.separator : c == '.' ? style.decimal_mark : c;
  }
  std::fwrite(text.data(), 1, static_cast<std::size_t>(length), stdout);
}
