/*
 * Makes the cells that the sheet builders fill rows with, each a kind and its text. Numbers become
 * text here, and a value that a numeric cell cannot hold turns into a text cell.
 */
#include "workbook/sheet_cells.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/float_text.h"
#include "reports/plan_count_text.h"

Cell heading_cell(const std::string& text) {
  return {CellKind::heading, text};
}

Cell text_cell(const std::string& text) {
  return {CellKind::text, text};
}

Cell whole_cell(long long value) {
  return {CellKind::whole, std::to_string(value)};
}

Cell count_cell(const PlanCount& count) {
  // 2^53: every whole number below it is a double of its own.
  constexpr std::uint64_t EXACT_IN_DOUBLE = 1ULL << 53;
  // At most one word in use means word[0] is the whole count.
  if (count.used <= 1 && count.word[0] < EXACT_IN_DOUBLE) {
    return {CellKind::whole, std::to_string(count.word[0])};
  }
  return {CellKind::text, plan_count_text(count)};
}

Cell real_cell(float value) {
  const FloatText text = cell_float_text(value);
  // An empty text marks a value with no numeric form.
  if (text.text[0] == '\0') {
    char console[FLOAT_TEXT_CAPACITY];
    std::snprintf(console, sizeof console, "%f", static_cast<double>(value));
    return {CellKind::text, console};
  }
  return {CellKind::real, text.text};
}

Cell double_cell(double value) {
  char text[FLOAT_TEXT_CAPACITY];
  if (!std::isfinite(value)) {
    std::snprintf(text, sizeof text, "%f", value);
    return {CellKind::text, text};
  }
  // Stops at the first precision that reads back equal: 0.1 needs one digit, and 17 are enough for
  // a finite double.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) {
      break;
    }
  }
  return {CellKind::real, text};
}

std::string column_name(int column) {
  std::string name;
  // Bijective base 26: after Z comes AA, not BA.
  for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26) {
    // Column 27: rest 28 gives B, then rest 1 puts A before it, "AB".
    name.insert(name.begin(), static_cast<char>('A' + (rest - 1) % 26));
  }
  return name;
}
