/*
 * Tests read_table on small texts: which layouts and number forms load, and what is reported for
 * the first word that does not. A helper fills a table with a marker value, has it read from the
 * text and returns the outcome with the cells, so a test sees both the status and which cells were
 * written. Full tables are built from the words 1.5e-1, 2.5e-1 and so on, whose values tell the
 * cells apart. One test opens its stream itself, to get a read that fails.
 */
#include "data/table_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/program_runner.h"

namespace {

constexpr int ROWS = 7;
constexpr int COLS = 16;
constexpr int COUNT = ROWS * COLS;

struct Read {
  TableReadResult result;
  std::vector<float> cells;  // row after row
};

// Loads the text into a table of the given size and returns the outcome with a copy of the cells.
// The cells start at -777, a number none of the texts holds, so an untouched cell can be told from
// one that was written.
Read read_text(const std::string& text, int rows = ROWS, int cols = COLS) {
  std::vector<float> cells(static_cast<size_t>(rows * cols), -777.0f);
  std::vector<float*> row_pointers;
  for (int i = 0; i < rows; ++i) {
    // The rows lie one after another in one block, so cell (i, j) is cells[i * cols + j] and
    // overrunning a row would show in the next.
    row_pointers.push_back(cells.data() + i * cols);
  }
#ifdef _WIN32
  // Windows has no fmemopen: the bytes go through a file, read in binary mode as fmemopen would
  // give them (text mode is tested on the programs themselves).
  const std::string path = make_temporary_directory() + "/table.txt";
  write_file(path, text);
  std::FILE* file = std::fopen(path.c_str(), "rb");
#else
  std::string buffer = text;
  // fmemopen may refuse a size of zero, so an empty text is read from an empty temporary file. It
  // also wants writable memory, hence the copy, which has to live until fclose.
  std::FILE* file = text.empty() ? std::tmpfile() : fmemopen(buffer.data(), buffer.size(), "r");
#endif
  EXPECT_NE(file, nullptr);
  const TableReadResult result = read_table(file, rows, cols, row_pointers.data());
  std::fclose(file);
  return {result, cells};
}

// The words 1.5e-1, 2.5e-1, ... for the first `count` numbers.
std::vector<std::string> numbered_words(int count) {
  std::vector<std::string> words;
  for (int k = 1; k <= count; ++k) {
    words.push_back(std::to_string(k) + ".5e-1");
  }
  return words;
}

std::string join(const std::vector<std::string>& words, const std::string& separator) {
  std::string text;
  for (size_t k = 0; k < words.size(); ++k) {
    // The separator goes between words only, so a text that needs a final break adds its own.
    text += (k == 0 ? "" : separator) + words[k];
  }
  return text;
}

// The words in rows of 16, each row ended by `line_end`.
std::string as_rows(const std::vector<std::string>& words, const std::string& line_end) {
  std::string text;
  for (size_t k = 0; k < words.size(); ++k) {
    text += words[k] + ((k + 1) % COLS == 0 ? line_end : " ");
  }
  return text;
}

void expect_cells_are(const std::vector<float>& cells, const std::vector<std::string>& words) {
  for (int k = 0; k < COUNT; ++k) {
    // strtof rounds once, straight to float, so equality is exact. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    ASSERT_EQ(cells[k], std::strtof(words[k].c_str(), nullptr)) << "cell " << k;
  }
}

TEST(TableReader, LayoutsOfTheSameNumbersLoadTheSameTable) {
  const auto words = numbered_words(COUNT);
  // Each layout holds the same first 112 numbers; the words after them, and the 50 further
  // numbers, must not change the outcome.
  const std::vector<std::pair<const char*, std::string>> layouts = {
      {"16 per line", as_rows(words, "\n")},
      {"one per line", join(words, "\n") + "\n"},
      {"all on one line, no final break", join(words, " ")},
      {"CR-LF line ends", as_rows(words, "\r\n")},
      {"tabs and blank lines", "\n\n\t" + join(words, "\t\t") + "\n\n"},
      {"vertical tab and form feed", join(words, "\v\f")},
      {"byte-order mark", "\xEF\xBB\xBF" + as_rows(words, "\r\n")},
      {"byte-order mark alone on the first line", "\xEF\xBB\xBF\r\n" + as_rows(words, "\r\n")},
      {"text after the last number", as_rows(words, "\n") + "fim da tabela, 1,5 abc\n"},
      {"more numbers than the table", join(numbered_words(COUNT + 50), " ")},
  };
  for (const auto& [name, text] : layouts) {
    SCOPED_TRACE(name);
    const Read read = read_text(text);
    ASSERT_EQ(read.result.status, TableReadStatus::complete);
    expect_cells_are(read.cells, words);
  }
}

TEST(TableReader, NumberFormsAreConvertedStraightToSinglePrecision) {
  const std::vector<std::pair<std::string, float>> forms = {
      {"+1.5", 1.5f},
      {"-2", -2.0f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"1e3", 1000.0f},
      {"2.5E-2", 0.025f},
      {"-1E+2", -100.0f},
      {"0.1", 0.1f},
      {"000123.4500", 123.45f},
      {"16777217", 16777216.0f},  // not representable: rounds to even
      {"1e30", 1e30f},
      {"-1e30", -1e30f},
      {"1e-50", 0.0f},  // underflows to zero, which is a finite table entry
      // Just above the midpoint between 1 and the next float, but close enough to it that a
      // conversion through double lands on the midpoint and then rounds down to 1.
      {"1.00000005960464477539930714321643", 1.00000011920928955078125f},
  };
  for (const auto& [word, expected] : forms) {
    SCOPED_TRACE(word);
    const Read read = read_text(word, 1, 1);
    ASSERT_EQ(read.result.status, TableReadStatus::complete);
    EXPECT_EQ(read.cells[0], expected);
  }
}

// One text that must fail: the status, the 1-based position of the number at fault and the word
// quoted. The last field says that the quote is only the start of a longer word.
struct FailureCase {
  const char* name;
  std::string text;
  TableReadStatus status;
  int position;
  std::string quote;
  bool quote_cut = false;
};

// The final space keeps the words that follow apart: first_numbers(2) + "1,5 2" makes 1,5 the
// third word, hence position 3.
std::string first_numbers(int count) {
  return join(numbered_words(count), " ") + " ";
}

TEST(TableReader, ReportsTheFirstNumberThatCannotBeRead) {
  const std::string long_word(300, '7');
  // A missing number has a position too: after 111 numbers the failure is at 112. The bound on
  // size lies below 1e31, while 1e30 loads in the test above; a word beyond it is out of range,
  // not malformed, even where float or double overflows. The word with a NUL is built with its
  // length, as a plain literal would stop there.
  const std::vector<FailureCase> cases = {
      {"empty file", "", TableReadStatus::file_ended, 1, ""},
      {"only white space", " \r\n\t \n", TableReadStatus::file_ended, 1, ""},
      {"only a byte-order mark", "\xEF\xBB\xBF", TableReadStatus::file_ended, 1, ""},
      {"111 numbers", first_numbers(111), TableReadStatus::file_ended, 112, ""},
      {"a word first", "abc 1 2", TableReadStatus::not_a_number, 1, "abc"},
      {"a letter last", first_numbers(111) + "x", TableReadStatus::not_a_number, 112, "x"},
      {"decimal comma", first_numbers(2) + "1,5 2", TableReadStatus::not_a_number, 3, "1,5"},
      {"nan", first_numbers(5) + "nan", TableReadStatus::not_a_number, 6, "nan"},
      {"inf", "inf", TableReadStatus::not_a_number, 1, "inf"},
      {"-infinity", "-infinity", TableReadStatus::not_a_number, 1, "-infinity"},
      {"hexadecimal", "0x10", TableReadStatus::not_a_number, 1, "0x10"},
      {"digits then letters", "12abc", TableReadStatus::not_a_number, 1, "12abc"},
      {"lone minus", "-", TableReadStatus::not_a_number, 1, "-"},
      {"lone plus", "+", TableReadStatus::not_a_number, 1, "+"},
      {"lone point", ".", TableReadStatus::not_a_number, 1, "."},
      {"exponent without digits", "1e", TableReadStatus::not_a_number, 1, "1e"},
      {"signed exponent without digits", "1e+", TableReadStatus::not_a_number, 1, "1e+"},
      {"exponent without mantissa", "e5", TableReadStatus::not_a_number, 1, "e5"},
      {"two signs", "--1", TableReadStatus::not_a_number, 1, "--1"},
      {"two points", "1.2.3", TableReadStatus::not_a_number, 1, "1.2.3"},
      {"a NUL byte inside a word", std::string("1\0abc 2", 7), TableReadStatus::not_a_number, 1,
       std::string("1\0abc", 5)},
      {"byte-order mark after white space",
       " \xEF\xBB\xBF"
       "1",
       TableReadStatus::not_a_number, 1,
       "\xEF\xBB\xBF"
       "1"},
      {"word too long to be a number", long_word, TableReadStatus::not_a_number, 1,
       long_word.substr(0, TABLE_QUOTE_LENGTH), true},
      {"above the bound", "1e31", TableReadStatus::out_of_range, 1, "1e31"},
      {"below minus the bound", first_numbers(9) + "-1e31", TableReadStatus::out_of_range, 10,
       "-1e31"},
      {"near the float maximum", "3e38", TableReadStatus::out_of_range, 1, "3e38"},
      {"beyond the float maximum", "1e39", TableReadStatus::out_of_range, 1, "1e39"},
      {"overflows even double", "1e999", TableReadStatus::out_of_range, 1, "1e999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Read read = read_text(c.text);
    EXPECT_EQ(read.result.status, c.status);
    EXPECT_EQ(read.result.position, c.position);
    // Built from the length, as the quote may hold a NUL byte that would end a C string early.
    EXPECT_EQ(std::string(read.result.quote, static_cast<size_t>(read.result.quote_length)),
              c.quote);
    EXPECT_EQ(read.result.quote_cut, c.quote_cut);
    // The cells before the failing number are filled, the rest untouched.
    const auto words = numbered_words(COUNT);
    for (int k = 0; k < COUNT; ++k) {
      // Positions count from 1 and cells from 0: at position 112 cells 0 to 110 are filled and
      // cell 111 keeps its marker. At position 1 nothing may be written.
      if (k < c.position - 1) {
        EXPECT_EQ(read.cells[k], std::strtof(words[k].c_str(), nullptr)) << "cell " << k;
      } else {
        EXPECT_EQ(read.cells[k], -777.0f) << "cell " << k;
      }
    }
  }
}

TEST(TableReader, ReadFailureOfTheSystemIsNotTakenForTheEndOfTheFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows opens no folder as a file, the one read failure a test can cause";
#endif
  const std::string directory = make_temporary_directory();
  std::FILE* file = std::fopen(directory.c_str(), "r");  // opens on Linux; reading fails
  ASSERT_NE(file, nullptr);
  std::vector<float> cells(COUNT);
  std::vector<float*> rows;
  for (int i = 0; i < ROWS; ++i) {
    rows.push_back(cells.data() + i * COLS);
  }
  const TableReadResult result = read_table(file, ROWS, COLS, rows.data());
  std::fclose(file);
  // A failed read returns no bytes, just as the end of the file does; ferror tells the two apart.
  // The position is 1, as no number was read.
  EXPECT_EQ(result.status, TableReadStatus::read_error);
  EXPECT_EQ(result.position, 1);
}

}  // namespace
