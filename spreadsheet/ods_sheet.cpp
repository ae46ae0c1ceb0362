/*
 * Reads content.xml in two passes over the same text. The first collects table names and picks
 * one; the second walks the tokens again, keeping track of the table, row, cell and paragraph it
 * is in. A cell's attributes give its kind and often its text, its paragraphs the rest, and its
 * end tag settles whether it is blank or an error. Cells wait in row_cells until their row ends,
 * when put_row hands them to put_grid_cell as often as the file repeats them.
 */
#include "spreadsheet/ods_sheet.h"

#include <cstdlib>

#include "spreadsheet/workbook_entry.h"
#include "spreadsheet/xml_scanner.h"

namespace {

// A cell before its repeats are spread out: `column` is the first one it stands in, from 1, and
// `repeat` how many columns side by side hold the same thing.
struct OdsCell {
  long column;
  long repeat;
  CellKind kind;
  std::string text;
  bool formula;
};

// A table:number-...-repeated count: from 1 to the rows of a spreadsheet.
bool read_repeat(const XmlToken& token, const char* name, long* repeat, std::string* error) {
  *repeat = 1;
  const std::string* value = xml_attribute(token, name);
  if (value == nullptr) {
    return true;
  }
  char* end = nullptr;
  *repeat = std::strtol(value->c_str(), &end, 10);
  // strtol turns an overflowing count into LONG_MAX, which the range refuses; "3x" is refused
  // because `end` stops at the x. Column counts are held to the row limit too: their own, smaller
  // one is tested in put_row, for cells that are not blank.
  if (value->empty() || *end != '\0' || *repeat < 1 || *repeat > GRID_ROW_LIMIT) {
    *error = std::string("o atributo ") + name + "=\"" + value->substr(0, 20) +
             "\" de content.xml nao e uma contagem valida";
    return false;
  }
  return true;
}

std::string attribute_or_empty(const XmlToken& token, const char* name) {
  const std::string* value = xml_attribute(token, name);
  return value != nullptr ? *value : "";
}

// LibreOffice keeps a formula's error as the text it shows: "#N/A", "#DIV/0!", "Err:502".
bool is_error_shown(const std::string& text) {
  return (text.size() > 1 && text[0] == '#') || text.rfind("Err:", 0) == 0;
}

// The cell's kind and text from its attributes; the text of a string is its paragraphs', which
// are read after.
void classify(const XmlToken& token, OdsCell* cell, bool* text_from_paragraphs) {
  const std::string type = attribute_or_empty(token, "office:value-type");
  const std::string formula = attribute_or_empty(token, "table:formula");
  *text_from_paragraphs = false;
  cell->kind = CellKind::text;
  cell->formula = !formula.empty();
  // Tested first, so that the error mark wins whatever office:value-type stands beside it; the
  // error's text then comes from the paragraphs.
  if (attribute_or_empty(token, "calcext:value-type") == "error") {
    cell->kind = CellKind::error;
    *text_from_paragraphs = true;
  } else if (type == "float" || type == "percentage" || type == "currency") {
    cell->kind = CellKind::number;
    cell->text = attribute_or_empty(token, "office:value");
  } else if (type == "date") {
    cell->kind = CellKind::date;
    cell->text = attribute_or_empty(token, "office:date-value");
  } else if (type == "time") {
    cell->kind = CellKind::date;
    cell->text = attribute_or_empty(token, "office:time-value");
  } else if (type == "boolean") {
    cell->text =
        attribute_or_empty(token, "office:boolean-value") == "true" ? "VERDADEIRO" : "FALSO";
  } else if (type == "string") {
    const std::string* value = xml_attribute(token, "office:string-value");
    *text_from_paragraphs = value == nullptr;
    cell->text = value != nullptr ? *value : "";
  } else if (!formula.empty()) {
    // A formula with none of the value types above: its own text is kept, so that a refusal can
    // quote it.
    cell->kind = CellKind::formula_without_value;
    cell->text = formula;
  }
}

// Puts a row's cells in the grid `repeat` times, from the sheet's row `row`.
bool put_row(const std::vector<OdsCell>& row_cells, long row, long repeat, SheetGrid* grid,
             long* cells, std::string* error) {
  // A blank row repeated costs nothing, however often.
  for (long copy = 0; copy < repeat && !row_cells.empty(); ++copy) {
    // Copies of the row are the outer loop because put_grid_cell takes cells row by row. A cell of
    // column 2 repeated 3 times, in row 5 repeated twice, fills B5, C5, D5 and then B6, C6, D6.
    for (const OdsCell& cell : row_cells) {
      for (long k = 0; k < cell.repeat; ++k) {
        const long at_row = row + copy;
        const long at_column = cell.column + k;
        if (at_row > GRID_ROW_LIMIT || at_column > GRID_COLUMN_LIMIT) {
          *error = "a aba tem uma celula fora das " + std::to_string(GRID_ROW_LIMIT) +
                   " linhas e " + std::to_string(GRID_COLUMN_LIMIT) + " colunas de uma planilha";
          return false;
        }
        if (!put_grid_cell(grid, static_cast<int>(at_row), static_cast<int>(at_column), cell.kind,
                           cell.text, cells, error)) {
          return false;
        }
      }
    }
  }
  return true;
}

}  // namespace

bool read_ods_sheet(const std::string& bytes, const std::vector<ZipEntry>& entries,
                    const char* sheet, SheetGrid* grid, std::string* error) {
  std::string xml;
  if (!read_workbook_entry(bytes, entries, "content.xml", true, &xml, error)) {
    return false;
  }
  // The sheets' names first, so that the one asked for is known before its cells are read.
  std::vector<std::string> names;
  XmlCursor cursor{};
  XmlToken token;
  while (true) {
    if (!next_xml_token(xml, &cursor, &token, error)) {
      return false;
    }
    if (token.kind == XmlTokenKind::finished) {
      break;
    }
    if (token.kind == XmlTokenKind::start && token.name == "table:table") {
      names.push_back(attribute_or_empty(token, "table:name"));
    }
  }
  const int chosen = chosen_sheet(names, sheet, error);
  if (chosen < 0) {
    return false;
  }
  // Set before the cells are read, so that a refusal from here on can name the sheet.
  grid->sheet = names[static_cast<std::size_t>(chosen)];

  long cells = 0;
  int table = -1;
  int depth_in_table = 0;  // tables inside a cell's frame are no sheet of their own
  long row = 0;
  long row_repeat = 1;
  long column = 0;
  std::vector<OdsCell> row_cells;
  OdsCell cell{};
  bool in_cell = false;
  bool text_from_paragraphs = false;
  int paragraph = 0;
  int annotation = 0;
  cursor = XmlCursor{};
  while (true) {
    if (!next_xml_token(xml, &cursor, &token, error)) {
      return false;
    }
    if (token.kind == XmlTokenKind::finished) {
      return true;
    }
    const bool start = token.kind == XmlTokenKind::start;
    const bool end = token.kind == XmlTokenKind::end;
    if (token.name == "table:table") {
      depth_in_table += start ? 1 : -1;
      if (start && depth_in_table == 1) {
        ++table;
      }
      if (end && depth_in_table == 0 && table == chosen) {
        return true;
      }
      continue;
    }
    // Without the depth test, the rows of a table nested in a cell would clear row_cells and move
    // the count of rows.
    if (table != chosen || depth_in_table != 1) {
      continue;
    }
    if (token.name == "table:table-row") {
      if (start) {
        if (!read_repeat(token, "table:number-rows-repeated", &row_repeat, error)) {
          return false;
        }
        column = 0;
        row_cells.clear();
      } else {
        // A row is put at its end tag, when its cells are all known. `row` counts the rows already
        // passed, so the first one goes in as row 1.
        if (!put_row(row_cells, row + 1, row_repeat, grid, &cells, error)) {
          return false;
        }
        // Past the last row, a row only counts as past it: long is 32 bits on Windows.
        row = row + row_repeat > GRID_ROW_LIMIT ? GRID_ROW_LIMIT + 1L : row + row_repeat;
      }
    } else if (token.name == "table:table-cell" || token.name == "table:covered-table-cell") {
      if (start) {
        cell = OdsCell{column + 1, 1, CellKind::text, "", false};
        if (!read_repeat(token, "table:number-columns-repeated", &cell.repeat, error)) {
          return false;
        }
        classify(token, &cell, &text_from_paragraphs);
        in_cell = true;
        paragraph = 0;
      } else {
        in_cell = false;
        // Held one past the limit so that repeats cannot add up to an overflow: 16380 columns
        // passed and a repeat of 1000 give 16385, and a cell with content after that is refused by
        // put_row.
        column = column + cell.repeat > GRID_COLUMN_LIMIT ? GRID_COLUMN_LIMIT + 1L
                                                          : column + cell.repeat;
        // A formula may give its error as a plain string. The same "#N/A" typed by hand, with no
        // formula, stays a text here.
        if (cell.formula && cell.kind == CellKind::text && is_error_shown(cell.text)) {
          cell.kind = CellKind::error;
        }
        // A blank cell moves `column` on and is then dropped; put_grid_cell fills the gap if a
        // cell with content follows in the row.
        const bool blank =
            cell.kind == CellKind::text && cell.text.find_first_not_of(" \t") == std::string::npos;
        if (!blank) {
          row_cells.push_back(cell);
        }
      }
    } else if (!in_cell) {
      continue;
    } else if (token.name == "office:annotation") {
      // A note's paragraphs lie inside the cell and would otherwise join its text.
      annotation += start ? 1 : -1;
    } else if (annotation > 0 || !text_from_paragraphs) {
      continue;
    } else if (token.name == "text:p" && start) {
      // Paragraphs of a cell are its lines.
      cell.text += paragraph++ > 0 ? "\n" : "";
    } else if (token.name == "text:s" && start) {
      // text:s stands for a run of spaces: a text:c of 3 gives three. Without text:c, atol of the
      // empty text is 0, which gives one.
      const long count = std::atol(attribute_or_empty(token, "text:c").c_str());
      cell.text.append(static_cast<std::size_t>(count > 1 && count < 1000 ? count : 1), ' ');
    } else if (token.name == "text:tab" && start) {
      cell.text += '\t';
    } else if (token.name == "text:line-break" && start) {
      cell.text += '\n';
    } else if (token.kind == XmlTokenKind::text) {
      cell.text += token.text;
    }
  }
}
