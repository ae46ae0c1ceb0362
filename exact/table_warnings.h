#pragma once

// Reads the table file at path again, after lavra's reader has accepted it, and prints a warning
// on standard error for each thing in its layout that suggests the numbers were not read as the
// planner meant: more numbers after the rows * cols of the table, or lines that do not each hold
// a mine's row (a header row or a column of mine numbers looks like that). Never fails: a file
// that is not a regular file, cannot be opened again, or whose table does not lie within the
// bytes examined, gets no warning. Standard error keeps the warnings out of a CSV written to
// standard output.
void warn_about_table_layout(const char* path, int rows, int cols);
