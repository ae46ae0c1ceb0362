#pragma once

#include <string>
#include <vector>

// A sheet as cells, whichever file it came from: a CSV export, whose cells are all text, or a
// workbook (.xlsx, .ods), whose cells say what they hold. Blank rows and the blank cells at the
// ends of rows are not in it; a blank cell before others of its row is, as an empty text.

enum class CellKind {
  text,
  number,                 // text holds the decimal the file stores, "12.5" or "1.5E-3"
  date,                   // a date or a time; text holds it as the file stores it, when it does
  error,                  // a formula's error: text holds it, "#N/A" or "#DIV/0!"
  formula_without_value,  // text holds the formula, which the file gives no value for
};

struct GridCell {
  std::string text;
  CellKind kind;
  int row;     // the row as the spreadsheet shows it, from 1 (for a CSV, the file's line)
  int column;  // from 1 (A = 1)
};

struct GridRow {
  std::vector<GridCell> cells;
  int row;
};

enum class GridSource { csv, xlsx, ods };

struct SheetGrid {
  std::vector<GridRow> rows;
  GridSource source;
  std::string sheet;  // the sheet's name; empty for a CSV
  // How the file was saved, one Portuguese phrase: "CSV, separador virgula, ponto decimal" or
  // "planilha .xlsx, aba \"Plan1\"".
  std::string form;
  bool decimal_comma;  // a CSV whose numbers are written with a decimal comma
};

// Rows and columns a workbook's cell may stand in: those of the spreadsheets themselves.
inline constexpr int GRID_ROW_LIMIT = 1048576;
inline constexpr int GRID_COLUMN_LIMIT = 16384;
// Cells a sheet may hold in all, blank ones before others included: far more than a table of
// mines and options has, and a bound on what a file that repeats cells can make of itself.
inline constexpr long GRID_CELL_LIMIT = 1L << 21;

// Puts a cell of a workbook's sheet in the grid. Cells come row by row, left to right; a blank
// text is left out, and the blank cells before a cell in its row are put in. Refused, with one
// Portuguese phrase, past the limits above or out of order.
bool put_grid_cell(SheetGrid* grid, int row, int column, CellKind kind, const std::string& text,
                   long* cells, std::string* error);

// The cell's address as the spreadsheet shows it: B7.
std::string cell_address(const GridCell& cell);
