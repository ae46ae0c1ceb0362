// What both programs add on standard error after a table's message: where to look and what the
// message's number is in the planner's terms. The message itself is checked elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/table_folders.h"
#include "tests/support/table_text.h"

namespace {

// The example's production table less `dropped` numbers from the end, or less the number at
// `blank` (0-based), 16 a line as the rows stand.
std::string production_without(int dropped, int blank = -1) {
  auto words = words_of(EXAMPLE_PRODUCTION);
  // Dropping 16 leaves 96 numbers in six whole rows; dropping 1 leaves 111, with 15 in the last
  // row and no line end after them. `dropped` must not exceed the table's count, or the unsigned
  // subtraction wraps.
  words.resize(words.size() - static_cast<std::size_t>(dropped));
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k) {
    // The default of -1 equals no index, so no number is left out.
    if (static_cast<int>(k) != blank) {
      text += words[k] + ((k + 1) % 16 == 0 ? "\n" : " ");
    }
  }
  return text;
}

// Lines count from 1, as in the programs' messages, so 0 is out of range. Callers add the line end
// themselves.
std::string example_line(int line) {
  return split_lines(EXAMPLE_PRODUCTION)[static_cast<std::size_t>(line - 1)];
}

const char* const HEADER_OF_NAMES =
    "A linha 1 do arquivo producao.txt parece um cabecalho com os nomes das colunas, e as linhas "
    "seguintes so tem numeros; apague essa linha: o arquivo deve ter so os numeros da tabela, uma "
    "linha por mina.\n";

// Each case puts one faulty production table beside the example's NPV table and compares the
// details whole, so a hint too many fails as surely as a missing one. Places follow from 16
// options a mine: number 37 has 36 before it, which is 2 full mines and 4 more, hence mine 3,
// option 4.
TEST(TableFailureDetails, EachMessageIsFollowedByItsCause) {
  // The comma is in the fifth number. The four before it take four characters each with their
  // spaces, so the word starts at column 17.
  const std::string bad_line =
      "0.0 1.6 3.0 4.8 6,1 7.6 9.3 10.4 12.1 13.5 14.8 16.7 17.8 19.7 21.0 22.7";
  struct Case {
    const char* name;
    std::string production;
    std::string details;  // what follows the message on standard error, whole
  };
  std::string option_names;
  for (int j = 0; j < 16; ++j) {
    option_names += (j == 0 ? "Opcao" : " Opcao") + std::to_string(j);
  }
  // Each row gets its mine's number in front, 17 numbers a line, to match the 17 names of the
  // header that starts with "Mina".
  std::string numbered;
  for (int i = 1; i <= 7; ++i) {
    numbered += std::to_string(i) + " " + example_line(i) + "\n";
  }
  // Where every word can be read, the details rest on the counts. A row of 15 below a first row of
  // 16 is named as the short one; with a row of 17 in the table only the shortfall is given, as in
  // 112 - 6 + 1 = 107, so 5 are missing. A byte-order mark takes up no column: in "1 2.5 x" the x
  // is at column 7.
  const Case cases[] = {
      {"a header naming the options", option_names + "\n" + EXAMPLE_PRODUCTION,
       "O numero 1 de 112 e o da mina 1, opcao 0 (opcoes contadas de 0, como no relatorio), na "
       "linha 1, coluna 1 do arquivo producao.txt: \"Opcao0\".\n" +
           std::string(HEADER_OF_NAMES)},
      {"a header naming the mines' column and the options, above the mines' numbers",
       "Mina " + option_names + "\n" + numbered,
       "O numero 1 de 112 e o da mina 1, opcao 0 (opcoes contadas de 0, como no relatorio), na "
       "linha 1, coluna 1 do arquivo producao.txt: \"Mina\".\n" +
           std::string(HEADER_OF_NAMES)},
      // Names below the first line are not a header's: the hint would delete a line of numbers.
      {"a header naming the options, and a word on line 3",
       option_names + "\n" + example_line(1) + "\nNA " + example_line(2) + "\n" +
           EXAMPLE_PRODUCTION,
       "O numero 1 de 112 e o da mina 1, opcao 0 (opcoes contadas de 0, como no relatorio), na "
       "linha 1, coluna 1 do arquivo producao.txt: \"Opcao0\".\n"},
      {"a word of letters on line 2", example_line(1) + "\nNA " + EXAMPLE_PRODUCTION,
       "O numero 17 de 112 e o da mina 2, opcao 0 (opcoes contadas de 0, como no relatorio), na "
       "linha 2, coluna 1 do arquivo producao.txt: \"NA\".\n"},
      {"six mines", production_without(16),
       "O arquivo producao.txt tem 96 numeros, em 6 linhas de 16: parece uma tabela de 6 minas "
       "de 16 opcoes, e sao pedidas 7 minas de 16 opcoes. Se a tabela e essa, o lavra-exato a le "
       "com --minas 6 --opcoes 16.\n"},
      {"a blank cell on line 4", production_without(0, 3 * 16 + 7),
       "O arquivo producao.txt tem 111 numeros; a linha 4 tem 15 numeros e a linha 1 tem 16: "
       "falta um numero nessa linha (uma celula em branco?), e cada numero depois dela foi lido "
       "uma posicao antes.\n"},
      {"the last number missing", production_without(1),
       "O arquivo producao.txt tem 111 numeros; a linha 7 tem 15 numeros e a linha 1 tem 16: "
       "falta um numero nessa linha (uma celula em branco?), e cada numero depois dela foi lido "
       "uma posicao antes.\n"},
      // The first line is the odd one: no blank cell is named after it.
      {"a short table whose first line holds a number too many", "9 " + production_without(6),
       "O arquivo producao.txt tem 107 numeros; faltam 5 para as 7 minas de 16 opcoes (112 "
       "numeros).\n"},
      {"a short table with a line of a number too many",
       [] {
         // Two numbers leave the last row and one enters the second, so the rows hold 16, 17, then
         // 16 each, and 14 at the end: 111 in all.
         std::string text = production_without(2);
         // insert returns a reference to the local text, but the lambda's deduced return type is a
         // plain std::string, so the case gets its own copy.
         return text.insert(text.find('\n') + 1, "9 ");
       }(),
       "O arquivo producao.txt tem 111 numeros; faltam 1 para as 7 minas de 16 opcoes (112 "
       "numeros).\n"},
      {"an empty file", "",
       "O arquivo producao.txt tem 0 numeros; faltam 112 para as 7 minas de 16 opcoes (112 "
       "numeros).\n"},
      {"a decimal comma on line 3",
       example_line(1) + "\n" + example_line(2) + "\n" + bad_line + "\n",
       "O numero 37 de 112 e o da mina 3, opcao 4 (opcoes contadas de 0, como no relatorio), na "
       "linha 3, coluna 17 do arquivo producao.txt: \"6,1\".\n"},
      {"after a byte-order mark, on its line",
       "\xEF\xBB\xBF"
       "1 2.5 x",
       "O numero 3 de 112 e o da mina 1, opcao 2 (opcoes contadas de 0, como no relatorio), na "
       "linha 1, coluna 7 do arquivo producao.txt: \"x\".\n"},
      {"after a byte-order mark and CR-LF, beyond the limit",
       "\xEF\xBB\xBF" + example_line(1) + "\r\n  1e31",
       "O numero 17 de 112 e o da mina 2, opcao 0 (opcoes contadas de 0, como no relatorio), na "
       "linha 2, coluna 3 do arquivo producao.txt: \"1e31\".\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string directory = directory_with(c.production, EXAMPLE_NPV);
    for (const char* program : READING_PROGRAMS) {
      SCOPED_TRACE(program);
      const ProgramResult run = run_program(program, {}, directory);
      EXPECT_EQ(run.exit_status, 1);
      // The program is passed along because lavra prints the message on standard output, while
      // lavra-exato puts it on standard error ahead of the details.
      EXPECT_NE(table_message(program, run), "");
      EXPECT_EQ(after_table_message(program, run), c.details);
    }
  }
}

// A word is shown with its letters where the console shows UTF-8, and with every byte outside
// ASCII as \xNN where it does not; control bytes and broken sequences are escaped either way.
TEST(TableFailureDetails, AWordShowsItsLettersWhereTheConsoleShowsUtf8) {
  // The same for every case, since the word stands alone on the line above the table and is
  // therefore the first thing read.
  const std::string where =
      "O numero 1 de 112 e o da mina 1, opcao 0 (opcoes contadas de 0, como no relatorio), na "
      "linha 1, coluna 1 do arquivo producao.txt: ";
  struct Case {
    const char* locale;
    std::string word;
    std::string shown;
    std::string follows;  // the hint after the word's place
  };
  // A semicolon or a comma between the words is a spreadsheet's: the converter is named. Words
  // of letters alone are a header's.
  const std::string converter =
      "O arquivo producao.txt parece uma planilha exportada em CSV: o lavra-tabelas converte a "
      "exportacao em producao.txt e vpl.txt de uma vez (lavra-tabelas PLANILHA.csv, ou "
      "lavra-tabelas PRODUCAO.csv VPL.csv).\n";
  const std::string header = HEADER_OF_NAMES;
  // In the second case the last \xC3 has no byte after it to complete a letter, so it is escaped
  // while the letters before it are shown. The third holds no letters, so no hint follows.
  const Case cases[] = {
      {"C.UTF-8", "Mina;Op\xC3\xA7\xC3\xA3o", "\"Mina;Opção\"", converter},
      {"pt_BR.utf8", "Produ\xC3\xA7\xC3\xA3o\x01\xC3", "\"Produção\\x01\\xC3\"", header},
      // overlong, surrogate
      {"C.UTF-8", "\xC0\xAF\xED\xA0\x80", "\"\\xC0\\xAF\\xED\\xA0\\x80\"", ""},
      {"C.UTF-8", "Mina,Op\xC3\xA7\xC3\xA3o", "\"Mina,Opção\"", converter},
      {"C", "Mina;Op\xC3\xA7\xC3\xA3o",
       ON_WINDOWS ? "\"Mina;Opção\"" : "\"Mina;Op\\xC3\\xA7\\xC3\\xA3o\"", converter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::string directory = directory_with(c.word + "\n" + EXAMPLE_PRODUCTION, EXAMPLE_NPV);
    for (const char* program : READING_PROGRAMS) {
      SCOPED_TRACE(program);
      const ProgramResult run = run_program(program, {}, directory, {{"LC_ALL", c.locale}});
      EXPECT_EQ(run.exit_status, 1);
      EXPECT_EQ(after_table_message(program, run), where + c.shown + ".\n" + c.follows);
    }
  }
}

TEST(TableFailureDetails, AMissingTableNamesTheFolderAndTheFilesOfSimilarName) {
  const std::string directory = make_temporary_directory();
  std::vector<std::string> similar = {"producao.csv", "producao.txt.txt", "PRODUCAO.xlsx"};
  if (!ON_WINDOWS) {
    // Windows would open these two as producao.txt; its file names in the tests are ANSI.
    similar.push_back("Producao.txt");
    similar.push_back("produ\xC3\xA7\xC3\xA3o.txt");
  }
  for (const auto& name : similar) {
    write_file(directory + "/" + name, EXAMPLE_PRODUCTION);
  }
  write_file(directory + "/vpl.txt", EXAMPLE_NPV);
  write_file(directory + "/producao_velha.txt", EXAMPLE_PRODUCTION);  // another name
  // The names are expected in byte order, not in the order they were created: capitals come before
  // small letters, and the first byte of "ç" comes after "c". vpl.txt and producao_velha.txt must
  // not appear.
  const std::string listed =
      ON_WINDOWS ? "\"PRODUCAO.xlsx\", \"producao.csv\", \"producao.txt.txt\""
                 : "\"PRODUCAO.xlsx\", \"Producao.txt\", \"producao.csv\", \"producao.txt.txt\", "
                   "\"produção.txt\"";
  const std::string empty = make_temporary_directory();
  for (const char* program : READING_PROGRAMS) {
    SCOPED_TRACE(program);
    // The UTF-8 locale is needed for "produção.txt" to be listed with its letters instead of
    // escapes.
    const ProgramResult run = run_program(program, {}, directory, {{"LC_ALL", "C.UTF-8"}});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(table_message(program, run), "O Arquivo producao.txt nao pode ser aberto.\n");
    const std::string details = after_table_message(program, run);
    const std::string list = "; nela ha arquivos de nome parecido: " + listed +
                             ". A tabela deve se chamar exatamente producao.txt (letras "
                             "minusculas, sem acento, uma so extensao).\n";
    // Stops here if the details are shorter than the list, because the subtraction below would
    // wrap and substr would throw.
    ASSERT_GE(details.size(), list.size()) << details;
    EXPECT_EQ(details.substr(details.size() - list.size()), list);
    EXPECT_EQ(details.rfind("A pasta procurada foi \"", 0), 0u) << details;
    // On Windows only the beginning and the end are compared, which leaves open how the folder is
    // written between them.
    if (!ON_WINDOWS) {
      EXPECT_EQ(details, "A pasta procurada foi \"" + directory + "\"" + list);
    }

    const ProgramResult alone = run_program(program, {}, empty);
    // The comparison starts at the quote that closes the folder's name, so the temporary path
    // plays no part in it.
    EXPECT_EQ(after_table_message(program, alone)
                  .substr(after_table_message(program, alone).find("\"; nela")),
              "\"; nela nao ha arquivo de nome parecido com producao.txt.\n");
  }
}

}  // namespace
