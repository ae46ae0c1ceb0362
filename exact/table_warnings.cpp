/*
 * Turns what inspect_table_layout finds into warnings in Portuguese on standard error. A chain of
 * early returns drops a path that cannot be examined, and then two independent checks follow, one
 * on surplus numbers and one on line widths, so a single call can print two warnings.
 */
#include "exact/table_warnings.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "data/table_layout.h"

namespace {

// Only 1 takes the singular: 0 and 3 both give "numeros".
const char* numbers_word(long long count) {
  return count == 1 ? "numero" : "numeros";
}

}  // namespace

void warn_about_table_layout(const char* path, int rows, int cols) {
  // A pipe or a device cannot be read a second time, and opening a pipe again would wait for a
  // writer that never comes.
  std::error_code error;
  // With the error_code overload, a failed status query gives false instead of throwing, so a
  // missing path also ends here silently.
  if (!std::filesystem::is_regular_file(path, error)) {
    return;
  }
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) {
    return;
  }
  // The messages need only the returned layout, so the file is closed before the first return that
  // follows.
  const TableLayout layout = inspect_table_layout(file, rows, cols, TABLE_LAYOUT_BYTE_LIMIT);
  std::fclose(file);
  if (!layout.examined) {
    return;
  }
  const int needed = rows * cols;
  // With extra_cut set the count is only a lower bound: 5 extras print as "pelo menos 5 numeros".
  if (layout.extra_numbers > 0) {
    std::fprintf(stderr,
                 "Aviso: o arquivo %s tem %s%lld %s a mais depois dos %d da tabela (%d minas x %d "
                 "opcoes); so os %d primeiros foram lidos. Confira se uma linha de cabecalho ou "
                 "uma coluna com o numero da mina nao deslocou os valores.\n",
                 path, layout.extra_cut ? "pelo menos " : "", layout.extra_numbers,
                 numbers_word(layout.extra_numbers), needed, rows, cols, needed);
  }
  if (layout.lines == TableLines::wrong_width) {
    std::fprintf(stderr,
                 "Aviso: no arquivo %s cada linha tem %d %s (a partir da linha %d), mas cada mina "
                 "tem %d opcoes; uma coluna a mais ou a menos, como o numero da mina, desloca os "
                 "valores.\n",
                 path, layout.numbers_per_line, numbers_word(layout.numbers_per_line),
                 layout.first_line, cols);
  } else if (layout.lines == TableLines::uneven) {
    // The arguments follow the order of the text, the odd line before the reference line; only the
    // first count is followed by a noun, hence the single numbers_word call.
    std::fprintf(stderr,
                 "Aviso: no arquivo %s a linha %d tem %d %s e a linha %d tem %d; cada mina tem %d "
                 "opcoes, e um numero a mais ou a menos numa linha desloca os valores seguintes.\n",
                 path, layout.odd_line, layout.odd_line_numbers,
                 numbers_word(layout.odd_line_numbers), layout.first_line, layout.numbers_per_line,
                 cols);
  }
}
