#pragma once

// The one rule by which every reader of tables in the program takes a word for a number: the
// table reader, the layout check and the spreadsheet reader alike, and lavra-exato's command line
// (data/command_line_number.h).

inline bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A number is a word of at most this many bytes, not counting a byte-order mark before it; a
// longer word is rejected as not a number as soon as its next byte is read, so that a file
// without white space (or an endless device) costs no more than that.
inline constexpr int TABLE_WORD_CAPACITY = 256;

// The form "%f" reads, less the hexadecimal, infinity and NaN forms: an optional sign, digits
// with an optional point and fraction (at least one digit in all) and an optional exponent, in
// at most TABLE_WORD_CAPACITY bytes. The word is taken whole, so a NUL byte cannot end it early.
bool is_table_number(const char* text, int length);

// Largest magnitude a table entry may have. Far above any real production or NPV figure, and far
// enough below the single-precision maximum that the objective's sums, the penalty and the
// probe's growing temperature stay finite for every table the reader accepts.
inline constexpr float TABLE_NUMBER_LIMIT = 1e30f;

enum class TableNumber {
  number,
  not_a_number,  // not of is_table_number's form
  out_of_range,  // past TABLE_NUMBER_LIMIT in magnitude once rounded
};

// The whole rule: a word of is_table_number's form, rounded once to the nearest float (strtof,
// as "%f" does; going through double first could round twice), at most TABLE_NUMBER_LIMIT in
// magnitude. text[length] must be a byte that cannot continue a number, a NUL say. The value is
// written for a number only.
TableNumber read_table_number(const char* text, int length, float* value);
