#include "spreadsheet/table_export.h"

#include <cstdlib>
#include <initializer_list>

#include "data/folded_name.h"
#include "data/table_number.h"
#include "data/table_reader.h"
#include "platform/quoted_text.h"
#include "spreadsheet/csv_file.h"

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
  const bool cut = text.size() > TABLE_QUOTE_LENGTH;
  return quoted_text(text.data(), cut ? TABLE_QUOTE_LENGTH : static_cast<int>(text.size()), cut,
                     true);
}

std::string where(const char* path, const CsvCell& cell) {
  return std::string(path) + ", linha " + std::to_string(cell.line) + ", coluna " +
         std::to_string(cell.column) + " (" + column_letters(cell.column) + ")";
}

// Whether the text is digits with one comma between them, as a decimal comma writes them.
bool has_decimal_comma(const std::string& text) {
  const std::string cell = trimmed(text);
  const std::size_t comma = cell.find(',');
  return comma != std::string::npos && comma > 0 && comma + 1 < cell.size() &&
         is_digit(cell[comma - 1]) && is_digit(cell[comma + 1]);
}

// A file writes its decimals with a comma when its cells are not separated by commas and one of
// them holds a decimal comma.
bool uses_decimal_comma(const CsvFile& file) {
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

enum class CellNumber { number, blank, not_a_number, ambiguous, out_of_range };

// The cell as a table entry, by the reader's own rule for a number once the decimal comma, if
// the file uses one, is made a point.
CellNumber cell_number(const CsvCell& cell, bool decimal_comma, float* value) {
  std::string text = trimmed(cell.text);
  if (text.empty()) {
    return CellNumber::blank;
  }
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

bool is_number_cell(const CsvCell& cell, bool decimal_comma) {
  float value = 0;
  return cell_number(cell, decimal_comma, &value) == CellNumber::number;
}

// The refusal for a cell that should hold a table entry.
std::string cell_refusal(const char* path, const CsvCell& cell, CellNumber outcome) {
  const std::string at = where(path, cell) + ": ";
  switch (outcome) {
    case CellNumber::blank:
      return at + "a celula esta em branco; toda mina precisa de um valor em cada opcao";
    case CellNumber::ambiguous:
      return at + "a celula " + shown(cell.text) +
             " nao diz se a virgula ou o ponto separa os decimais ou os milhares; grave os "
             "numeros sem separador de milhares";
    case CellNumber::out_of_range:
      return at + "a celula " + shown(cell.text) + " passa do limite de 1e+30 em valor absoluto";
    case CellNumber::not_a_number:
    case CellNumber::number:
      break;
  }
  return at + "a celula " + shown(cell.text) + " nao e um numero";
}

bool table_entry(const char* path, const CsvCell& cell, bool decimal_comma, float* value,
                 std::string* error) {
  const CellNumber outcome = cell_number(cell, decimal_comma, value);
  if (outcome != CellNumber::number) {
    *error = cell_refusal(path, cell, outcome);
    return false;
  }
  return true;
}

// A whole number of at most six digits, after any label: "3", "Mina 3", "M3", "3.0".
bool label_number(const std::string& text, int* number) {
  const std::string cell = trimmed(text);
  std::size_t end = cell.size();
  if (end >= 2 && cell.compare(end - 2, 2, ".0") == 0) {
    end -= 2;
  }
  std::size_t start = end;
  while (start > 0 && is_digit(cell[start - 1])) {
    --start;
  }
  if (start == end || end - start > 6) {
    return false;
  }
  *number = std::atoi(cell.substr(start, end - start).c_str());
  return true;
}

bool names(const std::string& header, std::initializer_list<const char*> words) {
  const std::string name = folded_name(trimmed(header));
  for (const char* word : words) {
    if (name == word) {
      return true;
    }
  }
  return false;
}

bool read_csv(const char* path, CsvFile* file, std::string* error) {
  if (!read_csv_file(path, file, error)) {
    return false;
  }
  if (file->rows.empty()) {
    *error = std::string("o arquivo ") + path + " nao tem nenhuma linha com dados";
    return false;
  }
  return true;
}

std::string form_of(const char* path, const CsvFile& file, bool decimal_comma) {
  return std::string(path) + ": " + describe_csv_form(file) +
         (decimal_comma ? ", virgula decimal" : ", ponto decimal");
}

// One wide table: a row a mine, a column an option, perhaps under a header row and beside a
// column of mine labels.
bool read_wide(const char* path, int* mines, int* options, std::vector<float>* values,
               std::string* found, std::string* error) {
  CsvFile file;
  if (!read_csv(path, &file, error)) {
    return false;
  }
  const bool decimal_comma = uses_decimal_comma(file);
  const CsvRow& first = file.rows[0];
  bool header = false;
  for (const CsvCell& cell : first.cells) {
    header = header || !is_number_cell(cell, decimal_comma);
  }
  const std::size_t data_start = header ? 1 : 0;
  if (data_start == file.rows.size()) {
    *error = std::string("o arquivo ") + path + " so tem a linha de cabecalho";
    return false;
  }
  bool labels = header && (trimmed(first.cells[0].text).empty() ||
                           names(first.cells[0].text, {"mina", "minas", "mine", "mines"}));
  bool every_first_is_text = true;
  for (std::size_t r = data_start; r < file.rows.size(); ++r) {
    every_first_is_text =
        every_first_is_text && !is_number_cell(file.rows[r].cells[0], decimal_comma);
  }
  labels = labels || every_first_is_text;
  const std::size_t skip = labels ? 1 : 0;

  const CsvRow& widest = file.rows[data_start];
  const int width = static_cast<int>(widest.cells.size() - skip);
  if (width < 1) {
    *error = std::string(path) + ", linha " + std::to_string(widest.line) +
             ": a linha so tem o nome da mina, sem valores";
    return false;
  }
  values->clear();
  for (std::size_t r = data_start; r < file.rows.size(); ++r) {
    const CsvRow& row = file.rows[r];
    const int count = static_cast<int>(row.cells.size() - skip);
    if (count != width) {
      *error = std::string(path) + ", linha " + std::to_string(row.line) + ": a linha tem " +
               std::to_string(count) + " valores e a linha " + std::to_string(widest.line) +
               " tem " + std::to_string(width) +
               (count < width ? "; falta um valor (uma celula em branco no fim da linha?)"
                              : "; um numero como 1,234 foi dividido em duas celulas pela "
                                "virgula?");
      return false;
    }
    for (std::size_t j = skip; j < row.cells.size(); ++j) {
      float value = 0;
      if (!table_entry(path, row.cells[j], decimal_comma, &value, error)) {
        return false;
      }
      values->push_back(value);
    }
  }
  *mines = static_cast<int>(file.rows.size() - data_start);
  *options = width;
  *found = form_of(path, file, decimal_comma) + (header ? ", linha de cabecalho" : "") +
           (labels ? ", coluna com o nome da mina" : "") +
           "; forma larga: " + std::to_string(*mines) + " minas x " + std::to_string(*options) +
           " opcoes";
  return true;
}

}  // namespace

bool read_long_export(const char* path, ExportedTables* tables, std::string* error) {
  CsvFile file;
  if (!read_csv(path, &file, error)) {
    return false;
  }
  const bool decimal_comma = uses_decimal_comma(file);
  const CsvRow& header = file.rows[0];
  int mine_column = -1;
  int option_column = -1;
  int production_column = -1;
  int npv_column = -1;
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
    *error = std::string(path) + ", linha " + std::to_string(header.line) +
             ": a linha de cabecalho deve nomear as colunas Mina, Opcao, Producao e VPL (ou "
             "Mine, Option, Production, NPV), em qualquer ordem; falta" +
             (mine_column < 0 ? " Mina" : "") + (option_column < 0 ? " Opcao" : "") +
             (production_column < 0 ? " Producao" : "") + (npv_column < 0 ? " VPL" : "");
    return false;
  }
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
    const CsvRow& row = file.rows[r];
    const auto cell = [&](int column) {
      return column < static_cast<int>(row.cells.size())
                 ? row.cells[static_cast<std::size_t>(column)]
                 : CsvCell{"", row.line, column + 1};
    };
    Entry entry{0, 0, 0, 0, row.line};
    const CsvCell mine = cell(mine_column);
    if (!label_number(mine.text, &entry.mine) || entry.mine < 1) {
      *error = where(path, mine) + ": a mina " + shown(mine.text) +
               " nao e um numero de mina (1, 2, 3, ... ou Mina 1, Mina 2, ...)";
      return false;
    }
    const CsvCell option = cell(option_column);
    if (!label_number(option.text, &entry.option)) {
      *error = where(path, option) + ": a opcao " + shown(option.text) +
               " nao e um numero de opcao (0, 1, 2, ...)";
      return false;
    }
    if (!table_entry(path, cell(production_column), decimal_comma, &entry.production, error) ||
        !table_entry(path, cell(npv_column), decimal_comma, &entry.npv, error)) {
      return false;
    }
    mines = entry.mine > mines ? entry.mine : mines;
    options = entry.option + 1 > options ? entry.option + 1 : options;
    entries.push_back(entry);
  }
  if (entries.empty()) {
    *error = std::string("o arquivo ") + path + " so tem a linha de cabecalho";
    return false;
  }
  const auto cells = static_cast<std::size_t>(mines) * static_cast<std::size_t>(options);
  if (cells > std::size_t{1} << 24) {
    *error = std::string(path) + ": " + std::to_string(mines) + " minas x " +
             std::to_string(options) + " opcoes e grande demais para uma tabela";
    return false;
  }
  std::vector<int> line_of(cells, 0);
  tables->production.assign(cells, 0.0f);
  tables->npv.assign(cells, 0.0f);
  bool option_zero = false;
  for (const Entry& entry : entries) {
    const std::size_t at =
        static_cast<std::size_t>(entry.mine - 1) * static_cast<std::size_t>(options) +
        static_cast<std::size_t>(entry.option);
    if (line_of[at] != 0) {
      *error = std::string(path) + ", linhas " + std::to_string(line_of[at]) + " e " +
               std::to_string(entry.line) + ": a mina " + std::to_string(entry.mine) + ", opcao " +
               std::to_string(entry.option) + " aparece duas vezes";
      return false;
    }
    line_of[at] = entry.line;
    tables->production[at] = entry.production;
    tables->npv[at] = entry.npv;
    option_zero = option_zero || entry.option == 0;
  }
  if (!option_zero) {
    *error = std::string(path) +
             ": nenhuma linha tem a opcao 0; as opcoes sao contadas de 0, como o lavra as "
             "imprime (a primeira opcao de cada mina e a 0)";
    return false;
  }
  for (std::size_t at = 0; at < cells; ++at) {
    if (line_of[at] == 0) {
      *error = std::string(path) + ": falta a linha da mina " +
               std::to_string(at / static_cast<std::size_t>(options) + 1) + ", opcao " +
               std::to_string(at % static_cast<std::size_t>(options)) + " (a tabela tem " +
               std::to_string(mines) + " minas e opcoes de 0 a " + std::to_string(options - 1) +
               ")";
      return false;
    }
  }
  tables->mines = mines;
  tables->options = options;
  tables->found = {form_of(path, file, decimal_comma) +
                   ", linha de cabecalho; forma longa (uma linha por mina e opcao): " +
                   std::to_string(mines) + " minas x " + std::to_string(options) + " opcoes"};
  return true;
}

bool read_wide_exports(const char* production_path, const char* npv_path, ExportedTables* tables,
                       std::string* error) {
  std::string production_found;
  std::string npv_found;
  int npv_mines = 0;
  int npv_options = 0;
  if (!read_wide(production_path, &tables->mines, &tables->options, &tables->production,
                 &production_found, error) ||
      !read_wide(npv_path, &npv_mines, &npv_options, &tables->npv, &npv_found, error)) {
    return false;
  }
  if (npv_mines != tables->mines || npv_options != tables->options) {
    *error = std::string(production_path) + " tem " + std::to_string(tables->mines) + " minas x " +
             std::to_string(tables->options) + " opcoes e " + npv_path + " tem " +
             std::to_string(npv_mines) + " x " + std::to_string(npv_options) +
             "; as duas tabelas devem ter o mesmo tamanho";
    return false;
  }
  tables->found = {production_found, npv_found};
  return true;
}
