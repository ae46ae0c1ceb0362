/*
 * Builds a workbook's grid one cell at a time, keeping rows in rising order and each row's cells
 * without gaps from column 1, so that a cell's index in its row is its column less one.
 */
#include "spreadsheet/sheet_grid.h"

#include "spreadsheet/csv_file.h"

namespace {

bool is_blank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

bool put_grid_cell(SheetGrid* grid, int row, int column, CellKind kind, const std::string& text,
                   long* cells, std::string* error) {
  // Left out before the limits and the order are tested, so a blank cell cannot cause a refusal or
  // start a row.
  if (kind == CellKind::text && is_blank(text)) {
    return true;
  }
  if (row < 1 || row > GRID_ROW_LIMIT || column < 1 || column > GRID_COLUMN_LIMIT) {
    *error = "a aba tem uma celula fora das " + std::to_string(GRID_ROW_LIMIT) + " linhas e " +
             std::to_string(GRID_COLUMN_LIMIT) + " colunas de uma planilha";
    return false;
  }
  if (grid->rows.empty() || grid->rows.back().row < row) {
    grid->rows.push_back(GridRow{{}, row});
  } else if (grid->rows.back().row > row) {
    *error = "a aba tem a linha " + std::to_string(row) + " depois da linha " +
             std::to_string(grid->rows.back().row);
    return false;
  }
  std::vector<GridCell>& line = grid->rows.back().cells;
  // The first column not yet filled. With B3 the last cell put, E3 finds `next` at 3: three cells
  // are counted, the blanks C3 and D3 and then E3 itself, and the limit is tested before they are
  // added.
  const int next = line.empty() ? 1 : line.back().column + 1;
  if (column < next) {
    *error = "a aba tem a celula " + column_letters(column) + std::to_string(row) +
             " fora de ordem na sua linha";
    return false;
  }
  *cells += column - next + 1;
  if (*cells > GRID_CELL_LIMIT) {
    *error = "a aba tem mais de " + std::to_string(GRID_CELL_LIMIT) +
             " celulas; uma tabela de minas e opcoes tem bem menos";
    return false;
  }
  for (int c = next; c < column; ++c) {
    line.push_back(GridCell{"", CellKind::text, row, c});
  }
  line.push_back(GridCell{text, kind, row, column});
  return true;
}

std::string cell_address(const GridCell& cell) {
  return column_letters(cell.column) + std::to_string(cell.row);
}
