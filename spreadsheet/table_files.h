#pragma once

#include <string>

#include "spreadsheet/table_export.h"

// Writes the two tables as the text files lavra reads, `production_path` and `npv_path`: a line
// a mine, the options' numbers separated by spaces, each the shortest decimal that reads back as
// the same single-precision value. Refuses, writing nothing, when either file exists and
// `replace` is false. Each table is written beside its final name first and read back with the
// program's own reader; only when both read back equal are they put in place.
bool write_table_files(const ExportedTables& tables, const char* production_path,
                       const char* npv_path, bool replace, std::string* error);
