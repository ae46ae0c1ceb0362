#pragma once

#include <string>
#include <vector>

// The two tables of a spreadsheet export: one CSV file in long form (a line per mine and option,
// with columns for mine, option, production and NPV named in a header), or two CSV files in the
// tables' own shape (a line per mine, a column per option, perhaps with a header row and a column
// of mine labels).

struct ExportedTables {
  int mines;
  int options;
  std::vector<float> production;  // mines x options, row after row
  std::vector<float> npv;
  std::vector<std::string> found;  // what was found out, one Portuguese line a file
};

// Reads a long-form export. On a refusal returns false with one message naming the file, the
// line, the column and the cell's text where there is one.
bool read_long_export(const char* path, ExportedTables* tables, std::string* error);

// Reads the two wide exports, which must hold tables of the same size.
bool read_wide_exports(const char* production_path, const char* npv_path, ExportedTables* tables,
                       std::string* error);
