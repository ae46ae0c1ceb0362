/*
 * Writes small files byte by byte, reads them back with read_csv_file and checks the separator it
 * chose, the rows it kept and the Portuguese description of the form it recognised. Rows are
 * flattened to strings by cells_of, so the content of a file compares as one vector. A second test
 * checks column_letters alone, with no file.
 */
#include "spreadsheet/csv_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_runner.h"

namespace {

// The cells of each row, joined by '|'.
std::vector<std::string> cells_of(const CsvFile& file) {
  std::vector<std::string> rows;
  for (const CsvRow& row : file.rows) {
    std::string text;
    for (std::size_t k = 0; k < row.cells.size(); ++k) {
      text += (k == 0 ? "" : "|") + row.cells[k].text;
    }
    rows.push_back(text + " @" + std::to_string(row.line));
  }
  return rows;
}

TEST(CsvFile, CellsQuotesSeparatorsAndLineEnds) {
  struct Case {
    const char* name;
    // A std::string with its own length, because the UTF-16 cases hold zero bytes: they are built
    // from 10 and 8 bytes, and a plain C string would end at the first zero.
    std::string text;
    char separator;
    std::vector<std::string> rows;
    std::string form;
  };
  const Case cases[] = {
      {"doubled quotes and a separator inside quotes",
       "a,\"b \"\"c\"\", d\",e\n",
       ',',
       {"a|b \"c\", d|e @1"},
       "CSV, separador virgula, celulas entre aspas"},
      {"a line break inside quotes keeps the lines counted",
       "\"x\ny\";2\n3;4\n",
       ';',
       {"x\ny|2 @1", "3|4 @3"},
       "CSV, separador ponto e virgula, celulas entre aspas"},
      {"the separator of the first line that has one, tab first",
       "titulo\n1;2\t3\n",
       '\t',
       {"titulo @1", "1;2|3 @2"},
       "CSV, separador tabulacao"},
      {"semicolons before commas",
       "1,5;2,5\r\n",
       ';',
       {"1,5|2,5 @1"},
       "CSV, separador ponto e virgula, linhas CR-LF"},
      {"blank lines and blank cells at the ends",
       "\xEF\xBB\xBF"
       "1,2,,\n,,\n\n3,4",
       ',',
       {"1|2 @1", "3|4 @4"},
       "CSV UTF-8 com marca de ordem de bytes, separador virgula, 2 linha(s) em branco "
       "ignorada(s), 2 celula(s) em branco no fim das linhas ignorada(s)"},
      {"UTF-16 little-endian",
       std::string("\xFF\xFE"
                   "a\0;\0\xE7\0\n\0",
                   10),
       ';',
       {"a|\xC3\xA7 @1"},
       "texto UTF-16, separador ponto e virgula"},
      {"UTF-16 big-endian",
       std::string("\xFE\xFF\0a\0;\0b", 8),
       ';',
       {"a|b @1"},
       "texto UTF-16, separador ponto e virgula"},
      // LibreOffice's and Excel's plain "CSV" of a Portuguese sheet.
      {"Windows-1252 letters of a Portuguese header",
       "Mina;Op\xE7\xE3o;Produ\xE7\xE3o\r\n",
       ';',
       {"Mina|Op\xC3\xA7\xC3\xA3o|Produ\xC3\xA7\xC3\xA3o @1"},
       "CSV Windows-1252 (Latin-1), separador ponto e virgula, linhas CR-LF"},
      {"Windows-1252 bytes of 0x80 to 0x9F, an undefined one, and Latin-1's first and last",
       "\x80,\x8A\x9F,\x81,\xA0\xFF\n",
       ',',
       {"\xE2\x82\xAC|\xC5\xA0\xC5\xB8|\xC2\x81|\xC2\xA0\xC3\xBF @1"},
       "CSV Windows-1252 (Latin-1), separador virgula"},
      {"a UTF-8 sequence cut at the end of the file is Windows-1252",
       "Op\xC3\xA7\xC3\xA3o;\xC3",
       ';',
       {"Op\xC3\x83\xC2\xA7\xC3\x83\xC2\xA3o|\xC3\x83 @1"},
       "CSV Windows-1252 (Latin-1), separador ponto e virgula"},
      {"UTF-8 letters without a mark stay as they are",
       "Op\xC3\xA7\xC3\xA3o;\xE2\x82\xAC;\xF0\x9F\x98\x80\n",
       ';',
       {"Op\xC3\xA7\xC3\xA3o|\xE2\x82\xAC|\xF0\x9F\x98\x80 @1"},
       "CSV, separador ponto e virgula"},
      // The mark says UTF-8: a byte that is not stays as it is, for the message to show its code.
      {"a byte-order mark before bytes that are not UTF-8",
       "\xEF\xBB\xBF"
       "Op\xE7\xE3o;1\n",
       ';',
       {"Op\xE7\xE3o|1 @1"},
       "CSV UTF-8 com marca de ordem de bytes, separador ponto e virgula"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = make_temporary_directory() + "/t.csv";
    write_file(path, c.text);
    CsvFile file;
    std::string error;
    // A failed read ends the whole test, not just this case, since the checks below need a file
    // that was read.
    ASSERT_TRUE(read_csv_file(path.c_str(), &file, &error)) << error;
    EXPECT_EQ(file.separator, c.separator);
    EXPECT_EQ(cells_of(file), c.rows);
    EXPECT_EQ(describe_csv_form(file), c.form);
  }
}

// Columns count from 1 and no letter stands for zero: 27 = 1 * 26 + 1 is AA, 52 = 1 * 26 + 26 is
// AZ, and 703 = 676 + 26 + 1 is the first with three letters.
TEST(CsvFile, ColumnLettersAsASpreadsheetShowsThem) {
  EXPECT_EQ(column_letters(1), "A");
  EXPECT_EQ(column_letters(26), "Z");
  EXPECT_EQ(column_letters(27), "AA");
  EXPECT_EQ(column_letters(52), "AZ");
  EXPECT_EQ(column_letters(703), "AAA");
}

}  // namespace
