#pragma once

#include <string>

#include "spreadsheet/sheet_grid.h"

// A workbook file is read into memory up to this size: far more than a table of mines and
// options takes.
inline constexpr long WORKBOOK_BYTE_LIMIT = 16L << 20;

// Reads one sheet of the file at `path` as cells. What the file is, is told by its content, not
// its name: a zip file is a workbook, .xlsx or .ods, whose sheet `sheet` is read (its first when
// `sheet` is nullptr); anything else is a CSV export, for which `sheet` must be nullptr. On a
// refusal returns false with one Portuguese message naming the file.
bool read_sheet_file(const char* path, const char* sheet, SheetGrid* grid, std::string* error);
