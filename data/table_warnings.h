#pragma once

#include "data/table_layout.h"

// Reads the table file at path again and tells what its lines hold (inspect_table_layout, within
// TABLE_LAYOUT_BYTE_LIMIT). False, and nothing told, for a file that is not a regular file or
// cannot be opened again: a pipe or a device cannot be read a second time, and opening a pipe
// again would wait for a writer that never comes.
bool inspect_table_file(const char* path, int rows, int cols, TableLayout* layout);

// Reads the table file at path again, after the reader has accepted it, and prints a warning on
// standard error for each thing in its layout that suggests the numbers were not read as the
// planner meant: more numbers after the rows * cols of the table, lines that do not each hold a
// mine's row, and what that most likely is (a header row of option numbers, a column of mine
// numbers, the table transposed, more mines than asked, a number written with a space between
// its thousands). Never fails: a file that inspect_table_file cannot look at, or whose table does
// not lie within the bytes examined, gets no warning. Standard error keeps the warnings out of
// the report and of a CSV written to standard output.
void warn_about_table_layout(const char* path, int rows, int cols);
