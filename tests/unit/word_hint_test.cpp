#include "data/word_hint.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WordHint, NamesWhatARejectedWordSuggests) {
  struct Case {
    std::string word;
    bool at_file_start;
    WordHint hint;
  };
  const Case cases[] = {
      // One comma between digits and no point: a decimal comma.
      {"1,5", false, WordHint::decimal_comma},
      {"-12,75", false, WordHint::decimal_comma},
      {"3,0e2", false, WordHint::decimal_comma},
      // Semicolons or several commas: a separated line from a spreadsheet.
      {"0,1.5,2", false, WordHint::separator},
      {"1,5,7", false, WordHint::separator},
      {"0;1.5;2", false, WordHint::separator},
      {"1,5;2", false, WordHint::separator},
      {";", false, WordHint::separator},
      {",,", false, WordHint::separator},
      // One comma that is not between digits, or beside a point: no guess.
      {"1,", false, WordHint::none},
      {",5", false, WordHint::none},
      {"a,5", false, WordHint::none},
      {"1,b", false, WordHint::none},
      {"1.000,5", false, WordHint::none},
      {"1,000.5", false, WordHint::none},
      {"abc", false, WordHint::none},
      {"", false, WordHint::none},
      // Bytes that are not visible text: no guess, whatever commas they hold.
      {"1,5\x01", false, WordHint::none},
      {"\x80;\x81", false, WordHint::none},
      {std::string("1,5\0", 4), false, WordHint::none},
      // A UTF-16 byte-order mark, at the start of the file only.
      {std::string("\xFF\xFE"
                   "1\0",
                   4),
       true, WordHint::utf16_text},
      {std::string("\xFE\xFF\0"
                   "1",
                   4),
       true, WordHint::utf16_text},
      {"\xFF\xFE", true, WordHint::utf16_text},
      {std::string("\xFF\xFE"
                   "1\0",
                   4),
       false, WordHint::none},
      {"\xFF", true, WordHint::none},
      {"\xFE\xFE", true, WordHint::none},
      {"1,5", true, WordHint::decimal_comma},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.word) + (c.at_file_start ? " at the start" : ""));
    EXPECT_EQ(word_hint(c.word.data(), static_cast<int>(c.word.size()), c.at_file_start), c.hint);
  }
}

}  // namespace
