#pragma once

// How a CSV file separates its columns and writes its decimals: the comma and the point of
// `--csv`, or the semicolon and decimal comma that a spreadsheet set to Portuguese opens into
// columns.
struct CsvStyle {
  char separator;
  char decimal_mark;
};

inline constexpr CsvStyle CSV_COMMAS_DECIMAL_POINTS = {',', '.'};
inline constexpr CsvStyle CSV_SEMICOLONS_DECIMAL_COMMAS = {';', ','};

// printf for CSV text written as with CSV_COMMAS_DECIMAL_POINTS: every comma of the result is a
// column separator and every point a decimal point (the columns hold numbers and names without
// either), so each is written as the style's.
[[gnu::format(printf, 2, 3)]] void csv_printf(CsvStyle style, const char* format, ...);
