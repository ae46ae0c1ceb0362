#pragma once

#include <cstdio>

#include "data/table_number.h"
#include "data/word_hint.h"

// How much of an offending word is kept for the error message.
inline constexpr int TABLE_QUOTE_LENGTH = 40;

enum class TableReadStatus {
  complete,
  file_ended,    // the file ends before the number at `position`
  not_a_number,  // the word at `position` is not a plain decimal number
  out_of_range,  // the number at `position` exceeds TABLE_NUMBER_LIMIT in magnitude
  read_error,    // the system failed to read the file at `position`
};

struct TableReadResult {
  TableReadStatus status;
  int position;  // 1-based count of the number that failed; 0 when complete
  // Where in the file: the line (from 1) and the column (from 1, in characters) where the word
  // begins, or where the file ends for file_ended.
  int line;
  int column;
  // The offending word, cut to TABLE_QUOTE_LENGTH bytes; it may hold NUL bytes of the file.
  char quote[TABLE_QUOTE_LENGTH];
  int quote_length;
  bool quote_cut;  // the word was longer than the quote
  WordHint hint;   // what the rejected word suggests; none unless not_a_number
};

// Fills m row after row with the first rows * cols numbers of the file and reads no further.
// Numbers are separated by any white space; a UTF-8 byte-order mark at the very start is skipped.
// A number has an optional sign, digits with an optional point and fraction (at least one digit
// in all) and an optional exponent; it is converted to the nearest single-precision value. On
// failure the cells before `position` are filled and the rest are left as they were.
TableReadResult read_table(std::FILE* file, int rows, int cols, float* const* m);
