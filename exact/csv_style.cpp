/*
 * Formats a real into 400 characters, room for any double's "%f", then swaps its point.
 */
#include "exact/csv_style.h"

#include <cstdio>

void print_csv_real(double value, CsvStyle style) {
  char text[400];
  std::snprintf(text, sizeof text, "%f", value);
  for (char* c = text; *c != '\0'; ++c) {
    if (*c == '.') {
      *c = style.decimal_mark;
    }
  }
  std::fputs(text, stdout);
}
