/*
 * Exercises read_table on text files: which layouts and number forms it accepts, what it reports
 * about the first word it refuses, and how far into the file it goes. In nearly every test
 * read_text writes the text to a file, reads it into a matrix prefilled with -777 and returns the
 * result, the cells and the final file position together. The word builders produce distinct
 * positive numbers, so a shifted, skipped or untouched cell shows up in a comparison. Positions in
 * results count numbers from 1, while cells are indexed from 0.
 */
#include "data/table_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/table_text.h"
#include "tests/support/test_matrix.h"

namespace {

// The default shape gives 112 cells, and the cases below rely on it: 111 good numbers make the
// next one number 112.
constexpr int ROWS = 7;
constexpr int COLS = 16;
constexpr int COUNT = ROWS * COLS;

struct Read {
  TableReadResult result;
  std::vector<float> cells;  // row after row
  long bytes_read;           // how far into the file the reader went
};

// Reads `text` as a table file through a temporary file. Cells the reader does not fill keep
// -777.
Read read_text(const std::string& text, int rows = ROWS, int cols = COLS) {
  // The fill value must be one that no case supplies as a number, or an untouched cell could pass
  // for a read one.
  TestMatrix m = TestMatrix::filled(rows, cols, -777.0f);
  std::FILE* file = file_holding(text);
  const TableReadResult result = read_table(file, rows, cols, m.get());
  // Has to come before fclose. It gives the position the reader has consumed up to, not how much
  // the stream has buffered ahead.
  const long bytes_read = std::ftell(file);
  std::fclose(file);
  return {result, m.cells(), bytes_read};
}

// The words 1.5e-1, 2.5e-1, ... for the first `count` numbers.
std::vector<std::string> numbered_words(int count) {
  // Word k goes to cell k - 1, so cell 0 holds 1.5e-1, which is 0.15, and cell 111 holds 112.5e-1,
  // which is 11.25.
  std::vector<std::string> words;
  for (int k = 1; k <= count; ++k) {
    words.push_back(std::to_string(k) + ".5e-1");
  }
  return words;
}

// The words joined by `separator`, with no line end.
std::string on_one_line(const std::vector<std::string>& words, const std::string& separator) {
  // Asking for as many words per line as there are words leaves a single line, and the empty line
  // end adds nothing after it.
  return laid_out(words, words.size(), separator, "");
}

// Expects a full default-sized table in both vectors. The comparison is exact, against strtof's
// direct conversion to float. A failed ASSERT leaves this helper but not the calling test, which
// goes on to its next layout.
void expect_cells_are(const std::vector<float>& cells, const std::vector<std::string>& words) {
  for (int k = 0; k < COUNT; ++k) {
    ASSERT_EQ(cells[k], std::strtof(words[k].c_str(), nullptr)) << "cell " << k;
  }
}

TEST(TableReader, LayoutsOfTheSameNumbersLoadTheSameTable) {
  const auto words = numbered_words(COUNT);
  // The same 112 numbers with different separators, line ends, marks and trailing content. The
  // last two cases show that reading is complete once the table is full: neither words nor 50
  // further numbers after it turn success into failure.
  const std::vector<std::pair<const char*, std::string>> layouts = {
      {"16 per line", laid_out(words, COLS, " ", "\n")},
      {"one per line", on_one_line(words, "\n") + "\n"},
      {"all on one line, no final break", on_one_line(words, " ")},
      {"CR-LF line ends", laid_out(words, COLS, " ", "\r\n")},
      {"tabs and blank lines", "\n\n\t" + on_one_line(words, "\t\t") + "\n\n"},
      {"vertical tab and form feed", on_one_line(words, "\v\f")},
      {"byte-order mark", "\xEF\xBB\xBF" + laid_out(words, COLS, " ", "\r\n")},
      {"byte-order mark alone on the first line",
       "\xEF\xBB\xBF\r\n" + laid_out(words, COLS, " ", "\r\n")},
      {"text after the last number", laid_out(words, COLS, " ", "\n") + "fim da tabela, 1,5 abc\n"},
      {"more numbers than the table", on_one_line(numbered_words(COUNT + 50), " ")},
  };
  for (const auto& [name, text] : layouts) {
    SCOPED_TRACE(name);
    const Read read = read_text(text);
    ASSERT_EQ(read.result.status, TableReadStatus::complete);
    expect_cells_are(read.cells, words);
  }
}

TEST(TableReader, NumberFormsAreConvertedStraightToSinglePrecision) {
  // Each word is read as a table of one cell and compared exactly, so an error of a single
  // rounding step fails. The two 1e30 entries are accepted, while 1e31 is refused as out of range
  // in the failure cases further down.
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

// One text that must fail, with the expected report. The default for quote_cut lets rows leave it
// out when the whole word fits in the quote.
struct FailureCase {
  const char* name;
  std::string text;
  TableReadStatus status;
  int position;
  std::string quote;
  bool quote_cut = false;
};

// The trailing space keeps a word appended by the caller apart from the last number; that word
// then becomes number count + 1.
std::string first_numbers(int count) {
  return on_one_line(numbered_words(count), " ") + " ";
}

TEST(TableReader, ReportsTheFirstNumberThatCannotBeRead) {
  const std::string long_word(300, '7');
  // A case that fails after the first number has to begin with first_numbers, since the cells
  // before the failure are compared with those same words. The text with a NUL byte is built with
  // an explicit length of 7, because a plain C string would end at the NUL. Literals such as
  // "\xEF\xBB\xBF" and "1" are kept separate so that the digit does not become part of the
  // hexadecimal escape.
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
    // Built from pointer and length because a quote may contain a NUL byte, as in the "1\0abc"
    // case.
    EXPECT_EQ(std::string(read.result.quote, static_cast<size_t>(read.result.quote_length)),
              c.quote);
    EXPECT_EQ(read.result.quote_cut, c.quote_cut);
    // The cells before the failing number are filled, the rest untouched.
    const auto words = numbered_words(COUNT);
    for (int k = 0; k < COUNT; ++k) {
      // Turns the 1-based position into cell indexes: a failure at position 10 means cells 0 to 8
      // were filled and cell 9 onwards still hold the fill value.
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
  // GTEST_SKIP returns from the test, so the folder is never opened on Windows.
  GTEST_SKIP() << "Windows opens no folder as a file, the one read failure a test can cause";
#endif
  const std::string directory = make_temporary_directory();
  std::FILE* file = std::fopen(directory.c_str(), "r");  // opens on Linux; reading fails
  ASSERT_NE(file, nullptr);
  TestMatrix m = TestMatrix::filled(ROWS, COLS, 0.0f);
  const TableReadResult result = read_table(file, ROWS, COLS, m.get());
  std::fclose(file);
  // A reader that looked just for the end of input would report file_ended here, and a disk error
  // would then pass for a short table.
  EXPECT_EQ(result.status, TableReadStatus::read_error);
  EXPECT_EQ(result.position, 1);
}

// A number written in `length` characters: leading zeros, then 12.
std::string padded_twelve(std::size_t length) {
  // Needs a length of at least 2, since the subtraction is unsigned and would wrap. Leading zeros
  // change the word's length but not its value, so 256 characters still read as 12.
  return std::string(length - 2, '0') + "12";
}

TEST(TableReader, AByteOrderMarkDoesNotCountTowardTheWordLimit) {
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string text;
    bool complete;
  };
  // The limit is 256 characters after a leading mark, so 3 + 256 bytes are accepted and 3 + 257
  // are not. In the last case the mark follows the "1" and its bytes count: 1 + 3 + 253 makes 257.
  const Case cases[] = {
      {"256 characters", padded_twelve(256) + " 7", true},
      {"256 characters after a mark", mark + padded_twelve(256) + " 7", true},
      {"257 characters", padded_twelve(257) + " 7", false},
      {"257 characters after a mark", mark + padded_twelve(257) + " 7", false},
      {"a mark inside the word does count", "1" + mark + std::string(253, '0') + " 7", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Read read = read_text(c.text, 1, 2);
    if (c.complete) {
      ASSERT_EQ(read.result.status, TableReadStatus::complete);
      // The 7 shows that reading carries on correctly with the word after one of the greatest
      // length.
      EXPECT_EQ(read.cells, (std::vector<float>{12.0f, 7.0f}));
    } else {
      EXPECT_EQ(read.result.status, TableReadStatus::not_a_number);
      EXPECT_EQ(read.result.position, 1);
      // A cut quote fits a word refused for its length, which is longer than what the result can
      // carry.
      EXPECT_TRUE(read.result.quote_cut);
      EXPECT_EQ(read.cells, (std::vector<float>{-777.0f, -777.0f}));
    }
  }
}

// A word that cannot be a number any more is reported at once: the reader takes its 257th byte
// and no further, however long the word goes on (a file with no white space, a device that never
// ends).
TEST(TableReader, AWordPastTheLimitIsReportedAtItsNextByte) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string endless_digits(100'000, '5');
  struct Case {
    const char* name;
    std::string text;
    int position;
    long bytes_read;
  };
  // The expected position in the file is whatever precedes the long word plus 257: a mark adds 3
  // bytes, "\r\n\t " adds 4 and "1 2 " adds 4. NUL bytes count as part of a word, not as white
  // space, so a run of them reaches the limit as well.
  const Case cases[] = {
      {"first word", endless_digits + " 1 2", 1, 257},
      {"after a mark", mark + endless_digits, 1, 3 + 257},
      {"after white space", "\r\n\t " + endless_digits, 1, 4 + 257},
      {"third word", "1 2 " + endless_digits, 3, 4 + 257},
      {"NUL bytes", std::string(100'000, '\0'), 1, 257},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Read read = read_text(c.text);
    EXPECT_EQ(read.result.status, TableReadStatus::not_a_number);
    EXPECT_EQ(read.result.position, c.position);
    EXPECT_EQ(read.bytes_read, c.bytes_read);
    // Going back 257 bytes from where reading stopped finds the start of the refused word. After a
    // mark that is 260 - 257 = 3, so the quote must begin behind the mark.
    const std::string word = c.text.substr(static_cast<std::size_t>(c.bytes_read) - 257);
    EXPECT_EQ(std::string(read.result.quote, static_cast<std::size_t>(read.result.quote_length)),
              word.substr(0, TABLE_QUOTE_LENGTH));
    EXPECT_TRUE(read.result.quote_cut);
  }
}

TEST(TableReader, ARejectedWordCarriesItsHint) {
  struct Case {
    const char* name;
    std::string text;
    int position;
    WordHint hint;
  };
  // Puts the comma at the 61st byte, so the hint has to come from the word itself and not from its
  // shortened quote.
  const std::string long_digits(60, '1');
  // A single comma between digits, as in "2,5", suggests a decimal comma, while "0,1.5,2" and the
  // semicolons suggest separated columns. The UTF-16 hint needs its mark at the very start of the
  // file. Those texts carry an explicit length of 8 because they contain NUL bytes, and are split
  // so that "\0" does not absorb the digit after it.
  const Case cases[] = {
      {"decimal comma", "1 2,5 3", 2, WordHint::decimal_comma},
      {"comma-separated line", "0,1.5,2 3", 1, WordHint::separator},
      {"semicolon-separated line", "1 0;1.5;2", 2, WordHint::separator},
      {"the comma lies past the quoted part", long_digits + ",5", 1, WordHint::decimal_comma},
      {"UTF-16 little-endian",
       std::string("\xFF\xFE"
                   "1\0 \0"
                   "2\0",
                   8),
       1, WordHint::utf16_text},
      {"UTF-16 big-endian",
       std::string("\xFE\xFF\0"
                   "1\0 \0"
                   "2",
                   8),
       1, WordHint::utf16_text},
      {"a UTF-16 mark after white space is only bytes",
       " \xFF\xFE"
       "1",
       1, WordHint::none},
      {"a UTF-16 mark after a word is only bytes",
       "1 \xFF\xFE"
       "1",
       2, WordHint::none},
      {"a word without a hint", "abc", 1, WordHint::none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Read read = read_text(c.text);
    EXPECT_EQ(read.result.status, TableReadStatus::not_a_number);
    EXPECT_EQ(read.result.position, c.position);
    EXPECT_EQ(read.result.hint, c.hint);
  }
  // Only a word that is not a number has a hint.
  EXPECT_EQ(read_text("1e31").result.hint, WordHint::none);
  // Two numbers for 112 cells end in file_ended, a failure with no rejected word to give a hint
  // about.
  EXPECT_EQ(read_text("1 2").result.hint, WordHint::none);
}

}  // namespace
