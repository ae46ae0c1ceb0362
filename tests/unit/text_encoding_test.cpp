#include "spreadsheet/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#if !defined(_WIN32)
#include <iconv.h>
#endif

namespace {

TEST(TextEncoding, Utf8IsTakenOnlyWhenEverySequenceIsWhole) {
  struct Case {
    std::string bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"", true},
      {"Mina;Opcao\r\n", true},
      {"Op\xC3\xA7\xC3\xA3o", true},
      {"\xC2\x80\xDF\xBF", true},                      // the first and last of two bytes
      {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80", true},  // around the surrogates
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true},      // the first and last of four bytes
      {"Op\xE7\xE3o", false},                          // Latin-1 letters
      {"\xC3", false},                                 // cut at the end
      {"\xE2\x82", false},
      {"\xF0\x9F\x98", false},
      {"\xC3(", false},     // a lead byte without its follower
      {"\x80", false},      // a follower without its lead
      {"\xC0\xAF", false},  // overlong
      {"\xC1\xBF", false},
      {"\xE0\x9F\xBF", false},
      {"\xF0\x8F\xBF\xBF", false},
      {"\xED\xA0\x80", false},  // a surrogate
      {"\xED\xBF\xBF", false},
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xFF\xFE", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(is_utf8(c.bytes), c.utf8);
  }
}

TEST(TextEncoding, Utf16OfBothOrdersWithPairsAndLoneSurrogates) {
  // "a", "ç", U+1F600 as a pair, a lone high surrogate before "b", an odd byte at the end.
  const std::string little(
      "\xFF\xFE"
      "a\0\xE7\0\x3D\xD8\x00\xDE\x3D\xD8"
      "b\0x",
      15);
  const std::string big("\xFE\xFF\0a\0\xE7\xD8\x3D\xDE\x00\xD8\x3D\0bx", 15);
  const std::string expected =
      "a\xC3\xA7\xF0\x9F\x98\x80\xEF\xBF\xBD"
      "b";
  EXPECT_EQ(utf8_of_utf16(little, 2, true), expected);
  EXPECT_EQ(utf8_of_utf16(big, 2, false), expected);
}

// Every byte, against the letters a planner reads in a Portuguese sheet and the codes around the
// range where Windows-1252 differs from Latin-1.
TEST(TextEncoding, Windows1252LettersAndTheUndefinedBytesAsLatin1) {
  struct Case {
    unsigned char byte;
    std::string utf8;
  };
  const Case cases[] = {
      {'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xE2\x82\xAC"},  // euro sign
      {0x81, "\xC2\x81"},
      {0x8A, "\xC5\xA0"},
      {0x8D, "\xC2\x8D"},
      {0x8F, "\xC2\x8F"},
      {0x90, "\xC2\x90"},
      {0x93, "\xE2\x80\x9C"},  // opening quote
      {0x96, "\xE2\x80\x93"},  // en dash
      {0x9D, "\xC2\x9D"},
      {0x9F, "\xC5\xB8"},
      {0xA0, "\xC2\xA0"},
      {0xAA, "\xC2\xAA"},
      {0xBA, "\xC2\xBA"},
      {0xC7, "\xC3\x87"},
      {0xE3, "\xC3\xA3"},
      {0xE7, "\xC3\xA7"},
      {0xFF, "\xC3\xBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(utf8_of_windows_1252(std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
  std::string all;
  for (int byte = 1; byte < 256; ++byte) {
    all += static_cast<char>(byte);
  }
  const std::string text = utf8_of_windows_1252(all);
  EXPECT_TRUE(is_utf8(text));
  EXPECT_EQ(text.substr(0, 0x7F), all.substr(0, 0x7F));  // ASCII as it is
  // Two bytes a letter from 0x80 on, but for the seventeen signs of three (the euro, quotes,
  // dashes, ...).
  EXPECT_EQ(text.size(), 0x7F + 2 * 128 + 17);
}

// The system's own table of Windows-1252, for each of its defined bytes.
TEST(TextEncoding, Windows1252AsTheSystemConvertsIt) {
#if defined(_WIN32)
  GTEST_SKIP() << "iconv is the C library's on Linux; Windows has no such library here";
#else
  const iconv_t convert = iconv_open("UTF-8", "WINDOWS-1252");
  if (convert == reinterpret_cast<iconv_t>(-1)) {
    GTEST_SKIP() << "this C library has no Windows-1252 table";
  }
  int compared = 0;
  for (int byte = 1; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    char out[8] = {};
    char* in_at = &in;
    char* out_at = out;
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    if (iconv(convert, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
      continue;  // one of the five bytes Windows-1252 leaves undefined
    }
    SCOPED_TRACE(byte);
    EXPECT_EQ(utf8_of_windows_1252(std::string(1, in)), std::string(out, out_at));
    ++compared;
  }
  iconv_close(convert);
  EXPECT_GE(compared, 250);
#endif
}

}  // namespace
