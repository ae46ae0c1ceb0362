// Tables as spreadsheets and editors write them, and sources that never end, through both
// programs: each gets its message, or is read as the example.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/table_folders.h"
#include "tests/support/table_text.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

const std::string NOT_DECIMAL =
    "O Arquivo producao.txt nao pode ser lido: o numero 1 de 112 nao e um numero decimal: ";
const std::string SEPARATOR_HINT =
    " (separe os numeros com espacos, tabulacoes ou quebras de linha, nao com virgulas ou ponto e "
    "virgula)";

std::string utf16_little_endian(const std::string& text) {
  std::string encoded = "\xFF\xFE";
  for (const char c : text) {
    encoded += c;
    encoded += '\0';
  }
  return encoded;
}

// The example's production table with its first number written in `length` characters.
std::string with_long_first_number(std::size_t length) {
  auto words = words_of(EXAMPLE_PRODUCTION);
  words[0] = std::string(length - words[0].size(), '0') + words[0];
  return laid_out(words, 16, " ", "\n");
}

TEST(TableMessages, SpreadsheetAndEditorFormsGetTheirHint) {
  const auto words = words_of(EXAMPLE_PRODUCTION);
  const std::string comma_line = laid_out(words, 16, ",", "\n");
  const std::string first_comma_line = comma_line.substr(0, comma_line.find('\n'));
  struct Case {
    const char* name;
    std::string production;
    std::string expected;  // empty: read as the example
  };
  const Case cases[] = {
      {"comma-separated lines", comma_line,
       NOT_DECIMAL + "\"" + first_comma_line.substr(0, 40) + "...\"" + SEPARATOR_HINT + ".\n"},
      {"semicolon-separated lines", laid_out(words, 16, ";", "\n"),
       NOT_DECIMAL + "\"" + laid_out(words, 16, ";", "\n").substr(0, 40) + "...\"" +
           SEPARATOR_HINT + ".\n"},
      {"a comma and a semicolon", "0,5;", NOT_DECIMAL + "\"0,5;\"" + SEPARATOR_HINT + ".\n"},
      {"a decimal comma", "0,5 " + EXAMPLE_PRODUCTION,
       NOT_DECIMAL + "\"0,5\" (use ponto, nao virgula, como separador decimal: 1.5 e nao 1,5).\n"},
      {"UTF-16", utf16_little_endian(EXAMPLE_PRODUCTION),
       NOT_DECIMAL +
           "\"\\xFF\\xFE0\\x00.\\x000\\x00\" (o arquivo esta gravado em UTF-16: salve-o como "
           "texto simples).\n"},
      {"a comma in a word of other bytes", "\x01,\x02,", NOT_DECIMAL + "\"\\x01,\\x02,\".\n"},
      {"a 256-character number after a byte-order mark",
       "\xEF\xBB\xBF" + with_long_first_number(256), ""},
      {"a 257-character number after a byte-order mark",
       "\xEF\xBB\xBF" + with_long_first_number(257),
       NOT_DECIMAL + "\"" + std::string(40, '0') + "...\".\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string directory = directory_with(c.production, EXAMPLE_NPV);
    for (const char* program : READING_PROGRAMS) {
      expect_reading_outcome(program, directory, c.expected);
    }
  }
}

// A device such as /dev/zero is refused before it is read; a word as long as a terabyte of NUL
// bytes (a sparse file) must still not be read to its end.
TEST(TableMessages, AnEndlessWordIsReportedAtOnce) {
  const std::string directory = make_temporary_directory();
  write_file(directory + "/producao.txt", "");
  std::error_code error;
  std::filesystem::resize_file(directory + "/producao.txt", 1ull << 40, error);
  if (error) {
    GTEST_SKIP() << "this file system holds no sparse file of a terabyte: " << error.message();
  }
  write_file(directory + "/vpl.txt", EXAMPLE_NPV);
  std::string nul_bytes;
  for (int k = 0; k < 40; ++k) {
    nul_bytes += "\\x00";
  }
  for (const char* program : READING_PROGRAMS) {
    SCOPED_TRACE(program);
    const ProgramResult run = run_program(program, {}, directory, {}, 20);
    ASSERT_FALSE(run.timed_out) << "the reader kept reading an endless word";
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(table_message(program, run), NOT_DECIMAL + "\"" + nul_bytes + "...\".\n");
  }
}

}  // namespace
