#pragma once

#include <string>

#include "spreadsheet/table_export.h"

// Writes the two tables as the text files lavra reads, `production_path` and `npv_path`: a line
// a mine, the options' numbers separated by spaces, each the shortest decimal that reads back as
// the same single-precision value. Refuses, writing nothing, when either file exists and
// `replace` is false. Runs into one folder take turns by the lock on `lock_path`. Each table is
// written to a new file of its own beside its final name and read back with the program's own
// reader; only when both read back equal are they renamed into place, the production first: if
// the second rename fails, the first is undone from a copy of the old production table. The
// folder so holds the old pair or the new one; only a crash between the two renames leaves the
// new production table beside the old NPV table, with the copy of the old one still there
// (PRODUCTION.antigo-...).
bool write_table_files(const ExportedTables& tables, const char* production_path,
                       const char* npv_path, const char* lock_path, bool replace,
                       std::string* error);
