/*
 * Checks two functions that look at a table's text without filling cells: is_table_number, which
 * must agree with read_table about single words, and inspect_table_layout, which reports how the
 * numbers fall on lines. Short texts go through the inspect helper, which puts them in a file,
 * inspects it with a given shape and closes it. The last tests hand over an open stream
 * themselves, because they need its position afterwards or a source that never ends. In the
 * expected results lines are counted from 1, blank ones included.
 */
#include "data/table_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/table_reader.h"
#include "tests/support/program_runner.h"

namespace {

// Returns the layout by value, so the stream can be closed before the caller looks at it. A test
// passes byte_limit when the point where inspection stops matters; otherwise the default limit
// applies.
TableLayout inspect(const std::string& text, int rows, int cols,
                    long byte_limit = TABLE_LAYOUT_BYTE_LIMIT) {
  std::FILE* file = file_holding(text);
  const TableLayout layout = inspect_table_layout(file, rows, cols, byte_limit);
  std::fclose(file);
  return layout;
}

// A word counts as an extra number exactly when the reader would take it as a number.
TEST(TableLayout, ANumberIsWhatTheReaderTakesForOne) {
  // The pairs sit on both sides of a rule: "1e39" overflows a float yet is written as a number,
  // while "1e" lacks its exponent digits. The runs of sevens probe the length limit, where 256
  // characters still count as a number and 257 do not.
  const std::vector<std::string> words = {"12",
                                          "-3.5",
                                          ".25",
                                          "4.",
                                          "1.2e3",
                                          "+7E-2",
                                          "0",
                                          "-0",
                                          "1e39",
                                          "1,5",
                                          "nan",
                                          "inf",
                                          "0x10",
                                          "-",
                                          "+",
                                          ".",
                                          "e5",
                                          "1e",
                                          "1e+",
                                          "12abc",
                                          "--1",
                                          "1.2.3",
                                          "1e5x",
                                          "+.e1",
                                          ".5e-3",
                                          "5e+07",
                                          "\x01",
                                          "1\x7f",
                                          "\xEF\xBB\xBF"
                                          "1",
                                          std::string(256, '7'),
                                          std::string(257, '7'),
                                          std::string(255, '7') + "x"};
  for (const auto& word : words) {
    SCOPED_TRACE(word.size() > 20 ? word.substr(0, 20) + "..." : word);
    // The word after a first number, so that the reader takes no byte-order mark off it.
    std::FILE* file = file_holding("1 " + word);
    // Two cells, because the word under test is the second number of a one-row table; the leading
    // "1" takes the first.
    float row[2] = {0.0f, 0.0f};
    float* rows[1] = {row};
    const TableReadResult read = read_table(file, 1, 2, rows);
    std::fclose(file);
    // An out_of_range word was recognised as a number and refused for its size, so it has to count
    // here too. Leaving it out would make "1e39" and the 256 sevens disagree.
    const bool reader_takes_it =
        read.status == TableReadStatus::complete || read.status == TableReadStatus::out_of_range;
    EXPECT_EQ(is_table_number(word.data(), static_cast<int>(word.size())), reader_takes_it);
  }
}

// Each case gives a text, the shape it is inspected with and the full expected description. The
// odd_line fields stay 0 unless the layout is uneven, and are compared just for that kind.
TEST(TableLayout, LinesAndWhatFollowsTheTable) {
  struct Case {
    const char* name;
    std::string text;
    int rows;
    int cols;
    TableLines lines;
    int first_line;
    int numbers_per_line;
    int odd_line;  // for uneven
    int odd_line_numbers;
    long long extra_numbers;
  };
  // A line width fits when it divides the column count or is a multiple of it: 2 numbers a line
  // suit 4 columns, 4 suit 2 columns, but 2 or 4 do not suit 3. A shorter last line is accepted,
  // as in "1 2 3 4" then "5 6". Extra numbers are those left once rows times cols are taken: the
  // header row makes 9 numbers for 6 cells, so 3 are extra. Figures on a line with words, such as
  // "fim 7 8", add nothing.
  const Case cases[] = {
      {"a row a line", "1 2 3\n4 5 6\n", 2, 3, TableLines::regular, 1, 3, 0, 0, 0},
      {"no line break at the end", "1 2 3\n4 5 6", 2, 3, TableLines::regular, 1, 3, 0, 0, 0},
      {"all on one line", "1 2 3 4 5 6\n", 2, 3, TableLines::regular, 1, 6, 0, 0, 0},
      {"one a line", "1\n2\n3\n4\n5\n6\n", 2, 3, TableLines::regular, 1, 1, 0, 0, 0},
      {"a row over two lines", "1 2\n3 4\n5 6\n7 8\n", 2, 4, TableLines::regular, 1, 2, 0, 0, 0},
      {"two rows a line", "1 2 3 4\n5 6\n", 3, 2, TableLines::regular, 1, 4, 0, 0, 0},
      {"CR-LF, tabs, blank lines and a byte-order mark",
       "\xEF\xBB\xBF\r\n\r\n1\t2\t3\r\n\r\n  \r\n4\t5\t6\r\n", 2, 3, TableLines::regular, 3, 3, 0,
       0, 0},
      {"notes after the table quote figures", "1 2 3\n4 5 6\nFonte: relatorio de 2024, 12 minas\n",
       2, 3, TableLines::regular, 1, 3, 0, 0, 0},
      {"a note on the table's last line", "1 2 3\n4 5 6 fim 7 8\n", 2, 3, TableLines::regular, 1, 3,
       0, 0, 0},
      {"a header row of option numbers", "0 1 2\n1 2 3\n4 5 6\n", 2, 3, TableLines::regular, 1, 3,
       0, 0, 3},
      {"a column of mine numbers", "1 1 2 3\n2 4 5 6\n", 2, 3, TableLines::wrong_width, 1, 4, 0, 0,
       2},
      {"a table written by columns", "1 2\n3 4\n5 6\n", 2, 3, TableLines::wrong_width, 1, 2, 0, 0,
       0},
      {"a number moved to the next row", "1 2\n3 4 5 6\n", 2, 3, TableLines::uneven, 1, 2, 2, 4, 0},
      {"a short row in the middle", "1 2\n3\n4 5 6\n", 3, 2, TableLines::uneven, 1, 2, 2, 1, 0},
      {"a number too many on the last line", "1 2 3\n4 5 6 7\n", 2, 3, TableLines::uneven, 1, 3, 2,
       4, 1},
      {"more numbers after notes", "1 2 3\n4 5 6\nnotas\n7 8\n9\n", 2, 3, TableLines::regular, 1, 3,
       0, 0, 3},
      {"a second table pasted below", "1 2 3\n4 5 6\n\n1 2 3\n4 5 6\n", 2, 3, TableLines::regular,
       1, 3, 0, 0, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TableLayout layout = inspect(c.text, c.rows, c.cols);
    ASSERT_TRUE(layout.examined);
    EXPECT_EQ(layout.lines, c.lines);
    EXPECT_EQ(layout.first_line, c.first_line);
    EXPECT_EQ(layout.numbers_per_line, c.numbers_per_line);
    if (c.lines == TableLines::uneven) {
      EXPECT_EQ(layout.odd_line, c.odd_line);
      EXPECT_EQ(layout.odd_line_numbers, c.odd_line_numbers);
    }
    EXPECT_EQ(layout.extra_numbers, c.extra_numbers);
    EXPECT_FALSE(layout.extra_cut);
  }
}

// A first line of names above lines of numbers is a header; names elsewhere, or bytes that are
// not letters, are not.
TEST(TableLayout, AHeaderOfNamesAboveLinesOfNumbers) {
  struct Case {
    const char* name;
    std::string text;
    // Line where the header stands, with 0 meaning that none was recognised.
    int text_header_line;
  };
  // The header needs lines of pure numbers below it, so "NA" further down cancels it, and so does
  // having the whole table beside the name. Trailing notes do not, nor does a table with too few
  // numbers.
  const Case cases[] = {
      {"names of the options", "Opcao0 Opcao1 Opcao2\n1 2 3\n4 5 6\n", 1},
      {"after blank lines and a byte-order mark", "\xEF\xBB\xBF\r\n\r\nA B C\r\n1 2 3\r\n4 5 6\r\n",
       3},
      {"a name among numbers", "Mina 1 2\n1 2 3\n4 5 6\n", 1},
      {"a table that ends short under its header", "Opcao0 Opcao1 Opcao2\n1 2 3\n", 1},
      {"a note after the table", "x y z\n1 2 3\n4 5 6\nFonte: estudo\n", 1},
      {"a name on a later line too", "Opcao0 Opcao1 Opcao2\n1 NA 3\n4 5 6\n", 0},
      {"a name on a later line only", "1 2 3\n4 NA 6\n", 0},
      {"the whole table on the line of names", "Opcao0 1 2 3 4 5 6\n", 0},
      {"a first line of bytes that are not letters", "\xC0\xAF 2 3\n1 2 3\n4 5 6\n", 0},
      {"numbers only", "0 1 2\n1 2 3\n4 5 6\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inspect(c.text, 2, 3).text_header_line, c.text_header_line);
  }
}

TEST(TableLayout, ReadsNoFurtherThanItsLimit) {
  std::string long_file = "1 2 3\n4 5 6\n";
  // Without a limit the count would pass 400,000 numbers, far outside the range expected below.
  while (long_file.size() < 1'000'000) {
    long_file += "7 8 9 10\n";
  }
  std::FILE* file = file_holding(long_file);
  const TableLayout layout = inspect_table_layout(file, 2, 3, 1000);
  // The position is taken before closing and may lie one byte past the limit, but no more.
  EXPECT_LE(std::ftell(file), 1001L);
  std::fclose(file);
  ASSERT_TRUE(layout.examined);
  EXPECT_TRUE(layout.extra_cut);
  // The table takes 12 bytes, leaving 988 for lines of 9 bytes with 4 numbers each: 109 whole
  // lines give 436 numbers, plus a few from the line cut by the limit.
  EXPECT_GT(layout.extra_numbers, 400);
  EXPECT_LT(layout.extra_numbers, 500);

  // A table that does not end within the limit tells nothing.
  EXPECT_FALSE(inspect("1 2 3\n4 5 6\n", 2, 3, 8).examined);
  // The text is exactly 12 bytes long, so a limit equal to the file's size is enough, whereas 8
  // bytes stop inside the second row.
  EXPECT_TRUE(inspect("1 2 3\n4 5 6\n", 2, 3, 12).examined);
}

TEST(TableLayout, AnEndlessFileEndsAtTheLimit) {
  std::FILE* zeros = std::fopen("/dev/zero", "r");
  // Platforms without this device skip the test instead of failing on a null stream.
  if (zeros == nullptr) {
    GTEST_SKIP() << "no /dev/zero here";
  }
  // One endless word of NUL bytes: the check must give up at its limit rather than hang.
  const TableLayout layout = inspect_table_layout(zeros, 7, 16, 100000);
  std::fclose(zeros);
  EXPECT_FALSE(layout.examined);
}

}  // namespace
