#pragma once

#include <string>
#include <vector>

#include "archive/zip_reader.h"
#include "spreadsheet/sheet_grid.h"

// One sheet of an OpenDocument spreadsheet (.ods), the zip `bytes` of `entries`: its first, or
// the one named `sheet`. A formula's cell is read by the value the file keeps for it; the rows and
// cells a file repeats are repeated, within the grid's limits. On a refusal returns false with
// one Portuguese phrase, and grid->sheet names the sheet when one was chosen.
bool read_ods_sheet(const std::string& bytes, const std::vector<ZipEntry>& entries,
                    const char* sheet, SheetGrid* grid, std::string* error);
