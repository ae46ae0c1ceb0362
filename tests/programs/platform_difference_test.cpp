// Where Windows and POSIX systems read the same folder differently. Each case states both
// outcomes, and the one of the system the tests run on is checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/table_folders.h"

namespace {

std::vector<std::string> words_of(const std::string& table) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = table.find_first_not_of(" \t\r\n", at)) != std::string::npos) {
    const std::size_t end = table.find_first_of(" \t\r\n", at);
    words.push_back(table.substr(at, end - at));
    at = end;
  }
  return words;
}

// The table with `inserted` put right after its k-th word (k from 1), words one space apart.
std::string with_after_word(const std::string& table, int k, const std::string& inserted) {
  const auto words = words_of(table);
  std::string text;
  for (int n = 0; n < static_cast<int>(words.size()); ++n) {
    text += (n == 0 ? "" : " ") + words[n] + (n + 1 == k ? inserted : "");
  }
  return text + "\n";
}

TEST(PlatformDifference, EachCaseHasTheOutcomeOfThisSystem) {
  struct Case {
    const char* name;
    const char* production_name;
    std::string production;
    const char* npv_name;
    std::string npv;
    std::string on_posix;  // empty: a complete run
    std::string on_windows;
  };
  const std::string bad_production = "O Arquivo producao.txt nao pode ser lido: ";
  const std::string bad_npv = "O Arquivo vpl.txt nao pode ser lido: ";
  const Case cases[] = {
      // A text-mode read on Windows ends the file at a Ctrl-Z byte (0x1A), as MS-DOS did.
      {"Ctrl-Z as a word of its own", "producao.txt",
       with_after_word(EXAMPLE_PRODUCTION, 20, " \x1A"), "vpl.txt", EXAMPLE_NPV,
       bad_production + "o numero 21 de 112 nao e um numero decimal: \"\\x1A\".\n",
       bad_production + "o arquivo termina antes do numero 21 de 112.\n"},
      {"Ctrl-Z inside a number", "producao.txt", EXAMPLE_PRODUCTION, "vpl.txt",
       with_after_word(EXAMPLE_NPV, 111,
                       "\x1A"
                       "5"),
       bad_npv + "o numero 111 de 112 nao e um numero decimal: \"" + words_of(EXAMPLE_NPV)[110] +
           "\\x1A5\".\n",
       bad_npv + "o arquivo termina antes do numero 112 de 112.\n"},
      {"Ctrl-Z after the last number, as old editors end a file", "producao.txt",
       EXAMPLE_PRODUCTION + "\x1A", "vpl.txt", EXAMPLE_NPV + "\x1A", "", ""},
      // Windows finds a file whatever the case of its name.
      {"names in capitals", "PRODUCAO.TXT", EXAMPLE_PRODUCTION, "VPL.TXT", EXAMPLE_NPV,
       "O Arquivo producao.txt nao pode ser aberto.\n", ""},
      {"the EXAMPLE_NPV table's name in another case", "producao.txt", EXAMPLE_PRODUCTION,
       "Vpl.txt", EXAMPLE_NPV, "O Arquivo vpl.txt nao pode ser aberto.\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string directory = make_temporary_directory();
    write_file(directory + "/" + c.production_name, c.production);
    write_file(directory + "/" + c.npv_name, c.npv);
    const std::string& expected = ON_WINDOWS ? c.on_windows : c.on_posix;
    for (const char* program : READING_PROGRAMS) {
      SCOPED_TRACE(program);
      const ProgramResult run = run_program(program, {}, directory);
      EXPECT_FALSE(run.timed_out);
      if (expected.empty()) {
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_NE(
            run.output.find(program == std::string(LAVRA_EXECUTABLE) ? "\nfo =" : "\nfo otimo ="),
            std::string::npos)
            << run.output;
      } else {
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(table_message(program, run), expected);
      }
    }
  }
}

}  // namespace
