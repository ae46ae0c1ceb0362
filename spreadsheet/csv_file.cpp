/*
 * Turns the bytes of a CSV export into rows of cells, and words what it learned about the file's
 * form. read_csv_file first brings the text to UTF-8, then picks the separator, then walks the
 * text once with a small state machine for quotes. Each finished line goes through end_row, which
 * trims it and either stores it or counts it as blank. The flags and counts gathered on the way
 * are what describe_csv_form reads.
 */
#include "spreadsheet/csv_file.h"

#include <cstdio>

#include "spreadsheet/file_bytes.h"
#include "spreadsheet/text_encoding.h"

namespace {

// A semicolon outranks a comma on the same line, so the decimal commas of "1,5;2,5" do not mislead
// it. With no separator at all the answer is a comma.
char find_separator(const std::string& text) {
  bool quoted = false;
  bool comma = false;
  bool semicolon = false;
  for (const char c : text) {
    if (c == '"') {
      // A doubled quote flips this twice and leaves the state as it was.
      quoted = !quoted;
    } else if (!quoted && c == '\t') {
      return '\t';
    } else if (!quoted && c == ';') {
      semicolon = true;
    } else if (!quoted && c == ',') {
      comma = true;
    } else if (!quoted && c == '\n' && (comma || semicolon)) {
      // Lines without a separator, such as a title, are passed over; the first line with one
      // settles the choice.
      break;
    }
  }
  return semicolon ? ';' : ',';
}

bool is_blank_text(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

// For "5,," the two blank cells are dropped and counted and one cell is stored; for ",," only one
// blank line is counted. The row is left empty for the next line.
void end_row(CsvRow* row, CsvFile* file) {
  int blank_cells = 0;
  while (!row->cells.empty() && is_blank_text(row->cells.back().text)) {
    row->cells.pop_back();
    ++blank_cells;
  }
  // A blank line counts as a blank line, not as its cells.
  if (row->cells.empty()) {
    ++file->blank_lines;
  } else {
    file->blank_trailing_cells += blank_cells;
    file->rows.push_back(*row);
  }
  row->cells.clear();
}

}  // namespace

// Letters act as digits from 1 to 26 with no zero, hence the 1 taken off before each division: 28
// gives B from 27 % 26 = 1, then 27 / 26 = 1 gives A, so "AB". Zero or less gives an empty string.
std::string column_letters(int column) {
  std::string letters;
  while (column > 0) {
    letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    column = (column - 1) / 26;
  }
  return letters;
}

// On failure the file may already hold flags and rows, so its contents count only when this
// returns true.
bool read_csv_file(const char* path, CsvFile* file, std::string* error) {
  *file = CsvFile{};
  std::string bytes;
  if (!read_file_bytes(path, static_cast<std::size_t>(CSV_BYTE_LIMIT), &bytes, error)) {
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(CSV_BYTE_LIMIT)) {
    *error = std::string("o arquivo ") + path + " passa de 16 MiB: nao parece uma tabela exportada";
    return false;
  }

  std::string text;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    file->utf16 = true;
    text = utf8_of_utf16(bytes, 2, true);
  } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
             static_cast<unsigned char>(bytes[1]) == 0xFF) {
    file->utf16 = true;
    text = utf8_of_utf16(bytes, 2, false);
  } else if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
    // The mark says UTF-8: a byte that is not is the file's fault, and is shown as its code.
    file->byte_order_mark = true;
    text = bytes.substr(3);
  } else if (is_utf8(bytes)) {
    text = bytes;
  } else {
    // No valid UTF-8 text of Portuguese words is likely to be anything else, and no Latin-1 text
    // with a letter outside ASCII is likely to be valid UTF-8.
    file->windows_1252 = true;
    text = utf8_of_windows_1252(bytes);
  }
  // Tested after decoding, since plain letters in UTF-16 have null bytes of their own.
  if (text.find('\0') != std::string::npos) {
    *error = std::string("o arquivo ") + path + " tem bytes nulos: nao e um texto CSV";
    return false;
  }
  file->separator = find_separator(text);

  CsvRow row{{}, 1};
  CsvCell cell{"", 1, 1};
  int line = 1;
  bool in_quotes = false;
  bool cell_started = false;  // a quote can only open a cell
  int quote_line = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (in_quotes) {
      if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
        cell.text += '"';
        ++k;
      } else if (c == '"') {
        // The cell stays started, so text after the closing quote is added to it and a further
        // quote is kept as a character.
        in_quotes = false;
      } else {
        if (c == '\n') {
          ++line;
        }
        cell.text += c;
      }
      continue;
    }
    if (c == '"' && !cell_started) {
      in_quotes = true;
      cell_started = true;
      file->quoted_cells = true;
      // Kept for the error message: by the end of the text, line has moved past the opening quote.
      quote_line = line;
    } else if (c == file->separator) {
      row.cells.push_back(cell);
      // The finished cell is already in the row, so its size plus one is the next column.
      cell = CsvCell{"", line, static_cast<int>(row.cells.size()) + 1};
      cell_started = false;
    } else if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
      // Only the CR of a CR-LF pair is dropped; a lone CR becomes cell text.
      file->crlf = true;
    } else if (c == '\n') {
      row.cells.push_back(cell);
      end_row(&row, file);
      ++line;
      // Quoted cells may span lines, so the row takes the running line count, not the number of
      // rows read.
      row.line = line;
      cell = CsvCell{"", line, 1};
      cell_started = false;
    } else {
      cell.text += c;
      // Leading spaces do not start a cell, so a quote after them still opens it; the spaces stay
      // in the text.
      cell_started = cell_started || c != ' ';
    }
  }
  if (in_quotes) {
    *error = std::string("no arquivo ") + path + " uma aspa aberta na linha " +
             std::to_string(quote_line) + " nunca e fechada";
    return false;
  }
  // Stores a last line that has no line break; after a final line break nothing is pending, and no
  // extra blank line is counted.
  if (!cell.text.empty() || !row.cells.empty()) {
    row.cells.push_back(cell);
    end_row(&row, file);
  }
  return true;
}

std::string describe_csv_form(const CsvFile& file) {
  // read_csv_file sets at most one of these three flags, so the order of the tests does not
  // matter.
  std::string form = file.utf16             ? "texto UTF-16"
                     : file.byte_order_mark ? "CSV UTF-8 com marca de ordem de bytes"
                     : file.windows_1252    ? "CSV Windows-1252 (Latin-1)"
                                            : "CSV";
  form += file.separator == ';'    ? ", separador ponto e virgula"
          : file.separator == '\t' ? ", separador tabulacao"
                                   : ", separador virgula";
  if (file.crlf) {
    form += ", linhas CR-LF";
  }
  if (file.quoted_cells) {
    form += ", celulas entre aspas";
  }
  if (file.blank_lines > 0) {
    form += ", " + std::to_string(file.blank_lines) + " linha(s) em branco ignorada(s)";
  }
  if (file.blank_trailing_cells > 0) {
    form += ", " + std::to_string(file.blank_trailing_cells) +
            " celula(s) em branco no fim das linhas ignorada(s)";
  }
  return form;
}
