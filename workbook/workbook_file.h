#pragma once

#include <string>

#include "workbook/sheet_cells.h"

// The bytes of an .xlsx workbook of `count` sheets, in their order: a zip of stored entries
// (archive/zip_writer.h) holding its XML parts (workbook/workbook_parts.h). The same sheets give
// the same bytes. Empty when the workbook would pass the 4 GiB of a plain zip.
std::string workbook_bytes(const Sheet* sheets, int count);
