#pragma once

#include <string>
#include <vector>

#include "archive/zip_reader.h"

// What the readers of .xlsx and .ods share: an entry of the workbook's zip as text, and the
// refusal of a sheet that is not there.

// The entry of that name. When there is none, a `required` one is refused and another gives an
// empty text.
bool read_workbook_entry(const std::string& bytes, const std::vector<ZipEntry>& entries,
                         const std::string& name, bool required, std::string* xml,
                         std::string* error);

// The sheet asked for, or the first: its index in `names`, or -1 with the refusal in `error`,
// which lists the sheets there are.
int chosen_sheet(const std::vector<std::string>& names, const char* sheet, std::string* error);
