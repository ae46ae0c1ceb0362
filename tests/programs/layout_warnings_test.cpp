// Tables whose layout says they are not the 7 x 16 table lavra reads: lavra warns on standard
// error and prints, on standard output, the very report it printed before it warned about
// anything (recorded at seed 1 on the same files), since it still reads the first 112 numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/report_time.h"
#include "tests/support/table_folders.h"
#include "tests/support/table_text.h"

namespace {

// Joins a row's cells with one space and ends each row with a newline. Rows need not have 16 cells
// and a cell is copied as it is, so a widened row or a cell with a space inside reaches the file
// unchanged.
std::string text_of(const Rows& rows) {
  std::string text;
  for (const auto& row : rows) {
    for (std::size_t j = 0; j < row.size(); ++j) {
      text += (j == 0 ? "" : " ") + row[j];
    }
    text += "\n";
  }
  return text;
}

// Cell (i, j) goes to (j, i), so 7 rows of 16 become 16 rows of 7. The width comes from the first
// row: rows must not be empty, and no later row may be longer than the first, or columns[j] would
// be out of range.
Rows transposed(const Rows& rows) {
  Rows columns(rows[0].size());
  for (const auto& row : rows) {
    for (std::size_t j = 0; j < row.size(); ++j) {
      columns[j].push_back(row[j]);
    }
  }
  return columns;
}

// Builds the whole expected standard output. Mines are printed from 1 while the options in plan
// count from 0, and the question mark stands where the run time would be, as the test compares
// output that went through without_time.
std::string report_at_seed_1(const char* start, const char* temperature,
                             const std::vector<int>& plan, const char* final_value) {
  std::string text = std::string("fo inicial =") + start +
                     " \n\nTemperatura inicial =" + temperature +
                     " \n\nOPCAO SELECIONADA EM CADA MINA\n";
  for (std::size_t i = 0; i < plan.size(); ++i) {
    text += "Mina " + std::to_string(i + 1) + "=" + std::to_string(plan[i]) + " \n";
  }
  return text + "Semente = 1 \t Tempo de execucao = ? \n\nfo =" + final_value + " \n";
}

// The warning for numbers left over after the first 112. A header row gives 128 - 112 = 16 extra,
// a column of mine numbers 119 - 112 = 7, and a single extra number takes the singular word.
std::string shifted(const char* file, int extra) {
  return std::string("Aviso: o arquivo ") + file + " tem " + std::to_string(extra) +
         (extra == 1 ? " numero" : " numeros") +
         " a mais depois dos 112 da tabela (7 minas x 16 opcoes); so os 112 primeiros foram "
         "lidos. Confira se uma linha de cabecalho ou uma coluna com o numero da mina nao "
         "deslocou os valores.\n";
}

// The warning for a table whose lines all have the same count, but not 16. The line named is fixed
// at 1 because the tables that expect this warning have that width from their first line.
std::string line_width(const char* file, int numbers) {
  return std::string("Aviso: no arquivo ") + file + " cada linha tem " + std::to_string(numbers) +
         " numeros (a partir da linha 1), mas cada mina tem 16 opcoes; uma coluna a mais ou a "
         "menos, como o numero da mina, desloca os valores.\n";
}

TEST(LayoutWarnings, LavraWarnsOnStandardErrorAndPrintsTheSameReport) {
  const Rows production = rows_of(EXAMPLE_PRODUCTION);
  const Rows npv = rows_of(EXAMPLE_NPV);
  // Builds the numbers 0 to 15, 16 words like a mine's own row. Being numeric, the line is read as
  // mine 1 and pushes the last real mine out of the 112 numbers read.
  std::string header;
  for (int j = 0; j < 16; ++j) {
    header += (j == 0 ? "" : " ") + std::to_string(j);
  }
  header += "\n";
  // Puts 1 to 7 in front of the rows, so each line has 17 numbers and every value after the first
  // label is shifted.
  Rows numbered = production;
  for (std::size_t i = 0; i < numbered.size(); ++i) {
    numbered[i].insert(numbered[i].begin(), std::to_string(i + 1));
  }
  // The column reads 9, 9, 9, 9, 9, 9, 7. It shifts the values just as mine numbers do, but is not
  // the sequence 1, 2, 3, so the warning about mine numbers must not appear. Only its last value
  // agrees with its mine.
  Rows other_first_column = production;
  for (std::size_t i = 0; i < other_first_column.size(); ++i) {
    other_first_column[i].insert(other_first_column[i].begin(), i + 1 < 7 ? "9" : "7");
  }
  // The eighth mine repeats the seventh and lies wholly after the first 112 numbers, so the report
  // stays that of the example.
  Rows eight_mines_production = production;
  eight_mines_production.push_back(production[6]);
  Rows eight_mines_npv = npv;
  eight_mines_npv.push_back(npv[6]);
  Rows thousands = npv;
  thousands[2][5] = "1 000.5";

  // Shared by the cases whose first 112 numbers are still the example's, whatever follows them or
  // however the lines are broken.
  const std::string example_report =
      report_at_seed_1("93.279976", "10.000000", {11, 11, 15, 5, 9, 7, 15}, "103.390007");
  struct Case {
    const char* name;
    std::string production;
    std::string npv;
    std::string report;    // standard output, recorded before lavra warned
    std::string warnings;  // standard error, whole
  };
  // Warnings are listed in the order they must be printed: those for producao.txt before those for
  // vpl.txt, and within a file the general ones before the likely cause. The transposed tables
  // have 16 x 7 = 112 numbers, so they get no warning of extra numbers. The header and eight-mine
  // tables keep 16 numbers a line, so they get none about line width.
  const Case cases[] = {
      {"a header row of option numbers", header + EXAMPLE_PRODUCTION, header + EXAMPLE_NPV,
       report_at_seed_1("44.959991", "67.275017", {15, 10, 13, 15, 8, 11, 6}, "96.930000"),
       shifted("producao.txt", 16) +
           "Aviso: a linha 1 do arquivo producao.txt parece um cabecalho com os numeros das "
           "opcoes e foi lida como a mina 1; apague essa linha.\n" +
           shifted("vpl.txt", 16) +
           "Aviso: a linha 1 do arquivo vpl.txt parece um cabecalho com os numeros das opcoes e "
           "foi lida como a mina 1; apague essa linha.\n"},
      {"a column of mine numbers", text_of(numbered), EXAMPLE_NPV,
       report_at_seed_1("-9.919998", "10.000000", {15, 13, 15, 9, 12, 4, 15}, "104.120003"),
       shifted("producao.txt", 7) + line_width("producao.txt", 17) +
           "Aviso: a primeira coluna do arquivo producao.txt parece o numero da mina (1, 2, 3, "
           "...) e foi lida como a opcao 0; apague essa coluna.\n"},
      {"the tables transposed, 16 lines of 7", text_of(transposed(production)),
       text_of(transposed(npv)),
       report_at_seed_1("22.879997", "10.000000", {14, 14, 12, 14, 15, 13, 15}, "89.750000"),
       // The shape first: the count of a line alone would suggest a column too many.
       "Aviso: o arquivo producao.txt tem 16 linhas de 7 numeros: parece a tabela "
       "transposta, com uma linha por opcao e uma coluna por mina; cada linha deve ser uma "
       "mina, com as suas 16 opcoes.\n" +
           line_width("producao.txt", 7) +
           "Aviso: o arquivo vpl.txt tem 16 linhas de 7 numeros: parece a tabela transposta, "
           "com uma linha por opcao e uma coluna por mina; cada linha deve ser uma mina, com as "
           "suas 16 opcoes.\n" +
           line_width("vpl.txt", 7)},
      {"eight mines", text_of(eight_mines_production), text_of(eight_mines_npv), example_report,
       shifted("producao.txt", 16) +
           "Aviso: o arquivo producao.txt parece uma tabela de 8 minas de 16 opcoes; so as 7 "
           "primeiras minas foram lidas (o lavra-exato le todas com --minas 8).\n" +
           shifted("vpl.txt", 16) +
           "Aviso: o arquivo vpl.txt parece uma tabela de 8 minas de 16 opcoes; so as 7 "
           "primeiras minas foram lidas (o lavra-exato le todas com --minas 8).\n"},
      {"a space between thousands", EXAMPLE_PRODUCTION, text_of(thousands),
       report_at_seed_1("91.379974", "10.000000", {15, 11, 15, 0, 14, 0, 15}, "120.829979"),
       shifted("vpl.txt", 1) +
           "Aviso: no arquivo vpl.txt a linha 3 tem 17 numeros e a linha 1 tem 16; cada mina "
           "tem 16 opcoes, e um numero a mais ou a menos numa linha desloca os valores "
           "seguintes.\n"
           "Aviso: na linha 3 do arquivo vpl.txt, \"1 000.5\" parece um numero com espaco "
           "separando os milhares, lido como dois numeros; escreva-o sem o espaco.\n"},
      {"a number after the table", EXAMPLE_PRODUCTION + "5\n", EXAMPLE_NPV, example_report,
       shifted("producao.txt", 1)},
      // Causes that the lines do not show: only what was seen is said.
      {"one number a line, and a number after the table",
       laid_out(words_of(EXAMPLE_PRODUCTION), 1, "", "\n") + "5\n", EXAMPLE_NPV, example_report,
       shifted("producao.txt", 1)},
      {"a first column of numbers that are not the mines'", text_of(other_first_column),
       EXAMPLE_NPV,
       report_at_seed_1("-9.919998", "10.000000", {13, 12, 15, 8, 15, 4, 15}, "103.300003"),
       shifted("producao.txt", 7) + line_width("producao.txt", 17)},
      // Clean layouts: not a word on standard error.
      {"the example", EXAMPLE_PRODUCTION, EXAMPLE_NPV, example_report, ""},
      {"notes after the tables, CR-LF, a byte-order mark, one number a line",
       EXAMPLE_PRODUCTION + "Fonte: estudo de 2024, revisao 3 de 12 000 linhas\n",
       "\xEF\xBB\xBF" + laid_out(words_of(EXAMPLE_NPV), 1, "", "\r\n"), example_report, ""},
      {"two rows a line, eight numbers a line",
       laid_out(words_of(EXAMPLE_PRODUCTION), 32, " ", "\n"),
       laid_out(words_of(EXAMPLE_NPV), 8, "\t", "\n"), example_report, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The seed is fixed at 1, the seed of the recorded reports; with another one the annealing
    // could end in a different plan.
    const ProgramResult run =
        run_program(LAVRA_AT_SEED_EXECUTABLE, {"1"}, directory_with(c.production, c.npv));
    EXPECT_EQ(run.exit_status, 0);
    // The run time changes from run to run, so it is taken out before the comparison; all the rest
    // must match exactly.
    EXPECT_EQ(without_time(run.output), c.report);
    // The whole of standard error is compared, so a missing, additional or reordered warning
    // fails, and an empty string demands silence.
    EXPECT_EQ(run.errors, c.warnings);
  }
}

// Whole numbers of one to three digits beside each other in a regular table are numbers, not a
// thousands space: no warning without a line of the wrong count.
TEST(LayoutWarnings, ShortAndThreeDigitNumbersSideBySideInARegularTableAreNoThousands) {
  auto words = words_of(EXAMPLE_NPV);
  words[20] = "5";
  words[21] = "120";
  const std::string directory = directory_with(EXAMPLE_PRODUCTION, laid_out(words, 16, " ", "\n"));
  // Every program that reads the tables must stay silent. Their reports are not compared, because
  // the changed values have no recorded one.
  for (const char* program : READING_PROGRAMS) {
    SCOPED_TRACE(program);
    const ProgramResult run = run_program(program, {}, directory);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
  }
}

}  // namespace
