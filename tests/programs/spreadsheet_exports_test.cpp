// Tables as spreadsheets export them, through lavra-tabelas (the tables it writes, read back by
// the program's reader) and lavra-exato --planilha (the proven optimum of the same numbers); and
// the exports refused, with their message, by both, with nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/table_reader.h"
#include "tests/support/example_matrices.h"
#include "tests/support/program_runner.h"
#include "tests/support/table_folders.h"
#include "tests/support/table_text.h"

namespace {

// The cells are kept as text, so each form below writes the example's own digits and only the
// punctuation around them changes.
const Rows PRODUCTION_ROWS = rows_of(EXAMPLE_PRODUCTION);
const Rows NPV_ROWS = rows_of(EXAMPLE_NPV);

// How a spreadsheet saved the file.
struct Form {
  // The defaults describe a plain CSV: commas between cells, decimal points, no quotes, LF line
  // ends and no mark. A test sets only what differs.
  std::string separator = ",";
  // With this set and no quotes, the separator must not be a comma, or each number would split
  // into two cells. The forms below that set it use a semicolon.
  bool decimal_comma = false;
  // Applied by cell() alone, so the table's values are quoted while headers, mines and option
  // numbers stay bare.
  bool quoted = false;
  std::string line_end = "\n";
  std::string start = "";       // a byte-order mark
  // Used by the long form only; the wide form writes its own label when asked to.
  std::string mine_label = "";  // before each mine's number: "Mina "
};

// Only the first point is changed, so 12.5 becomes 12,5, and with quotes "12,5". Text without a
// point, such as a formula error or an empty cell, keeps its characters.
std::string cell(const std::string& number, const Form& form) {
  std::string text = number;
  if (form.decimal_comma) {
    const std::size_t point = text.find('.');
    if (point != std::string::npos) {
      text[point] = ',';
    }
  }
  return form.quoted ? "\"" + text + "\"" : text;
}

// The long form: a header naming the columns, in the order given by `columns` (0 mine, 1 option,
// 2 production, 3 NPV), then a line per mine and option.
std::string long_form(const Form& form, const std::vector<std::string>& header,
                      const std::vector<int>& columns) {
  std::string text = form.start;
  // The header follows the same order as the values below. With columns 3, 0, 2, 1 the line names
  // the NPV, the mine, the production and the option. Each index must exist in header.
  for (std::size_t k = 0; k < columns.size(); ++k) {
    text += (k == 0 ? "" : form.separator) + header[static_cast<std::size_t>(columns[k])];
  }
  text += form.line_end;
  for (std::size_t i = 0; i < 7; ++i) {
    for (std::size_t j = 0; j < 16; ++j) {
      // All five possible cells are made for every line and columns picks among them. Index 4 is a
      // note, written only when a test asks for it, as a column the programs must ignore.
      const std::string values[] = {form.mine_label + std::to_string(i + 1), std::to_string(j),
                                    cell(PRODUCTION_ROWS[i][j], form), cell(NPV_ROWS[i][j], form),
                                    "nota " + std::to_string(j)};
      for (std::size_t k = 0; k < columns.size(); ++k) {
        text += (k == 0 ? "" : form.separator) + values[columns[k]];
      }
      text += form.line_end;
    }
  }
  return text;
}

// The accented letters are spelled as UTF-8 bytes, so they do not depend on how the compiler reads
// the source. Each takes two bytes, the only longer form that encoded() converts.
const std::vector<std::string> PORTUGUESE = {"Mina", "Op\xC3\xA7\xC3\xA3o",
                                             "Produ\xC3\xA7\xC3\xA3o", "VPL"};

// The wide form of one table, with perhaps a header row, a column of mine labels, and blank
// cells at the ends of the lines as some spreadsheets leave them.
std::string wide_form(const Rows& rows, const Form& form, bool header, bool labels,
                      int trailing_blanks = 0) {
  std::string text = form.start;
  if (header) {
    // The label column needs a header cell of its own, or the option names would stand one column
    // to the left of their values.
    text += labels ? "Mina" + form.separator : "";
    // The header always names 16 options, whatever the width of the rows, so tables of another
    // width are written without one.
    for (int j = 0; j < 16; ++j) {
      text +=
          (j == 0 ? "" : form.separator) + std::string("Op\xC3\xA7\xC3\xA3o ") + std::to_string(j);
    }
    text += form.line_end;
  }
  // Sizes come from the rows themselves, so that tables of eight mines or of fifteen options can
  // be written too.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += labels ? "Mina " + std::to_string(i + 1) + form.separator : "";
    for (std::size_t j = 0; j < rows[i].size(); ++j) {
      text += (j == 0 ? "" : form.separator) + cell(rows[i][j], form);
    }
    // Each separator added after the last value makes one more empty cell. Only the lines of
    // numbers get them, not the header, so two blanks on seven rows make 14.
    for (int k = 0; k < trailing_blanks; ++k) {
      text += form.separator;
    }
    text += form.line_end;
  }
  return text;
}

// The first two differ only by the byte-order mark; the other three need the text decoded and
// written again.
enum class Encoding { utf8, utf8_with_mark, utf16_little_endian, utf16_big_endian, windows_1252 };

// The UTF-8 text of the test (ASCII and the two-byte letters of Portuguese) saved in `encoding`.
std::string encoded(const std::string& utf8, Encoding encoding) {
  if (encoding == Encoding::utf8) {
    return utf8;
  }
  if (encoding == Encoding::utf8_with_mark) {
    return "\xEF\xBB\xBF" + utf8;
  }
  // The UTF-16 files start with their mark, FF FE or FE FF, which tells the byte order.
  // Windows-1252 has no mark, so a reader must recognise it from the bytes alone.
  std::string bytes = encoding == Encoding::utf16_little_endian ? "\xFF\xFE"
                      : encoding == Encoding::utf16_big_endian  ? "\xFE\xFF"
                                                                : "";
  for (std::size_t k = 0; k < utf8.size(); ++k) {
    const auto c = static_cast<unsigned char>(utf8[k]);
    unsigned int code = c;
    // A lead byte of the form 110xxxxx takes the next byte with it, and ++k skips that byte. For
    // C3 A7, (03 << 6) | 27 gives E7 in hexadecimal, the code of the c with a cedilla. The bound
    // keeps a lead byte at the very end from reading past the text.
    if ((c & 0xE0) == 0xC0 && k + 1 < utf8.size()) {
      code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++k]) & 0x3Fu);
    }
    const auto low = static_cast<char>(code & 0xFF);
    const auto high = static_cast<char>(code >> 8);
    // One byte is enough here because the Portuguese letters have codes up to FF, and Windows-1252
    // gives them the same values as Unicode.
    if (encoding == Encoding::windows_1252) {
      bytes += low;
    } else if (encoding == Encoding::utf16_little_endian) {
      // The braces build a string of exactly two characters, so the zero high byte of an ASCII
      // letter is kept and does not end the string.
      bytes += std::string{low, high};
    } else {
      bytes += std::string{high, low};
    }
  }
  return bytes;
}

// The two files lavra-tabelas wrote, read by the program's reader, hold the example's values bit
// for bit.
void expect_example_tables_in(const std::string& directory) {
  const ExampleMatrices written(directory);
  const ExampleMatrices example(EXAMPLES_DIRECTORY);
  // Comparing memory is stricter than comparing floats: it also tells -0 from 0, and no rounding
  // in the written text goes unnoticed. Each row is compared on its own, 16 floats at a time.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(std::memcmp(written.production[i], example.production[i], 16 * sizeof(float)), 0)
        << "production row " << i;
    EXPECT_EQ(std::memcmp(written.npv[i], example.npv[i], 16 * sizeof(float)), 0)
        << "NPV row " << i;
  }
}

// When there are two files, the production table comes first and the NPV table second, as on the
// command line.
struct Export {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // the files given, in order
  std::string found;  // what lavra-tabelas says of the first file, less its name
};

// Both programs read the export as the example tables and say what they found of its first file.
void expect_read_as_the_example(const Export& e) {
  SCOPED_TRACE(e.name);
  // A new folder for each export matters, because lavra-tabelas refuses to write where its output
  // files already exist.
  const std::string directory = make_temporary_directory();
  std::vector<std::string> arguments;
  // The names are passed without a folder, since the program runs inside it, and so appear in its
  // messages just as given.
  for (const auto& [name, contents] : e.files) {
    write_file(directory + "/" + name, contents);
    arguments.push_back(name);
  }
  const ProgramResult converted = run_program(LAVRA_TABELAS_EXECUTABLE, arguments, directory);
  EXPECT_EQ(converted.exit_status, 0) << converted.errors;
  EXPECT_EQ(converted.errors, "");
  // The expected description carries neither the file's name nor the final period; both are added
  // here and again for lavra-exato.
  EXPECT_EQ(split_lines(converted.output)[0], e.files[0].first + ": " + e.found + ".");
  EXPECT_EQ(split_lines(converted.output).back(),
            "Gravados producao.txt e vpl.txt (7 minas x 16 opcoes), conferidos pelo leitor do "
            "lavra.");
  // The messages alone would not prove the values, so the two files now in the folder are read
  // back and compared.
  expect_example_tables_in(directory);

  // lavra-exato is given the export itself, not the tables just written, so its own reading of
  // spreadsheets is tested too.
  std::vector<std::string> exact = {"--planilha"};
  exact.insert(exact.end(), arguments.begin(), arguments.end());
  const ProgramResult optimum = run_program(LAVRA_EXATO_EXECUTABLE, exact, directory);
  EXPECT_EQ(optimum.exit_status, 0) << optimum.errors;
  // The optimum is the same for every form because the numbers are. The space and newline at the
  // end keep a longer number from matching.
  EXPECT_NE(optimum.output.find("fo otimo =111.499985 \n"), std::string::npos) << optimum.output;
  // lavra-exato describes the file on standard error, which leaves standard output to the report,
  // while lavra-tabelas says it on standard output.
  EXPECT_EQ(split_lines(optimum.errors)[0], e.files[0].first + ": " + e.found + ".");
}

TEST(SpreadsheetExports, EachFormIsReadAsTheExample) {
  // The semicolon goes with the decimal comma: the comma is taken, so another character must part
  // the cells.
  Form brazilian;
  brazilian.separator = ";";
  brazilian.decimal_comma = true;
  brazilian.line_end = "\r\n";
  brazilian.start = "\xEF\xBB\xBF";
  Form comma;
  Form quoted_tabs;
  quoted_tabs.separator = "\t";
  quoted_tabs.quoted = true;
  Form quoted_commas;
  quoted_commas.quoted = true;
  Form labelled;
  labelled.mine_label = "Mina ";
  const std::vector<int> in_order = {0, 1, 2, 3};
  // NPV, mine, production, option: an order that gives the right tables only if the columns are
  // found by their names and not by their places.
  const std::vector<int> shuffled = {3, 0, 2, 1};
  // The description covers the first file alone, and the counts in it can be worked out. In the
  // semicolon case two blank cells on each of 7 rows make 14, and the line of two semicolons with
  // the empty line after it make the 2 blank lines.
  const Export exports[] = {
      {"the CSV UTF-8 of a Brazilian spreadsheet",
       {{"planilha.csv", long_form(brazilian, PORTUGUESE, in_order)}},
       "CSV UTF-8 com marca de ordem de bytes, separador ponto e virgula, linhas CR-LF, virgula "
       "decimal, linha de cabecalho; forma longa (uma linha por mina e opcao): 7 minas x 16 "
       "opcoes"},
      {"English headers in another order, quoted, tab-separated",
       {{"sheet.csv", long_form(quoted_tabs, {"Mine", "Option", "Production", "NPV"}, shuffled)}},
       "CSV, separador tabulacao, celulas entre aspas, ponto decimal, linha de cabecalho; forma "
       "longa (uma linha por mina e opcao): 7 minas x 16 opcoes"},
      {"mines as labels, an ignored column of notes",
       {{"n.csv",
         long_form(labelled, {"Mina", "Opcao", "Producao", "VPL", "Obs"}, {4, 0, 1, 2, 3})}},
       "CSV, separador virgula, ponto decimal, linha de cabecalho; forma longa (uma linha por "
       "mina e opcao): 7 minas x 16 opcoes"},
      {"headers without accents, in capitals",
       {{"p.csv", long_form(comma, {"MINA", "OPCAO", "PRODUCAO", "VPL"}, shuffled)}},
       "CSV, separador virgula, ponto decimal, linha de cabecalho; forma longa (uma linha por "
       "mina e opcao): 7 minas x 16 opcoes"},
      {"UTF-16, as saved for \"Unicode text\"",
       {{"u.csv",
         encoded(long_form(quoted_tabs, PORTUGUESE, in_order), Encoding::utf16_little_endian)}},
       "texto UTF-16, separador tabulacao, celulas entre aspas, ponto decimal, linha de "
       "cabecalho; forma longa (uma linha por mina e opcao): 7 minas x 16 opcoes"},
      {"two wide files with commas, a header row and mine labels",
       {{"producao.csv", wide_form(PRODUCTION_ROWS, comma, true, true)},
        {"vpl.csv", wide_form(NPV_ROWS, comma, true, true)}},
       "CSV, separador virgula, ponto decimal, linha de cabecalho, coluna com o nome da mina; "
       "forma larga: 7 minas x 16 opcoes"},
      {"two wide files with semicolons and decimal commas, numbers only, blank cells at the ends",
       {{"a.csv", wide_form(PRODUCTION_ROWS, brazilian, false, false, 2) + ";;\r\n\r\n"},
        {"b.csv", wide_form(NPV_ROWS, brazilian, false, false)}},
       "CSV UTF-8 com marca de ordem de bytes, separador ponto e virgula, linhas CR-LF, 2 "
       "linha(s) em branco ignorada(s), 14 celula(s) em branco no fim das linhas ignorada(s), "
       "virgula decimal; forma larga: 7 minas x 16 opcoes"},
      {"two wide files with quoted cells and a header row only",
       {{"a.csv", wide_form(PRODUCTION_ROWS, quoted_commas, true, false)},
        {"b.csv", wide_form(NPV_ROWS, quoted_commas, true, false)}},
       "CSV, separador virgula, celulas entre aspas, ponto decimal, linha de cabecalho; forma "
       "larga: 7 minas x 16 opcoes"},
  };
  for (const auto& e : exports) {
    SCOPED_TRACE(e.name);
    expect_read_as_the_example(e);
  }
}

// The encodings a spreadsheet saves a CSV in, each in both forms, with the Portuguese headers
// that only a file read in its own encoding matches.
TEST(SpreadsheetExports, EachEncodingIsReadInBothForms) {
  // The same form is used for every encoding, so only the beginning of the expected description
  // changes from one to the next.
  Form form;
  form.separator = ";";
  form.decimal_comma = true;
  form.line_end = "\r\n";
  // Here found is just that beginning; the rest of the sentence is added when the exports are
  // built. Both byte orders of UTF-16 are described alike.
  const struct {
    const char* name;
    Encoding encoding;
    std::string found;
  } encodings[] = {
      {"UTF-8", Encoding::utf8, "CSV"},
      {"UTF-8 with a byte-order mark", Encoding::utf8_with_mark,
       "CSV UTF-8 com marca de ordem de bytes"},
      {"UTF-16 little-endian", Encoding::utf16_little_endian, "texto UTF-16"},
      {"UTF-16 big-endian", Encoding::utf16_big_endian, "texto UTF-16"},
      {"Windows-1252", Encoding::windows_1252, "CSV Windows-1252 (Latin-1)"},
  };
  const std::string rest =
      ", separador ponto e virgula, linhas CR-LF, virgula decimal, linha de "
      "cabecalho";
  for (const auto& e : encodings) {
    const Export long_export = {
        e.name,
        {{"planilha.csv", encoded(long_form(form, PORTUGUESE, {0, 1, 2, 3}), e.encoding)}},
        e.found + rest + "; forma longa (uma linha por mina e opcao): 7 minas x 16 opcoes"};
    expect_read_as_the_example(long_export);
    // The NPV file has a header but no mine labels, unlike the production file, so the layout must
    // be worked out for each file separately. The description mentions the labels because the
    // first file has them.
    const Export wide_export = {
        e.name,
        {{"producao.csv", encoded(wide_form(PRODUCTION_ROWS, form, true, true), e.encoding)},
         {"vpl.csv", encoded(wide_form(NPV_ROWS, form, true, false), e.encoding)}},
        e.found + rest + ", coluna com o nome da mina; forma larga: 7 minas x 16 opcoes"};
    expect_read_as_the_example(wide_export);
  }
}

// A float that takes nine significant digits is written with nine, not refused or rounded.
TEST(SpreadsheetExports, AValueOfNineDigitsIsWrittenSoThatItReadsBackTheSame) {
  // Floats between 64 and 128 lie about 0.0000076 apart, so the ninth digit of this number can
  // decide which one is meant.
  const char* nine = "123.456024";
  char eight[32];
  std::snprintf(eight, sizeof eight, "%.8g", static_cast<double>(std::strtof(nine, nullptr)));
  // Guards the test itself: if the text of eight digits read back as the same float, a program
  // that writes only eight would pass unnoticed.
  ASSERT_NE(std::strtof(eight, nullptr), std::strtof(nine, nullptr)) << "eight digits would do";
  const std::string directory = make_temporary_directory();
  // One mine with two options. The value goes in with both signs, as production and as NPV, so
  // both written tables are checked.
  write_file(directory + "/s.csv",
             std::string("Mina,Opcao,Producao,VPL\n1,0,") + nine + ",-" + nine + "\n1,1,2,3\n");
  const ProgramResult converted = run_program(LAVRA_TABELAS_EXECUTABLE, {"s.csv"}, directory);
  ASSERT_EQ(converted.exit_status, 0) << converted.errors;
  const auto words = [](const std::string& text) { return words_of(text); };
  // Compared word by word: the digits have to be exact, while the spacing between them is not what
  // is tested here.
  EXPECT_EQ(words(read_file(directory + "/producao.txt")), (std::vector<std::string>{nine, "2"}));
  EXPECT_EQ(words(read_file(directory + "/vpl.txt")),
            (std::vector<std::string>{std::string("-") + nine, "3"}));
}

TEST(SpreadsheetExports, RefusalsNameTheCellAndWriteNothing) {
  Form comma;
  Form brazilian;
  brazilian.separator = ";";
  brazilian.decimal_comma = true;
  const std::string long_text = long_form(comma, PORTUGUESE, {0, 1, 2, 3});
  // With plain ASCII headers, the only bytes above 7F in the file are those a case puts in, so the
  // file can be read as Windows-1252 without mixing two encodings.
  const std::string ascii_long_text =
      long_form(comma, {"Mina", "Opcao", "Producao", "VPL"}, {0, 1, 2, 3});
  // Changes the first occurrence only. The text searched for must be present: otherwise find
  // returns npos and replace throws. Replacing "\n3,4," with the same text and one more cell puts
  // the bad cell in column 3, the production, and pushes the real values to the right.
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  auto lines = split_lines(long_text);
  std::string without_line_20;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    without_line_20 += k == 19 ? "" : lines[k] + "\n";
  }
  Rows npv_with_blank = NPV_ROWS;
  npv_with_blank[3][4] = "";
  // The quotes are part of the cell, since the comma form adds none. Without them the comma would
  // split the number, which is a case of its own below.
  Rows production_thousands = PRODUCTION_ROWS;
  production_thousands[1][2] = "\"1,234\"";
  Rows production_error = PRODUCTION_ROWS;
  production_error[1][2] = "#N/D";
  // The first row is the delicate one: a cell that is not a number could make it look like a
  // header, and the table would then lose its first mine.
  Rows first_row_error = PRODUCTION_ROWS;
  first_row_error[0][5] = "#DIV/0!";
  Rows first_row_blank = PRODUCTION_ROWS;
  first_row_blank[0][5] = "";
  // One mine too many, then below one option too few: each dimension of the two tables is made to
  // disagree separately.
  Rows eight_rows = PRODUCTION_ROWS;
  eight_rows.push_back(PRODUCTION_ROWS[0]);
  Rows fifteen_options = NPV_ROWS;
  for (auto& row : fifteen_options) {
    row.pop_back();
  }
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string message;  // on standard error, after the program's name
  };
  const Case cases[] = {
      {"a cell that is not a number",
       {{"p.csv", replaced(long_text, "\n3,4,", "\n3,4,#N/D,")}},
       "p.csv, linha 38, coluna 3 (C), mina 3, opcao 4: a celula \"#N/D\" e um erro de formula, "
       "nao um numero; corrija a formula (ou ponha o valor) na planilha e grave de novo"},
      // A cell's letters are shown as they are, a byte that is not UTF-8 as its code.
      {"a cell of letters",
       {{"p.csv", replaced(long_text, "\n3,4,", "\n3,4,ma\u00e7\u00e3,")}},
       "p.csv, linha 38, coluna 3 (C), mina 3, opcao 4: a celula \"ma\u00e7\u00e3\" nao e um "
       "numero"},
      {"a cell of Latin-1 bytes in a file marked UTF-8",
       {{"p.csv", "\xEF\xBB\xBF" + replaced(long_text, "\n3,4,", "\n3,4,ma\xE7\xE3,")}},
       "p.csv, linha 38, coluna 3 (C), mina 3, opcao 4: a celula \"ma\\xE7\\xE3\" nao e um numero"},
      {"a cell of Latin-1 bytes, read as Windows-1252",
       {{"p.csv", replaced(ascii_long_text, "\n3,4,", "\n3,4,ma\xE7\xE3,")}},
       "p.csv, linha 38, coluna 3 (C), mina 3, opcao 4: a celula \"ma\u00e7\u00e3\" nao e um "
       "numero"},
      {"a missing mine and option",
       {{"p.csv", without_line_20}},
       "p.csv: falta a linha da mina 2, opcao 2 (a tabela tem 7 minas e opcoes de 0 a 15)"},
      {"a mine and option twice",
       {{"p.csv", long_text + "1,0,5,5\n"}},
       "p.csv, linhas 2 e 114: a mina 1, opcao 0 aparece duas vezes"},
      {"options counted from 1",
       {{"p.csv", "Mina,Opcao,Producao,VPL\n1,1,2,3\n1,2,3,4\n"}},
       "p.csv: nenhuma linha tem a opcao 0; as opcoes sao contadas de 0, como o lavra as imprime "
       "(a primeira opcao de cada mina e a 0)"},
      {"a header without the NPV",
       {{"p.csv", "Mina;Opcao;Producao\n1;0;2\n"}},
       "p.csv, linha 1: a linha de cabecalho deve nomear as colunas Mina, Opcao, Producao e VPL "
       "(ou Mine, Option, Production, NPV), em qualquer ordem; falta VPL"},
      {"a thousands point beside a decimal comma",
       {{"p.csv",
         replaced(long_form(brazilian, PORTUGUESE, {0, 1, 2, 3}), ";-6,14", ";-1.006,14")}},
       "p.csv, linha 2, coluna 4 (D), mina 1, opcao 0: a celula \"-1.006,14\" nao diz se a virgula "
       "ou o ponto "
       "separa os decimais ou os milhares; grave os numeros sem separador de milhares"},
      // A point in a file of decimal commas is a thousands point, whether or not a comma follows.
      {"a thousands point alone in a file of decimal commas",
       {{"p.csv",
         replaced(long_form(brazilian, PORTUGUESE, {0, 1, 2, 3}), "\n3;4;", "\n3;4;1.000;")}},
       "p.csv, linha 38, coluna 3 (C), mina 3, opcao 4: a celula \"1.000\" nao diz se a virgula ou "
       "o ponto "
       "separa os decimais ou os milhares; grave os numeros sem separador de milhares"},
      {"a blank cell in a wide file",
       {{"producao.csv", wide_form(PRODUCTION_ROWS, comma, false, false)},
        {"vpl.csv", wide_form(npv_with_blank, comma, false, false)}},
       "vpl.csv, linha 4, coluna 5 (E), mina 4, opcao 4: a celula esta em branco; toda mina "
       "precisa de um valor em "
       "cada opcao"},
      // Below a header row and beside the mines' names, the cell's mine and option are its
      // place in the table, not in the file.
      {"a formula's error in a wide file with a header and labels",
       {{"producao.csv", wide_form(production_error, comma, true, true)},
        {"vpl.csv", wide_form(NPV_ROWS, comma, false, false)}},
       "producao.csv, linha 3, coluna 4 (D), mina 2, opcao 2: a celula \"#N/D\" e um erro de "
       "formula, nao um numero; corrija a formula (ou ponha o valor) na planilha e grave de novo"},
      // A first row of numbers with an error or a blank among them is the table's, not a header.
      {"a formula's error in the first row of numbers",
       {{"producao.csv", wide_form(first_row_error, comma, false, false)},
        {"vpl.csv", wide_form(NPV_ROWS, comma, false, false)}},
       "producao.csv, linha 1, coluna 6 (F), mina 1, opcao 5: a celula \"#DIV/0!\" e um erro de "
       "formula, nao um numero; corrija a formula (ou ponha o valor) na planilha e grave de novo"},
      {"a blank cell in the first row of numbers",
       {{"producao.csv", wide_form(first_row_blank, comma, false, false)},
        {"vpl.csv", wide_form(NPV_ROWS, comma, false, false)}},
       "producao.csv, linha 1, coluna 6 (F), mina 1, opcao 5: a celula esta em branco; toda mina "
       "precisa de um valor em cada opcao"},
      {"1,234 in quotes with commas between the cells",
       {{"producao.csv", wide_form(production_thousands, comma, false, false)},
        {"vpl.csv", wide_form(NPV_ROWS, comma, false, false)}},
       "producao.csv, linha 2, coluna 3 (C), mina 2, opcao 2: a celula \"1,234\" nao diz se a "
       "virgula ou o ponto "
       "separa os decimais ou os milhares; grave os numeros sem separador de milhares"},
      {"1,234 unquoted splits the cell",
       {{"producao.csv",
         replaced(wide_form(PRODUCTION_ROWS, comma, false, false), ",1.5,", ",1,234,")},
        {"vpl.csv", wide_form(NPV_ROWS, comma, false, false)}},
       "producao.csv, linha 2: a linha tem 17 valores e a linha 1 tem 16; um numero como 1,234 "
       "foi dividido em duas celulas pela virgula?"},
      {"tables of two sizes",
       {{"producao.csv", wide_form(eight_rows, comma, false, false)},
        {"vpl.csv", wide_form(NPV_ROWS, comma, false, false)}},
       "producao.csv tem 8 minas x 16 opcoes e vpl.csv tem 7 x 16; as duas tabelas devem ter o "
       "mesmo tamanho"},
      {"wide tables of as many mines and different options",
       {{"producao.csv", wide_form(PRODUCTION_ROWS, comma, false, false)},
        {"vpl.csv", wide_form(fifteen_options, comma, false, false)}},
       "producao.csv tem 7 minas x 16 opcoes e vpl.csv tem 7 x 15; as duas tabelas devem ter o "
       "mesmo tamanho"},
      {"a quote left open",
       {{"p.csv", "Mina,Opcao,Producao,VPL\n1,0,\"2,3\n"}},
       "no arquivo p.csv uma aspa aberta na linha 2 nunca e fechada"},
      {"no such file", {{"", ""}}, "o arquivo nada.csv nao pode ser aberto"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string directory = make_temporary_directory();
    std::vector<std::string> arguments;
    for (const auto& [name, contents] : c.files) {
      // A case with an empty name stands for a file that does not exist: nothing is written, and a
      // name absent from the folder is passed.
      if (name.empty()) {
        arguments.push_back("nada.csv");
        continue;
      }
      write_file(directory + "/" + name, contents);
      arguments.push_back(name);
    }
    // Taken after the inputs are written and before the program runs, so that any difference later
    // is the program's doing.
    const std::vector<std::string> before = files_in(directory);
    const ProgramResult converted = run_program(LAVRA_TABELAS_EXECUTABLE, arguments, directory);
    EXPECT_EQ(converted.exit_status, 1);
    // The entire standard error is compared, so a refusal must be this one sentence, with nothing
    // before or after it.
    EXPECT_EQ(converted.errors, "lavra-tabelas: " + c.message + ".\n");
    EXPECT_EQ(files_in(directory), before) << "a refused export wrote a file";

    // The same files go to lavra-exato, which must refuse them in the same words under its own
    // name, and print no part of a report.
    std::vector<std::string> exact = {"--planilha"};
    exact.insert(exact.end(), arguments.begin(), arguments.end());
    const ProgramResult optimum = run_program(LAVRA_EXATO_EXECUTABLE, exact, directory);
    EXPECT_EQ(optimum.exit_status, 1);
    EXPECT_EQ(optimum.output, "");
    EXPECT_EQ(optimum.errors, "lavra-exato: " + c.message + ".\n");
  }
}

TEST(SpreadsheetExports, TablesAreReplacedOnlyWhenAskedAndAnySizeIsKept) {
  const std::string directory = make_temporary_directory();
  // Three mines of two options. Mine 2 lists option 1 before option 0, and one value is written as
  // 1e3, so the written tables show that rows are placed by their numbers and that values are
  // written out plainly.
  const std::string small =
      "Mina,Opcao,Producao,VPL\n1,0,40,10\n1,1,45,20\n2,1,50,30\n2,0,45,5\n"
      "3,0,1.5,-2\n3,1,2.5,1e3\n";
  write_file(directory + "/s.csv", small);
  // Only the second output file exists beforehand. The refusal must therefore come before the
  // first is written, or producao.txt would be left behind alone.
  write_file(directory + "/vpl.txt", "old");
  const ProgramResult refused = run_program(LAVRA_TABELAS_EXECUTABLE, {"s.csv"}, directory);
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_EQ(refused.errors,
            "lavra-tabelas: ja existe vpl.txt na pasta atual; nada foi gravado (use --substituir "
            "para gravar por cima).\n");
  // The old contents must survive the refusal, not just the file's name.
  EXPECT_EQ(read_file(directory + "/vpl.txt"), "old");
  EXPECT_FALSE(std::filesystem::exists(directory + "/producao.txt"));

  const ProgramResult replaced =
      run_program(LAVRA_TABELAS_EXECUTABLE, {"--substituir", "s.csv"}, directory);
  EXPECT_EQ(replaced.exit_status, 0) << replaced.errors;
  // The last line differs from that of a 7 x 16 table: it sends the user to lavra-exato with the
  // size found, here 3 mines and 2 options.
  EXPECT_EQ(split_lines(replaced.output).back(),
            "O lavra le 7 minas de 16 opcoes; para estas tabelas use lavra-exato --minas 3 "
            "--opcoes 2.");
  // Written as text: on Windows the lines end in CR-LF.
  const auto text_of = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
  };
  // Mine 2 comes out as 45 50, option 0 first, although the export gave 50 for option 1 before 45
  // for option 0.
  EXPECT_EQ(text_of(read_file(directory + "/producao.txt")), "40 45\n45 50\n1.5 2.5\n");
  // The same reordering gives 5 30 for mine 2, and 1e3 is written as 1000.
  EXPECT_EQ(text_of(read_file(directory + "/vpl.txt")), "10 20\n5 30\n-2 1000\n");

  // The tables written and the export give lavra-exato the same optimum.
  const ProgramResult from_files =
      run_program(LAVRA_EXATO_EXECUTABLE, {"--minas", "3", "--opcoes", "2"}, directory);
  const ProgramResult from_export = run_program(
      LAVRA_EXATO_EXECUTABLE, {"--planilha", "s.csv", "--plano", "1", "0", "1"}, directory);
  EXPECT_EQ(from_files.exit_status, 0);
  EXPECT_EQ(from_export.exit_status, 0) << from_export.errors;
  // Only the line of the optimum is compared, up to its newline. The second run also has --plano,
  // so the two reports need not be alike elsewhere.
  const std::string optimum = from_files.output.substr(from_files.output.find("fo otimo ="));
  EXPECT_NE(from_export.output.find(optimum.substr(0, optimum.find('\n'))), std::string::npos)
      << from_export.output;
}

// The exports shipped in examples/ hold the example tables.
TEST(SpreadsheetExports, TheShippedExportsGiveTheExampleMatrices) {
  // Both shipped forms are tried: the single file with both tables, and the pair with production
  // first.
  for (const std::vector<std::string>& files :
       {std::vector<std::string>{EXAMPLES_DIRECTORY "/planilha.csv"},
        std::vector<std::string>{EXAMPLES_DIRECTORY "/producao.csv",
                                 EXAMPLES_DIRECTORY "/vpl.csv"}}) {
    SCOPED_TRACE(files[0]);
    // The tables are written to the current folder, so running in a temporary one keeps the
    // examples folder unchanged.
    const std::string directory = make_temporary_directory();
    const ProgramResult converted = run_program(LAVRA_TABELAS_EXECUTABLE, files, directory);
    EXPECT_EQ(converted.exit_status, 0) << converted.errors;
    expect_example_tables_in(directory);
  }
}

}  // namespace

namespace {

TEST(SpreadsheetExports, TheCommandLine) {
  // A wrong command line prints this on standard error after its message; with no arguments at
  // all, it is printed alone.
  const std::string usage =
      "Uso: lavra-tabelas [--substituir] [--aba NOME] PLANILHA\n"
      "     lavra-tabelas [--substituir] [--aba NOME] PRODUCAO VPL\n"
      "     lavra-tabelas --help | --version\n";
  struct Case {
    std::vector<std::string> arguments;
    int exit_status;
    std::string output;
    std::string errors;
  };
  // None of the files named here is created, so the expected messages also show that the arguments
  // are checked before a file is opened. An option given twice is reported as unexpected, as is a
  // third file.
  const Case cases[] = {
      {{"--version"}, 0, std::string("lavra-tabelas ") + LAVRA_VERSION + "\n", ""},
      {{}, 1, "", usage},
      {{"a.csv", "b.csv", "c.csv"},
       1,
       "",
       "lavra-tabelas: argumento inesperado: \"c.csv\".\n" + usage},
      {{"--substituir", "--substituir", "a.csv"},
       1,
       "",
       "lavra-tabelas: argumento inesperado: \"--substituir\".\n" + usage},
      {{"--minas", "a.csv"}, 1, "", "lavra-tabelas: argumento inesperado: \"--minas\".\n" + usage},
      {{"a.csv", "--aba"}, 1, "", "lavra-tabelas: --aba pede o nome de uma aba.\n" + usage},
      {{"--aba", "A", "--aba", "B", "a.csv"},
       1,
       "",
       "lavra-tabelas: argumento inesperado: \"--aba\".\n" + usage},
  };
  // One folder serves all the cases, since none of them should write a table.
  const std::string directory = make_temporary_directory();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ProgramResult run = run_program(LAVRA_TABELAS_EXECUTABLE, c.arguments, directory);
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.errors, c.errors);
  }
  const ProgramResult help = run_program(LAVRA_TABELAS_EXECUTABLE, {"--help"}, directory);
  EXPECT_EQ(help.exit_status, 0);
  // The newline and two spaces before each option, and the space after it, match an entry in the
  // list of options and not a mention inside the usage lines.
  for (const char* option :
       {"PLANILHA ", "PRODUCAO VPL ", "--aba NOME ", "--substituir ", "--help ", "--version "}) {
    EXPECT_NE(help.output.find(std::string("\n  ") + option), std::string::npos) << option;
  }
}

}  // namespace
