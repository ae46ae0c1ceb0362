#pragma once

#include <string>
#include <vector>

#include "archive/zip_reader.h"
#include "spreadsheet/sheet_grid.h"

// One sheet of an Office Open XML workbook (.xlsx), the zip `bytes` of `entries`: its first, or
// the one named `sheet`. A formula's cell is read by the value the file keeps for it; a number
// whose cell is formatted as a date or a time is a date. On a refusal returns false with one
// Portuguese phrase, and grid->sheet names the sheet when one was chosen.
bool read_xlsx_sheet(const std::string& bytes, const std::vector<ZipEntry>& entries,
                     const char* sheet, SheetGrid* grid, std::string* error);

// Whether a cell of the number format `id`, whose code is `code` ("" for a built-in format), shows
// a date or a time.
bool is_date_format(int id, const std::string& code);
