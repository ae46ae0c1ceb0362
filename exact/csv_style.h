#pragma once

// How a CSV file separates its columns and writes its decimals: the comma and the point of
// `--csv`, or the semicolon and decimal comma that a spreadsheet set to Portuguese opens into
// columns.
struct CsvStyle {
  char separator;
  char decimal_mark;
};

inline constexpr CsvStyle CSV_POINT = {',', '.'};
inline constexpr CsvStyle CSV_COMMA = {';', ','};

// A real as "%f" prints it, with the style's decimal mark.
void print_csv_real(double value, CsvStyle style);
