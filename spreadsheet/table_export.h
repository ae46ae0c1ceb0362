#pragma once

#include <string>
#include <vector>

// The two tables of a spreadsheet: one sheet in long form (a row per mine and option, with
// columns for mine, option, production and NPV named in a header), or two sheets in the tables'
// own shape (a row per mine, a column per option, perhaps with a header row and a column of mine
// labels). A sheet is a CSV export or a sheet of a workbook (.xlsx, .ods), the same forms read
// the same way from either.

struct ExportedTables {
  int mines;
  int options;
  std::vector<float> production;  // mines x options, row after row
  std::vector<float> npv;
  std::vector<std::string> found;  // what was found out, one Portuguese line a file
};

// Reads a long-form export: for a workbook its sheet `sheet`, or its first when that is nullptr.
// On a refusal returns false with one message naming the file, the line and the column (a
// workbook's sheet and cell, B7), the cell's mine and option and its text where there is one.
bool read_long_export(const char* path, const char* sheet, ExportedTables* tables,
                      std::string* error);

// Reads the two wide exports, which must hold tables of the same size; `sheet` names the sheet of
// each workbook among them.
bool read_wide_exports(const char* production_path, const char* npv_path, const char* sheet,
                       ExportedTables* tables, std::string* error);
