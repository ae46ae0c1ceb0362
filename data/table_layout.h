#pragma once

#include <cstdio>

#include "data/table_reader.h"

// How much of a table file the layout check reads at most: far more than any real table's
// numbers take, and small enough that a huge or endless file costs a few milliseconds.
inline constexpr long TABLE_LAYOUT_BYTE_LIMIT = 4L << 20;

enum class TableLines {
  regular,      // every line holds the same count: a mine's row, a part of one, or whole rows
  wrong_width,  // every line holds the same count, which neither divides nor is a multiple of cols
  uneven,       // one line holds another count than the lines before it
};

// What the lines of a table file hold, beyond what the reader checks. The reader takes the first
// rows * cols numbers and ignores line breaks; this looks at the lines those numbers stand on
// and at what follows them.
struct TableLayout {
  bool examined;         // the table's numbers all lay within the bytes read; else nothing below
  bool table_short;      // the file ended before the table did; then only the lines and counts hold
  TableLines lines;      // judged on the table's numbers only, blank lines skipped
  int first_line;        // the file's line (from 1) holding the table's first number
  int numbers_per_line;  // how many of the table's numbers that line holds
  int odd_line;          // for `uneven`: the first line that breaks the layout
  int odd_line_numbers;  // how many of the table's numbers it holds
  long long extra_numbers;  // numbers after the table on lines that hold numbers only
  bool extra_cut;           // the byte limit ended the count: there are at least extra_numbers
  long long numbers_read;   // the table's numbers found, rows * cols unless table_short
  int table_line_count;     // lines holding the table's numbers
  // The first line of the table holds exactly cols numbers, and they count 0, 1, 2, ... or 1, 2,
  // 3, ...: the option numbers of a header.
  bool header_row;
  // The first number of each line of the table is the count of its line, 1, 2, 3, ...: a column
  // of mine numbers.
  bool mine_numbers;
  // The first line holding a group of one to three digits followed by one of three digits, as
  // in "1 000.5", a number written with a space between its thousands; 0 when none.
  int thousands_line;
  char thousands_text[TABLE_QUOTE_LENGTH];  // the two groups as they stand, a space between
  int thousands_length;
  // The first line of the table holds a word of letters that is not a number ("Opcao0", "VPL")
  // and the table's words on every later line are numbers, on one line or more: a header naming
  // the columns. The line's number; 0 when not so.
  int text_header_line;
};

// Reads at most byte_limit bytes of the file, from where it stands (its start). A UTF-8
// byte-order mark at the start is skipped, a CR before a line break is white space. The first
// rows * cols words are taken as the table's numbers, as the reader took them. After the table,
// a line (or the rest of the table's last line) that holds a word other than a number is a note
// and is not counted, whatever figures it quotes; the numbers on the other lines are extra.
TableLayout inspect_table_layout(std::FILE* file, int rows, int cols, long byte_limit);
