#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exact/plan_count.h"

// A worksheet as lavra-exato fills it: rows of cells from A1 on, each a heading, a text, a whole
// number or a real, with at most one chart drawn from two of its columns.
enum class CellKind {
  blank,
  heading,  // text in bold, a column's name
  text,
  whole,  // an integer, shown as it is
  real,   // a figure the console prints with six decimals, shown with six decimals
};

struct Cell {
  CellKind kind;
  std::string text;  // the text, or the number as the cell's XML holds it
};

// A scatter chart of the sheet's own cells: x from column x_column, y from y_column (from 0),
// rows first_row to last_row (from 0), drawn beside the columns in use.
struct SheetChart {
  const char* title;
  const char* x_title;
  const char* y_title;
  int x_column;
  int y_column;
  int first_row;
  int last_row;
};

struct Sheet {
  const char* name;  // the tab's name: at most 31 characters, none of : \ / ? * [ ]
  std::vector<std::vector<Cell>> rows;
  bool has_chart;
  SheetChart chart;
};

Cell heading_cell(const std::string& text);
Cell text_cell(const std::string& text);
Cell whole_cell(long long value);
// A count of plans, as a number while a double holds it exactly (below 2^53), else as its digits
// in a text, which a spreadsheet would otherwise round.
Cell count_cell(const PlanCount& count);
// A float as the console's "%f" shows it (data/float_text.h cell_float_text); an infinity or a
// NaN, which no cell holds as a number, as the console's text.
Cell real_cell(float value);
// A double the console prints with "%f": the fewest digits that read back to it.
Cell double_cell(double value);

// The name of column `column` (from 0) as a cell reference writes it: A to Z, AA to ZZ, AAA ...
std::string column_name(int column);
