#pragma once

// The numbers of a command line, by the tables' rule (data/table_number.h), so that a planner
// learns one rule: what a table takes for a number the command line takes, with the same one
// rounding to float and the same limit, and nothing else.

// A real: a word read_table_number takes for a number (90, +90, 9e1, .5, 5., -2.5e1; not 90,5,
// 0x10, nan, inf, 1e39 nor 1e31). The value as read there, a float.
bool read_command_line_real(const char* word, float* value);

// The same rule for a real that a figure is formed from in double (the targets first + k step of
// --metas): a word is taken or refused as by the float procedure, and the value is the word's
// own to double precision, so that the float rounding comes once, at the figure.
bool read_command_line_real(const char* word, double* value);

// A count: decimal digits only, no sign, point, exponent or space, of value at most `largest`
// (not below 0); leading zeros are read past.
bool read_command_line_count(const char* word, int largest, int* value);
