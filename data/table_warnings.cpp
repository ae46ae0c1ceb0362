/*
 * Warns on standard error, in Portuguese, when the line layout of a table file suggests that its
 * numbers landed in the wrong cells. The file is opened and scanned into a TableLayout, one likely
 * cause is chosen from it, and the messages are printed from the layout and that cause. Nothing
 * here changes the table's values, and a file that cannot be opened or examined produces no
 * warning.
 */
#include "data/table_warnings.h"

#include <cstdio>

#include "platform/input_file.h"
#include "platform/quoted_text.h"

namespace {

const char* numbers_word(long long count) {
  return count == 1 ? "numero" : "numeros";
}

enum class LayoutCause { none, header_row, mine_numbers, transposed, more_mines, thousands };

// The likely cause of a layout that does not fit; at most one is named, the first that the lines
// show.
LayoutCause layout_cause(int rows, int cols, const TableLayout& layout) {
  // Without a symptom no cause is sought: a first mine whose values happen to be 1, 2, 3 is not
  // called a header while the lines fit and nothing is left over.
  const bool shifted = layout.extra_numbers > 0 || layout.lines != TableLines::regular;
  if (!shifted) {
    return LayoutCause::none;
  }
  // This must come before the more_mines test: a header of cols numbers pushes the last mine out
  // of the table, leaving cols extra numbers, which would look like one more mine.
  if (layout.header_row) {
    return LayoutCause::header_row;
  }
  // With 3 mines of 4 options, a column of mine numbers gives lines of 5. A single line proves
  // nothing, since its first number need only be 1.
  if (layout.mine_numbers && layout.table_line_count > 1 && layout.numbers_per_line == cols + 1) {
    return LayoutCause::mine_numbers;
  }
  // For 3 mines of 4 options, the transposed file has 4 lines of 3 numbers.
  if (layout.lines == TableLines::wrong_width && layout.numbers_per_line == rows &&
      layout.table_line_count == cols) {
    return LayoutCause::transposed;
  }
  // A count cut short by the byte limit says nothing about whole rows, so extra_cut rules this
  // cause out.
  if (layout.lines == TableLines::regular && layout.numbers_per_line == cols && !layout.extra_cut &&
      layout.extra_numbers % cols == 0) {
    return LayoutCause::more_mines;
  }
  // Tested last because the evidence is weak: two genuine neighbours such as "12 345" match the
  // same pattern.
  if (layout.thousands_line > 0) {
    return LayoutCause::thousands;
  }
  return LayoutCause::none;
}

// The cause, and what to do.
void warn_about_cause(const char* path, int rows, int cols, const TableLayout& layout,
                      LayoutCause cause) {
  switch (cause) {
    case LayoutCause::header_row:
      std::fprintf(stderr,
                   "Aviso: a linha %d do arquivo %s parece um cabecalho com os numeros das "
                   "opcoes e foi lida como a mina 1; apague essa linha.\n",
                   layout.first_line, path);
      break;
    case LayoutCause::mine_numbers:
      std::fprintf(stderr,
                   "Aviso: a primeira coluna do arquivo %s parece o numero da mina (1, 2, 3, "
                   "...) e foi lida como a opcao 0; apague essa coluna.\n",
                   path);
      break;
    case LayoutCause::transposed:
      std::fprintf(stderr,
                   "Aviso: o arquivo %s tem %d linhas de %d numeros: parece a tabela transposta, "
                   "com uma linha por opcao e uma coluna por mina; cada linha deve ser uma mina, "
                   "com as suas %d opcoes.\n",
                   path, cols, rows, cols);
      break;
    case LayoutCause::more_mines: {
      // The division is exact, as layout_cause chose this case only for a multiple of cols: 10
      // rows and 8 extra numbers at 4 options give 12 mines.
      const long long mines = rows + layout.extra_numbers / cols;
      std::fprintf(stderr,
                   "Aviso: o arquivo %s parece uma tabela de %lld minas de %d opcoes; so as %d "
                   "primeiras minas foram lidas (o lavra-exato le todas com --minas %lld).\n",
                   path, mines, cols, rows, mines);
      break;
    }
    case LayoutCause::thousands:
      std::fprintf(stderr, "Aviso: na linha %d do arquivo %s, ", layout.thousands_line, path);
      // The text is passed with its length because thousands_text carries no terminating NUL; "%s"
      // would read past it.
      print_quoted_text(stderr, layout.thousands_text, layout.thousands_length, false,
                        shows_utf8_letters(stderr));
      std::fprintf(stderr,
                   " parece um numero com espaco separando os milhares, lido como dois numeros; "
                   "escreva-o sem o espaco.\n");
      break;
    case LayoutCause::none:
      break;
  }
}

}  // namespace

// Returns true once the file was opened, even if the scan could not examine the table, so callers
// must also check layout->examined. On false, *layout is left as it was.
bool inspect_table_file(const char* path, int rows, int cols, TableLayout* layout) {
  InputRefusal refusal = InputRefusal::none;
  std::FILE* file = open_input_file(path, "r", &refusal);
  if (file == nullptr) {
    return false;
  }
  *layout = inspect_table_layout(file, rows, cols, TABLE_LAYOUT_BYTE_LIMIT);
  std::fclose(file);
  return true;
}

void warn_about_table_layout(const char* path, int rows, int cols) {
  TableLayout layout{};
  // A table that ends early, or one not finished within the byte limit, has examined false and
  // gets no warning.
  if (!inspect_table_file(path, rows, cols, &layout) || !layout.examined) {
    return;
  }
  const LayoutCause cause = layout_cause(rows, cols, layout);
  // The lines of a transposed table are all of one wrong count, which the warning below blames on
  // a column too many or too few: the table's own shape is said first.
  if (cause == LayoutCause::transposed) {
    warn_about_cause(path, rows, cols, layout, cause);
  }
  const int needed = rows * cols;
  // This message and the one on line widths are independent, and both can appear for one file: a
  // column of mine numbers causes extra numbers and a wrong width together.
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
    std::fprintf(stderr,
                 "Aviso: no arquivo %s a linha %d tem %d %s e a linha %d tem %d; cada mina tem %d "
                 "opcoes, e um numero a mais ou a menos numa linha desloca os valores seguintes.\n",
                 path, layout.odd_line, layout.odd_line_numbers,
                 numbers_word(layout.odd_line_numbers), layout.first_line, layout.numbers_per_line,
                 cols);
  }
  // Other causes follow the symptoms they explain; a transposed table had its cause printed above
  // and must not get it twice.
  if (cause != LayoutCause::transposed) {
    warn_about_cause(path, rows, cols, layout, cause);
  }
}
