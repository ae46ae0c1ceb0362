#pragma once

// The one rule by which every reader of tables in the program takes a word for a number: the
// table reader, the layout check and the spreadsheet reader alike.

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
