/*
 * Explains on standard error why a table could not be opened or read, after the caller has printed
 * its own message. For an open failure it names the folder searched and, when the file is missing,
 * the files there with a similar name. For a read failure it turns the number's position into a
 * mine and an option, or, when the file ended early, compares the count of numbers with the table
 * asked for. It returns in every case and leaves ending the process to the caller.
 */
#include "data/table_failure_details.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "data/folded_name.h"
#include "data/table_layout.h"
#include "data/table_warnings.h"
#include "platform/quoted_text.h"

namespace {

// Similar names beyond this many are only counted: of 11, eight are printed, followed by "e mais
// 3".
constexpr int NAMES_SHOWN = 8;

const char* numbers_word(long long count) {
  return count == 1 ? "numero" : "numeros";
}

// The path's name as UTF-8 bytes, on every system: a Windows name need not fit its code page.
std::string utf8_of(const std::filesystem::path& path) {
  // In C++20 u8string gives char8_t elements, a type apart from char, so the bytes are copied over
  // into a std::string.
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

// The name up to its first point: "producao" of "producao.txt.txt".
std::string stem(const std::string& name) {
  return name.substr(0, name.find('.'));
}

void print_name(const std::string& name, bool letters) {
  print_quoted_text(stderr, name.data(), static_cast<int>(name.size()), false, letters);
}

// Builds one sentence in pieces: the count of numbers read, then either the line with a blank
// cell, or the regular layout if there is one and a guess at the table's real size. The layout
// comes from a second look at the file and is used only if that look succeeds and finds the table
// short too.
void explain_short_table(const char* path, int rows, int cols, long long numbers) {
  TableLayout layout{};
  const bool inspected = inspect_table_file(path, rows, cols, &layout) && layout.table_short;
  std::fprintf(stderr, "O arquivo %s tem %lld %s", path, numbers, numbers_word(numbers));
  // A blank cell: the lines hold a mine's row each, up to one that holds fewer.
  if (inspected && layout.lines == TableLines::uneven && layout.numbers_per_line == cols &&
      layout.odd_line_numbers < cols) {
    std::fprintf(stderr,
                 "; a linha %d tem %d %s e a linha %d tem %d: falta um numero nessa linha (uma "
                 "celula em branco?), e cada numero depois dela foi lido uma posicao antes.\n",
                 layout.odd_line, layout.odd_line_numbers, numbers_word(layout.odd_line_numbers),
                 layout.first_line, layout.numbers_per_line);
    return;
  }
  // A single line says nothing about how the rows are divided, so the layout is told only from two
  // lines on.
  if (inspected && layout.lines == TableLines::regular && layout.table_line_count > 1) {
    std::fprintf(stderr, ", em %d linhas de %d", layout.table_line_count, layout.numbers_per_line);
  }
  // A whole number of rows suggests a table of fewer mines: asked for 10 mines of 4 options, a
  // file of 24 numbers looks like 6 mines, while one of 22 is told that 18 are missing. Zero is
  // also a multiple of cols, so an empty file is kept out by the first test.
  if (numbers > 0 && numbers % cols == 0) {
    const long long mines = numbers / cols;
    std::fprintf(stderr,
                 ": parece uma tabela de %lld %s de %d opcoes, e sao pedidas %d minas de %d "
                 "opcoes. Se a tabela e essa, o lavra-exato a le com --minas %lld --opcoes %d.\n",
                 mines, mines == 1 ? "mina" : "minas", cols, rows, cols, mines, cols);
  } else {
    std::fprintf(stderr, "; faltam %lld para as %d minas de %d opcoes (%d numeros).\n",
                 static_cast<long long>(rows) * cols - numbers, rows, cols, rows * cols);
  }
}

}  // namespace

void explain_open_failure(const char* path, InputRefusal refusal) {
  std::error_code error;
  const std::filesystem::path table(path);
  std::filesystem::path folder = std::filesystem::absolute(table, error).parent_path();
  // Without an absolute path there is no folder to name, so nothing is added to the caller's
  // message.
  if (error) {
    return;
  }
  const bool letters = shows_utf8_letters(stderr);
  const std::string table_name = utf8_of(table.filename());
  // Both sides are folded and cut at the first point, so "Produção.TXT" and "producao.txt.txt"
  // each give "producao" and match a wanted "producao.txt".
  const std::string wanted = stem(folded_name(table_name));
  std::vector<std::string> similar;
  // The error_code forms make a folder that cannot be listed end the loop instead of throwing.
  std::filesystem::directory_iterator entry(folder, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string name = utf8_of(entry->path().filename());
    if (name != table_name && stem(folded_name(name)) == wanted) {
      similar.push_back(name);
    }
  }
  // A directory is listed in no specified order; sorting makes the message, and the choice of the
  // names shown, repeatable.
  std::sort(similar.begin(), similar.end());
  std::fprintf(stderr, "A pasta procurada foi ");
  print_name(utf8_of(folder), letters);
  if (refusal == InputRefusal::denied) {
    // There, but closed to this user (its permissions) or held by another program.
    std::fprintf(stderr,
                 "; nela ha um %s, mas o sistema nao deixa abri-lo para leitura (confira as "
                 "permissoes do arquivo, ou se outro programa o mantem aberto).\n",
                 table_name.c_str());
    return;
  }
  if (refusal != InputRefusal::missing) {
    std::fprintf(stderr, "; nela ha uma entrada de nome %s, mas ela %s.\n", table_name.c_str(),
                 input_refusal_text(refusal));
    return;
  }
  // Only InputRefusal::missing comes this far, the one case in which the similar names are used.
  if (similar.empty()) {
    std::fprintf(stderr, "; nela nao ha arquivo de nome parecido com %s.\n", table_name.c_str());
    return;
  }
  std::fprintf(stderr,
               "; nela ha %s de nome parecido: ", similar.size() == 1 ? "um arquivo" : "arquivos");
  for (std::size_t k = 0; k < similar.size() && k < NAMES_SHOWN; ++k) {
    std::fprintf(stderr, k == 0 ? "" : ", ");
    print_name(similar[k], letters);
  }
  if (similar.size() > NAMES_SHOWN) {
    std::fprintf(stderr, " e mais %zu", similar.size() - NAMES_SHOWN);
  }
  std::fprintf(stderr,
               ". A tabela deve se chamar exatamente %s (letras minusculas, sem acento, uma so "
               "extensao).\n",
               table_name.c_str());
}

void explain_read_failure(const char* path, int rows, int cols, const TableReadResult& result) {
  if (result.status == TableReadStatus::file_ended) {
    // The position is that of the number not found, so one fewer was read: ending before number 25
    // means 24 numbers.
    explain_short_table(path, rows, cols, result.position - 1);
    return;
  }
  if (result.status == TableReadStatus::complete) {
    return;
  }
  // The table is read row by row, so an index from 0 gives both places: with 5 options, position
  // 13 is index 12, hence mine 12 / 5 + 1 = 3 and option 12 % 5 = 2.
  const int index = result.position - 1;
  std::fprintf(stderr,
               "O numero %d de %d e o da mina %d, opcao %d (opcoes contadas de 0, como no "
               "relatorio), na linha %d, coluna %d do arquivo %s",
               result.position, rows * cols, index / cols + 1, index % cols, result.line,
               result.column, path);
  if (result.status == TableReadStatus::read_error) {
    std::fprintf(stderr, ".\n");
    return;
  }
  std::fprintf(stderr, ": ");
  print_quoted_text(stderr, result.quote, result.quote_length, result.quote_cut,
                    shows_utf8_letters(stderr));
  std::fprintf(stderr, ".\n");
  // A spreadsheet's export has every one of its marks at once (separators, decimal commas,
  // quotes, a header): mending them one message at a time takes a round for each.
  const bool separated = std::memchr(result.quote, ',', result.quote_length) != nullptr ||
                         std::memchr(result.quote, ';', result.quote_length) != nullptr;
  // A comma or semicolon in the quote counts only when the reader gave no hint; a word already
  // marked as a decimal comma or as UTF-16 text does not bring up the CSV advice by itself.
  if (result.hint == WordHint::separator || (result.hint == WordHint::none && separated)) {
    std::fprintf(stderr,
                 "O arquivo %s parece uma planilha exportada em CSV: o lavra-tabelas converte a "
                 "exportacao em producao.txt e vpl.txt de uma vez (lavra-tabelas PLANILHA.csv, ou "
                 "lavra-tabelas PRODUCAO.csv VPL.csv).\n",
                 path);
    return;
  }
  // A header of names stops the reader at its first word; its line is the one to delete.
  TableLayout layout{};
  // The file is inspected again only for a word that is not a number, and the advice to delete the
  // line is given only if the header found is on the very line where reading stopped.
  if (result.status == TableReadStatus::not_a_number &&
      inspect_table_file(path, rows, cols, &layout) && layout.text_header_line == result.line) {
    std::fprintf(stderr,
                 "A linha %d do arquivo %s parece um cabecalho com os nomes das colunas, e as "
                 "linhas seguintes so tem numeros; apague essa linha: o arquivo deve ter so os "
                 "numeros da tabela, uma linha por mina.\n",
                 result.line, path);
  }
}
