/*
 * Tells what a file is from its first bytes and sends it to the reader for that kind. An old .xls
 * is refused, a zip is loaded whole and goes to the .xlsx or .ods reader by the entries it holds,
 * and the rest is read as CSV. Each way fills the same SheetGrid, with `source` and `form` saying
 * where it came from. The workbook readers' phrases name no file, so the path, and the sheet once
 * chosen, are put before them here.
 */
#include "spreadsheet/sheet_file.h"

#include <cstdio>
#include <vector>

#include "archive/zip_reader.h"
#include "data/table_number.h"
#include "spreadsheet/csv_file.h"
#include "spreadsheet/file_bytes.h"
#include "spreadsheet/ods_sheet.h"
#include "spreadsheet/xlsx_sheet.h"

namespace {

// Whether the text is digits with one comma between them, as a decimal comma writes them.
bool has_decimal_comma(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) {
    return false;
  }
  const std::string cell = text.substr(start, text.find_last_not_of(" \t") - start + 1);
  const std::size_t comma = cell.find(',');
  // Judged by the first comma and the characters on its two sides: "12,5" passes, while ",5" and
  // "Mina, norte" do not.
  return comma != std::string::npos && comma > 0 && comma + 1 < cell.size() &&
         is_digit(cell[comma - 1]) && is_digit(cell[comma + 1]);
}

// A file writes its decimals with a comma when its cells are not separated by commas and one of
// them holds a decimal comma.
bool uses_decimal_comma(const CsvFile& file) {
  // Commas between cells rule out a decimal comma for the file; cell_number then refuses a quoted
  // "12,5" as ambiguous instead of choosing a reading.
  if (file.separator == ',') {
    return false;
  }
  for (const CsvRow& row : file.rows) {
    for (const CsvCell& cell : row.cells) {
      if (has_decimal_comma(cell.text)) {
        return true;
      }
    }
  }
  return false;
}

// Fills the grid directly, not through put_grid_cell, so the workbook limits on rows, columns and
// cells are not applied. Cells go in as text; cell_number later decides which are numbers.
bool read_csv_grid(const char* path, SheetGrid* grid, std::string* error) {
  CsvFile file;
  if (!read_csv_file(path, &file, error)) {
    return false;
  }
  grid->source = GridSource::csv;
  grid->decimal_comma = uses_decimal_comma(file);
  grid->form =
      describe_csv_form(file) + (grid->decimal_comma ? ", virgula decimal" : ", ponto decimal");
  for (const CsvRow& row : file.rows) {
    GridRow line{{}, row.line};
    for (const CsvCell& cell : row.cells) {
      line.cells.push_back(GridCell{cell.text, CellKind::text, cell.line, cell.column});
    }
    grid->rows.push_back(line);
  }
  return true;
}

}  // namespace

bool read_sheet_file(const char* path, const char* sheet, SheetGrid* grid, std::string* error) {
  *grid = SheetGrid{};
  std::string start;
  // A limit of 7 keeps the read going until at least 8 bytes are held, if the file has them: the
  // length of the signature compared below.
  if (!read_file_bytes(path, 7, &start, error)) {
    return false;
  }
  // The compound file of Excel 97-2003's .xls.
  if (start.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0) {
    *error = std::string("o arquivo ") + path +
             " e uma planilha .xls do Excel 97-2003, que nao e lida; grave-a como .xlsx, .ods "
             "ou CSV";
    return false;
  }
  if (!is_zip(start)) {
    if (sheet != nullptr) {
      *error = std::string("--aba escolhe uma aba de uma planilha .xlsx ou .ods, e ") + path +
               " e um CSV";
      return false;
    }
    return read_csv_grid(path, grid, error);
  }
  std::string bytes;
  if (!read_file_bytes(path, static_cast<std::size_t>(WORKBOOK_BYTE_LIMIT), &bytes, error)) {
    return false;
  }
  // The read stops soon after the limit, so a longer text means a larger file; one of exactly 16
  // MiB is accepted.
  if (bytes.size() > static_cast<std::size_t>(WORKBOOK_BYTE_LIMIT)) {
    *error = std::string("o arquivo ") + path +
             " passa de 16 MiB: nao parece uma planilha de uma tabela";
    return false;
  }
  std::vector<ZipEntry> entries;
  if (!read_zip_entries(bytes, &entries, error)) {
    *error = std::string(path) + ": " + *error;
    return false;
  }
  bool read = false;
  if (find_zip_entry(entries, "xl/workbook.xml") >= 0) {
    grid->source = GridSource::xlsx;
    read = read_xlsx_sheet(bytes, entries, sheet, grid, error);
  } else if (find_zip_entry(entries, "content.xml") >= 0) {
    grid->source = GridSource::ods;
    read = read_ods_sheet(bytes, entries, sheet, grid, error);
  } else {
    *error = "e um arquivo zip, mas nao uma planilha .xlsx nem .ods";
  }
  // The reader may have refused before a sheet was chosen; grid->sheet is then still empty and is
  // left out of the message.
  if (!read) {
    *error = std::string(path) + (grid->sheet.empty() ? "" : ", aba \"" + grid->sheet + "\"") +
             ": " + *error;
    return false;
  }
  grid->form = std::string(grid->source == GridSource::xlsx ? "planilha .xlsx" : "planilha .ods") +
               ", aba \"" + grid->sheet + "\"";
  return true;
}
