/*
 * Turns sheets into the production and NPV tables, each a flat array of mines by options with a
 * mine's options side by side. A long export holds both tables in one sheet, one row per mine and
 * option, in any order; wide exports hold one table per file, laid out as the table itself. Both
 * go through read_grid for the cells and table_entry for the values, so a number is judged by the
 * same rules in either. Reading stops at the first refusal, whose message says where in the file
 * it lies; the tables may by then be partly filled.
 */
#include "spreadsheet/table_export.h"

#include <cstdlib>
#include <initializer_list>

#include "data/folded_name.h"
#include "data/table_number.h"
#include "data/table_reader.h"
#include "platform/quoted_text.h"
#include "spreadsheet/csv_file.h"
#include "spreadsheet/sheet_file.h"

namespace {

std::string trimmed(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) {
    return "";
  }
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// The cell's text for a message, at most TABLE_QUOTE_LENGTH bytes of it. The message is formed
// before it is printed, so its letters are kept whatever the console: a cell's text is UTF-8
// when the file is, and the rest of the message is ASCII.
std::string shown(const std::string& text) {
  // The cut is by bytes, and `cut` tells quoted_text that the text goes on.
  const bool cut = text.size() > TABLE_QUOTE_LENGTH;
  return quoted_text(text.data(), cut ? TABLE_QUOTE_LENGTH : static_cast<int>(text.size()), cut,
                     true);
}

// The file, and for a workbook its sheet: "p.xlsx, aba \"Plan1\"".
std::string in_file(const char* path, const SheetGrid& grid) {
  return grid.source == GridSource::csv ? std::string(path)
                                        : std::string(path) + ", aba \"" + grid.sheet + "\"";
}

// The file as the subject of a phrase: "o arquivo p.csv" or "a aba \"Plan1\" de p.xlsx".
std::string whole(const char* path, const SheetGrid& grid) {
  return grid.source == GridSource::csv ? std::string("o arquivo ") + path
                                        : "a aba \"" + grid.sheet + "\" de " + path;
}

// A workbook's cell is named as the spreadsheet shows it, "p.xlsx, aba "Plan1", celula B3"; a
// CSV's by line and column, "p.csv, linha 3, coluna 2 (B)", since it may be open in a text editor
// or in a spreadsheet.
std::string where(const char* path, const SheetGrid& grid, const GridCell& cell) {
  if (grid.source != GridSource::csv) {
    return in_file(path, grid) + ", celula " + cell_address(cell);
  }
  return std::string(path) + ", linha " + std::to_string(cell.row) + ", coluna " +
         std::to_string(cell.column) + " (" + column_letters(cell.column) + ")";
}

std::string where_row(const char* path, const SheetGrid& grid, int row) {
  return in_file(path, grid) + ", linha " + std::to_string(row);
}

// The error values a spreadsheet shows for a formula, in Portuguese and in English, as a CSV
// export keeps them.
bool is_error_text(const std::string& text) {
  // Compared whole and with case, so "#REF! antigo" is no error. "Err:" is matched as a prefix
  // because a number follows it, as in "Err:502".
  static const char* const ERRORS[] = {"#N/D",   "#N/A",   "#DIV/0!", "#VALOR!", "#VALUE!",
                                       "#REF!",  "#NOME?", "#NAME?",  "#NUM!",   "#NULO!",
                                       "#NULL!", "#ERRO!", "#ERROR!", "#SPILL!", "#CALC!"};
  for (const char* error : ERRORS) {
    if (text == error) {
      return true;
    }
  }
  return text.rfind("Err:", 0) == 0;
}

// What cell_number makes of a cell. With `number` a value has been read; the other outcomes each
// lead to a phrase in cell_refusal.
enum class CellNumber {
  number,
  blank,
  not_a_number,  // a CSV's text
  text,          // a workbook's text
  error,
  date,
  formula_without_value,
  ambiguous,
  out_of_range,
};

// The cell as a table entry, by the reader's own rule for a number once the decimal comma, if
// the file uses one, is made a point. A workbook's number is its stored decimal, read by the same
// rule, so that it is rounded to a float once.
CellNumber cell_number(const SheetGrid& grid, const GridCell& cell, float* value) {
  std::string text = trimmed(cell.text);
  bool decimal_comma = grid.decimal_comma;
  // The kind the file gives comes first: an error, a date or a formula without a value is settled
  // here, and its text is never tried as a number.
  switch (cell.kind) {
    case CellKind::error:
      return CellNumber::error;
    case CellKind::date:
      return CellNumber::date;
    case CellKind::formula_without_value:
      return CellNumber::formula_without_value;
    case CellKind::number:
      // A workbook stores its decimals with a point, whatever the spreadsheet shows.
      decimal_comma = false;
      break;
    case CellKind::text:
      if (text.empty()) {
        return CellNumber::blank;
      }
      if (is_error_text(text)) {
        return CellNumber::error;
      }
      // A workbook says which of its cells are numbers, so a "12" held as text is refused and not
      // converted. In a CSV everything is text, and the reading goes on below.
      if (grid.source != GridSource::csv) {
        return CellNumber::text;
      }
      break;
  }
  // With a decimal comma, "12,5" becomes "12.5" and is read, but "1.234,5" is ambiguous. Without
  // one, any comma is: "1,234" could be 1234 or 1.234. Just the first comma is made a point; what
  // "1,2,3" then becomes is left to read_table_number.
  const std::size_t comma = text.find(',');
  const bool point = text.find('.') != std::string::npos;
  if (comma != std::string::npos) {
    // With commas between cells, a comma inside a quoted cell may be decimal or of thousands;
    // with a decimal comma, a point beside it is one of thousands.
    if (!decimal_comma || point) {
      return CellNumber::ambiguous;
    }
    text[comma] = '.';
  } else if (decimal_comma && point) {
    // In a file with decimal commas "1.234" may well be 1234, and reading it as 1.234 would be
    // wrong by a factor of a thousand without any sign of it.
    return CellNumber::ambiguous;
  }
  switch (read_table_number(text.c_str(), static_cast<int>(text.size()), value)) {
    case TableNumber::number:
      return CellNumber::number;
    case TableNumber::not_a_number:
      return CellNumber::not_a_number;
    case TableNumber::out_of_range:
      return CellNumber::out_of_range;
  }
  return CellNumber::not_a_number;
}

// Whether the cell is a word a header row or a column of labels is made of: a text that is not a
// number. A formula's error, a date, a formula without a value or a blank cell is not one, so that
// a first row holding one is read, and refused, as the table's.
bool is_word_cell(const SheetGrid& grid, const GridCell& cell) {
  float value = 0;
  const CellNumber outcome = cell_number(grid, cell, &value);
  // `ambiguous` counts as a word because commas and points are judged before the letters: a quoted
  // heading such as "Mina, norte" ends there. `out_of_range` does not, so a first row whose only
  // fault is a number too large is still read as data and refused by its cell.
  return outcome == CellNumber::not_a_number || outcome == CellNumber::text ||
         outcome == CellNumber::ambiguous;
}

bool is_number_cell(const SheetGrid& grid, const GridCell& cell) {
  float value = 0;
  return cell_number(grid, cell, &value) == CellNumber::number;
}

// The refusal for a cell that should hold the table entry of a mine (from 1) and an option (from
// 0): where it is, whose entry it is, what it holds and what to do.
std::string cell_refusal(const char* path, const SheetGrid& grid, const GridCell& cell,
                         CellNumber outcome, int mine, int option) {
  const std::string at = where(path, grid, cell) + ", mina " + std::to_string(mine) + ", opcao " +
                         std::to_string(option) + ": ";
  // A cell can come without a text, such as a date whose value the file does not keep; the phrase
  // then leaves the quotation out instead of showing empty quotes.
  const std::string held = cell.text.empty() ? "" : " " + shown(cell.text);
  switch (outcome) {
    case CellNumber::blank:
      return at + "a celula esta em branco; toda mina precisa de um valor em cada opcao";
    case CellNumber::ambiguous:
      return at + "a celula " + shown(cell.text) +
             " nao diz se a virgula ou o ponto separa os decimais ou os milhares; grave os "
             "numeros sem separador de milhares";
    case CellNumber::out_of_range:
      return at + "a celula " + shown(cell.text) + " passa do limite de 1e+30 em valor absoluto";
    case CellNumber::error:
      return at + "a celula" + held +
             " e um erro de formula, nao um numero; corrija a formula (ou ponha o valor) na "
             "planilha e grave de novo";
    case CellNumber::date:
      return at + "a celula" + held +
             " e uma data ou hora, nao um numero; formate a celula como numero na planilha e "
             "grave de novo";
    case CellNumber::formula_without_value:
      return at + "a celula tem a formula" + held +
             " sem o valor calculado; abra a planilha no LibreOffice ou no Excel, recalcule e "
             "grave de novo";
    case CellNumber::text:
      return at + "a celula" + held +
             " e um texto, nao um numero; digite o valor como numero na planilha e grave de novo";
    // table_entry calls this for outcomes other than `number`; it is listed so that the switch
    // names each outcome, and would share the last phrase.
    case CellNumber::not_a_number:
    case CellNumber::number:
      break;
  }
  return at + "a celula " + shown(cell.text) + " nao e um numero";
}

// Both layouts take their values through here. `mine` and `option` serve the message alone and do
// not affect how the cell is read.
bool table_entry(const char* path, const SheetGrid& grid, const GridCell& cell, int mine,
                 int option, float* value, std::string* error) {
  const CellNumber outcome = cell_number(grid, cell, value);
  if (outcome != CellNumber::number) {
    *error = cell_refusal(path, grid, cell, outcome, mine, option);
    return false;
  }
  return true;
}

// A whole number of at most six digits, after any label: "3", "Mina 3", "M3", "3.0".
bool label_number(const std::string& text, int* number) {
  const std::string cell = trimmed(text);
  std::size_t end = cell.size();
  // A workbook may store the label 3 as "3.0"; without this step the digits at the end would be
  // read as 0.
  if (end >= 2 && cell.compare(end - 2, 2, ".0") == 0) {
    end -= 2;
  }
  std::size_t start = end;
  // Walks back over the digits at the end: in "Mina 12" `end` is 7 and `start` stops at 5, leaving
  // "12".
  while (start > 0 && is_digit(cell[start - 1])) {
    --start;
  }
  // No digits at the end means no number. Six at most keeps the value, up to 999999, well within
  // an int for atoi.
  if (start == end || end - start > 6) {
    return false;
  }
  *number = std::atoi(cell.substr(start, end - start).c_str());
  return true;
}

// The header alone is folded, so `words` must be given as folded_name would leave them, like
// "opcao" and "producao" below.
bool names(const std::string& header, std::initializer_list<const char*> words) {
  const std::string name = folded_name(trimmed(header));
  for (const char* word : words) {
    if (name == word) {
      return true;
    }
  }
  return false;
}

// After a true return the grid has at least one row, which the callers count on when they take
// rows[0].
bool read_grid(const char* path, const char* sheet, SheetGrid* grid, std::string* error) {
  if (!read_sheet_file(path, sheet, grid, error)) {
    return false;
  }
  if (grid->rows.empty()) {
    *error = whole(path, *grid) + " nao tem nenhuma linha com dados";
    return false;
  }
  return true;
}

// One wide table: a row a mine, a column an option, perhaps under a header row and beside a
// column of mine labels.
bool read_wide(const char* path, const char* sheet, int* mines, int* options,
               std::vector<float>* values, std::string* found, std::string* error) {
  SheetGrid file;
  if (!read_grid(path, sheet, &file, error)) {
    return false;
  }
  const GridRow& first = file.rows[0];
  bool header = false;
  // One word is enough to make the first row a header: in "Mina;0;1;2" the other cells are
  // numbers, but "Mina" decides.
  for (const GridCell& cell : first.cells) {
    header = header || is_word_cell(file, cell);
  }
  const std::size_t data_start = header ? 1 : 0;
  if (data_start == file.rows.size()) {
    *error = whole(path, file) + " so tem a linha de cabecalho";
    return false;
  }
  // Labels may be plain numbers. Under a header "Mina", or one with its first cell blank, a first
  // column of 1, 2, 3 is taken as labels and not as the values of option 0.
  bool labels = header && (trimmed(first.cells[0].text).empty() ||
                           names(first.cells[0].text, {"mina", "minas", "mine", "mines"}));
  bool every_first_is_text = true;
  for (std::size_t r = data_start; r < file.rows.size(); ++r) {
    // Without such a header, the column is one of labels when no data row begins with a number; a
    // single number there keeps it as values. Taking cells[0] needs each row to have at least one
    // cell.
    every_first_is_text = every_first_is_text && !is_number_cell(file, file.rows[r].cells[0]);
  }
  labels = labels || every_first_is_text;
  const std::size_t skip = labels ? 1 : 0;

  // Despite the name, this is the first data row, not the widest; its width is the one the other
  // rows must match.
  const GridRow& widest = file.rows[data_start];
  const int width = static_cast<int>(widest.cells.size() - skip);
  if (width < 1) {
    *error = where_row(path, file, widest.row) + ": a linha so tem o nome da mina, sem valores";
    return false;
  }
  values->clear();
  for (std::size_t r = data_start; r < file.rows.size(); ++r) {
    const GridRow& row = file.rows[r];
    const int count = static_cast<int>(row.cells.size() - skip);
    // A workbook's row ends at its last cell with content, so a blank last value shows up here as
    // a row too short. In a CSV separated by commas, an unquoted 1,234 becomes two cells and makes
    // the row too long.
    if (count != width) {
      *error = where_row(path, file, row.row) + ": a linha tem " + std::to_string(count) +
               " valores e a linha " + std::to_string(widest.row) + " tem " +
               std::to_string(width) +
               (count < width ? "; falta um valor (uma celula em branco no fim da linha?)"
                              : "; um numero como 1,234 foi dividido em duas celulas pela "
                                "virgula?");
      return false;
    }
    for (std::size_t j = skip; j < row.cells.size(); ++j) {
      float value = 0;
      // Mines and options are numbered by position, and the labels are not read. With a header and
      // a label column, r = 3 and j = 2 are mine 3, option 1.
      const int mine = static_cast<int>(r - data_start) + 1;
      const int option = static_cast<int>(j - skip);
      if (!table_entry(path, file, row.cells[j], mine, option, &value, error)) {
        return false;
      }
      // Pushed mine by mine, options in order, so that an entry lands at (mine - 1) * options +
      // option, the place read_long_export computes for it.
      values->push_back(value);
    }
  }
  *mines = static_cast<int>(file.rows.size() - data_start);
  *options = width;
  *found = std::string(path) + ": " + file.form + (header ? ", linha de cabecalho" : "") +
           (labels ? ", coluna com o nome da mina" : "") +
           "; forma larga: " + std::to_string(*mines) + " minas x " + std::to_string(*options) +
           " opcoes";
  return true;
}

}  // namespace

// Finds the four columns by their headings, gathers the rows as entries to learn the table's size
// from the highest numbers, then places each entry and checks that no place is taken twice or left
// empty. `mines` and `options` are set at the end, so a refusal leaves them as they were, though
// `production` and `npv` may already be overwritten.
bool read_long_export(const char* path, const char* sheet, ExportedTables* tables,
                      std::string* error) {
  SheetGrid file;
  if (!read_grid(path, sheet, &file, error)) {
    return false;
  }
  const GridRow& header = file.rows[0];
  int mine_column = -1;
  int option_column = -1;
  int production_column = -1;
  int npv_column = -1;
  // Columns may stand in any order, and those with other headings are ignored. A column still at
  // -1 after the loop was not found.
  for (std::size_t j = 0; j < header.cells.size(); ++j) {
    const std::string& name = header.cells[j].text;
    const int column = static_cast<int>(j);
    if (names(name, {"mina", "mine"})) {
      mine_column = column;
    } else if (names(name, {"opcao", "option", "alternativa"})) {
      option_column = column;
    } else if (names(name, {"producao", "production"})) {
      production_column = column;
    } else if (names(name, {"vpl", "npv"})) {
      npv_column = column;
    }
  }
  if (mine_column < 0 || option_column < 0 || production_column < 0 || npv_column < 0) {
    *error = where_row(path, file, header.row) +
             ": a linha de cabecalho deve nomear as colunas Mina, Opcao, Producao e VPL (ou "
             "Mine, Option, Production, NPV), em qualquer ordem; falta" +
             (mine_column < 0 ? " Mina" : "") + (option_column < 0 ? " Opcao" : "") +
             (production_column < 0 ? " Producao" : "") + (npv_column < 0 ? " VPL" : "");
    return false;
  }
  // A row held until the size of the table is known; `line` is its row in the file, for the
  // message on a repeated entry.
  struct Entry {
    int mine;
    int option;
    float production;
    float npv;
    int line;
  };
  std::vector<Entry> entries;
  int mines = 0;
  int options = 0;
  for (std::size_t r = 1; r < file.rows.size(); ++r) {
    const GridRow& row = file.rows[r];
    // A row can be shorter than the header, since blank cells at its end are not kept in a
    // workbook's grid. A blank cell with the right address stands in, so that the refusal points
    // to the place to fill.
    const auto cell = [&](int column) {
      return column < static_cast<int>(row.cells.size())
                 ? row.cells[static_cast<std::size_t>(column)]
                 : GridCell{"", CellKind::text, row.row, column + 1};
    };
    Entry entry{0, 0, 0, 0, row.row};
    const GridCell mine = cell(mine_column);
    // Mines count from 1, so 0 is refused here; an entry of mine 0 would fall before the start of
    // the arrays.
    if (!label_number(mine.text, &entry.mine) || entry.mine < 1) {
      *error = where(path, file, mine) + ": a mina " + shown(mine.text) +
               " nao e um numero de mina (1, 2, 3, ... ou Mina 1, Mina 2, ...)";
      return false;
    }
    const GridCell option = cell(option_column);
    if (!label_number(option.text, &entry.option)) {
      *error = where(path, file, option) + ": a opcao " + shown(option.text) +
               " nao e um numero de opcao (0, 1, 2, ...)";
      return false;
    }
    if (!table_entry(path, file, cell(production_column), entry.mine, entry.option,
                     &entry.production, error) ||
        !table_entry(path, file, cell(npv_column), entry.mine, entry.option, &entry.npv, error)) {
      return false;
    }
    // The size is that of the highest numbers seen: mines up to 3 and options up to 2 give 3 x 3,
    // since options count from 0.
    mines = entry.mine > mines ? entry.mine : mines;
    options = entry.option + 1 > options ? entry.option + 1 : options;
    entries.push_back(entry);
  }
  if (entries.empty()) {
    *error = whole(path, file) + " so tem a linha de cabecalho";
    return false;
  }
  const auto cells = static_cast<std::size_t>(mines) * static_cast<std::size_t>(options);
  // Tested before anything is allocated, because one mistyped row can set the size: mine 900000
  // with option 99 would ask for 90 million cells, over the 16777216 allowed.
  if (cells > std::size_t{1} << 24) {
    *error = in_file(path, file) + ": " + std::to_string(mines) + " minas x " +
             std::to_string(options) + " opcoes e grande demais para uma tabela";
    return false;
  }
  // The file row that filled each place. 0 means none yet, which works because rows count from 1.
  std::vector<int> line_of(cells, 0);
  tables->production.assign(cells, 0.0f);
  tables->npv.assign(cells, 0.0f);
  bool option_zero = false;
  for (const Entry& entry : entries) {
    // With 3 options, mine 2 and option 1 go to 1 * 3 + 1 = 4.
    const std::size_t at =
        static_cast<std::size_t>(entry.mine - 1) * static_cast<std::size_t>(options) +
        static_cast<std::size_t>(entry.option);
    if (line_of[at] != 0) {
      *error = in_file(path, file) + ", linhas " + std::to_string(line_of[at]) + " e " +
               std::to_string(entry.line) + ": a mina " + std::to_string(entry.mine) + ", opcao " +
               std::to_string(entry.option) + " aparece duas vezes";
      return false;
    }
    line_of[at] = entry.line;
    tables->production[at] = entry.production;
    tables->npv[at] = entry.npv;
    option_zero = option_zero || entry.option == 0;
  }
  // Tested before the gaps. A file that numbers its options 1 to 3 makes a table of 4 options with
  // 0 missing for each mine; the loop below would report just a missing row, while this phrase
  // explains the numbering.
  if (!option_zero) {
    *error = in_file(path, file) +
             ": nenhuma linha tem a opcao 0; as opcoes sao contadas de 0, como o lavra as "
             "imprime (a primeira opcao de cada mina e a 0)";
    return false;
  }
  // Turns an empty place back into its mine and option: with 3 options, place 4 is mine 4 / 3 + 1
  // = 2, option 4 % 3 = 1. Once this passes, with repeats already refused, the file has exactly
  // one row for each place.
  for (std::size_t at = 0; at < cells; ++at) {
    if (line_of[at] == 0) {
      *error = in_file(path, file) + ": falta a linha da mina " +
               std::to_string(at / static_cast<std::size_t>(options) + 1) + ", opcao " +
               std::to_string(at % static_cast<std::size_t>(options)) + " (a tabela tem " +
               std::to_string(mines) + " minas e opcoes de 0 a " + std::to_string(options - 1) +
               ")";
      return false;
    }
  }
  tables->mines = mines;
  tables->options = options;
  tables->found = {std::string(path) + ": " + file.form +
                   ", linha de cabecalho; forma longa (uma linha por mina e opcao): " +
                   std::to_string(mines) + " minas x " + std::to_string(options) + " opcoes"};
  return true;
}

// The same `sheet` is asked of both files, so when it is given, each must be a workbook with a
// sheet of that name.
bool read_wide_exports(const char* production_path, const char* npv_path, const char* sheet,
                       ExportedTables* tables, std::string* error) {
  std::string production_found;
  std::string npv_found;
  int npv_mines = 0;
  int npv_options = 0;
  // The production file's size goes straight into `tables` and the other's into locals, to be
  // compared after. If the first file is refused the second is not opened, so `error` is about the
  // first.
  if (!read_wide(production_path, sheet, &tables->mines, &tables->options, &tables->production,
                 &production_found, error) ||
      !read_wide(npv_path, sheet, &npv_mines, &npv_options, &tables->npv, &npv_found, error)) {
    return false;
  }
  // One index serves both tables, so equal numbers of values are not enough: 6 x 4 and 4 x 6 both
  // hold 24, but their places mean different mines and options.
  if (npv_mines != tables->mines || npv_options != tables->options) {
    *error = std::string(production_path) + " tem " + std::to_string(tables->mines) + " minas x " +
             std::to_string(tables->options) + " opcoes e " + npv_path + " tem " +
             std::to_string(npv_mines) + " x " + std::to_string(npv_options) +
             "; as duas tabelas devem ter o mesmo tamanho";
    return false;
  }
  // One phrase per file, production first; a long export leaves a single one.
  tables->found = {production_found, npv_found};
  return true;
}
