// Runs the built program in a temporary directory, with standard input closed, as a user would.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "search/objective.h"
#include "tests/support/example_matrices.h"
#include "tests/support/program_runner.h"
#include "tests/support/report_time.h"
#include "tests/support/table_folders.h"
#include "tests/support/table_text.h"

namespace {

// Lays tables out in a temporary directory, runs the built programs there and judges them by exit
// status and text. Good tables are checked by the form of the report, by its figures recomputed
// here with objective, and by recorded reports compared character for character. Missing,
// malformed or unreadable tables go to the programs of READING_PROGRAMS, which must agree on the
// message. Tests that need a repeatable run go through this helper, which passes the seed as the
// one argument; reports are then compared through without_time, since the run time differs between
// runs.
ProgramResult run_lavra_at_seed(const std::string& directory, int seed) {
  return run_program(LAVRA_AT_SEED_EXECUTABLE, {std::to_string(seed)}, directory);
}

TEST(EndToEnd, WellFormedTablesGiveTheTwelveLineReport) {
  const std::string directory = example_directory();
  // Read before the program starts and again after it ends, so that the two times bracket the seed
  // checked at the end of the test.
  const auto before = static_cast<std::int64_t>(std::time(nullptr));
  // Arguments change nothing but a note on standard error (CommandLine.LavraTakesNoOptions...).
  const ProgramResult run = run_program(LAVRA_EXECUTABLE, {}, directory);
  const auto after = static_cast<std::int64_t>(std::time(nullptr));
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
  ASSERT_EQ(run.output.back(), '\n');
  // One pattern for each line, in order: twelve with text and three blank. regex_match takes the
  // whole line, so the space that ends most lines is part of what is checked, and a mine's option
  // must lie from 0 to 15.
  const std::vector<std::string> patterns = {
      R"(fo inicial =-?\d+\.\d{6} )",
      "",
      R"(Temperatura inicial =\d+\.\d{6} )",
      "",
      "OPCAO SELECIONADA EM CADA MINA",
      R"(Mina 1=([0-9]|1[0-5]) )",
      R"(Mina 2=([0-9]|1[0-5]) )",
      R"(Mina 3=([0-9]|1[0-5]) )",
      R"(Mina 4=([0-9]|1[0-5]) )",
      R"(Mina 5=([0-9]|1[0-5]) )",
      R"(Mina 6=([0-9]|1[0-5]) )",
      R"(Mina 7=([0-9]|1[0-5]) )",
      R"(Semente = (-?\d+) \t Tempo de execucao = )" + TIME_FIELD + " ",
      "",
      R"(fo =-?\d+\.\d{6} )",
  };
  const auto lines = split_lines(run.output);
  ASSERT_EQ(lines.size(), patterns.size()) << run.output;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_TRUE(std::regex_match(lines[k], std::regex(patterns[k])))
        << "line " << k + 1 << ": [" << lines[k] << "]";
  }
  std::smatch seed;
  ASSERT_TRUE(std::regex_match(lines[12], seed, std::regex(patterns[12])));
  // The seed is the calendar time of the start as a signed 32-bit number, which turns negative
  // after 2038-01-19: it lies from the time before the run to the time after it, modulo 2^32.
  const auto since_before =
      static_cast<std::uint32_t>(std::stol(seed[1])) - static_cast<std::uint32_t>(before);
  // Unsigned subtraction keeps this right when the seed wraps: with before at 2147483647 and a
  // seed of -2147483648, the difference is 1. A seed one second too early gives 4294967295 and
  // fails.
  EXPECT_LE(since_before, static_cast<std::uint32_t>(after - before)) << seed[1];
}

// What every correct run shows, whatever the seed: the report's selection is a local optimum
// and its printed fo is the objective of that selection.
TEST(EndToEnd, APinnedSeedEndsAtALocalOptimumAndPrintsItsValue) {
  ExampleMatrices tables(EXAMPLES_DIRECTORY);
  float** production_rows = tables.production.data();
  float** npv_rows = tables.npv.data();
  // The temperatures a run may start from: 10 multiplied by 1.1 some number of times. Seed
  // 1766400000, recorded below, starts at 67.275017, which is 20 steps up.
  std::vector<float> series{10.0f};
  for (int k = 0; k < 200; ++k) {
    series.push_back(series.back() * 1.1f);
  }
  std::vector<std::string> printed_series;
  for (const float t : series) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(t));
    printed_series.push_back(text);
  }
  // Guards the list itself: the steps must be rounded in float, as the program's are. Exact
  // arithmetic would print 14.641000 here, and the search for the printed temperature would then
  // miss.
  ASSERT_EQ(printed_series[4], "14.641001");

  const std::string directory = example_directory();
  for (const int seed : {1, 2, 3, 1766400000}) {
    SCOPED_TRACE(seed);
    const ProgramResult run = run_lavra_at_seed(directory, seed);
    ASSERT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, "");
    const auto lines = split_lines(run.output);
    ASSERT_EQ(lines.size(), 15u);
    const std::string temperature = lines[2].substr(std::string("Temperatura inicial =").size());
    // The temperature is looked up as text, without the space that ends its line, so it must agree
    // in all six printed decimals.
    EXPECT_NE(std::find(printed_series.begin(), printed_series.end(),
                        temperature.substr(0, temperature.size() - 1)),
              printed_series.end())
        << temperature;
    std::int32_t selection[7];
    for (int i = 0; i < 7; ++i) {
      selection[i] = std::stoi(lines[5 + i].substr(lines[5 + i].find('=') + 1));
    }
    EXPECT_EQ(lines[12].substr(0, lines[12].find(" \t")), "Semente = " + std::to_string(seed));
    // Recomputed from the printed selection alone, so a report whose fo belongs to some other
    // selection fails the comparison below.
    const float value = objective(selection, production_rows, npv_rows, 7, 90.0f, 3, 15);
    char fo[64];
    std::snprintf(fo, sizeof fo, "fo =%f ", static_cast<double>(value));
    EXPECT_EQ(lines[14], fo);
    // Tries the 16 options of one mine while the other six stay as reported, 112 trials in all.
    // The reported option is among them and gives equality, hence "less or equal".
    for (int mine = 0; mine < 7; ++mine) {
      const std::int32_t kept = selection[mine];
      for (std::int32_t option = 0; option < 16; ++option) {
        selection[mine] = option;
        EXPECT_LE(objective(selection, production_rows, npv_rows, 7, 90.0f, 3, 15), value)
            << "mine " << mine + 1 << " option " << option;
      }
      // Put back before the next mine is varied; otherwise the trials would drift away from the
      // reported selection and no longer test its direct neighbours.
      selection[mine] = kept;
    }
  }
}

TEST(EndToEnd, TheSameNumbersInAnotherLayoutGiveTheSameReport) {
  const ProgramResult plain = run_lavra_at_seed(example_directory(), 77);
  ASSERT_EQ(plain.exit_status, 0);
  // One number per line with CR-LF, a byte-order mark, then words and numbers past the 112th.
  const std::string production = "\xEF\xBB\xBF" +
                                 laid_out(words_of(EXAMPLE_PRODUCTION), 1, "", "\r\n") +
                                 "fonte: planilha 2026, revisao 1,5\r\n";
  // All 112 numbers on one line, parted by tabs, with a tab before the first. What follows the
  // last number would be refused inside the table, as the words and the decimal comma are in
  // BadInputMatrix.
  const std::string npv = "\t" + laid_out(words_of(EXAMPLE_NPV), 112, "\t", "") + " 99 98 97 abc\n";
  const ProgramResult relaid = run_lavra_at_seed(directory_with(production, npv), 77);
  ASSERT_EQ(relaid.exit_status, 0);
  EXPECT_EQ(without_time(relaid.output), without_time(plain.output));
  // The same seed on the plain layout once more: if this fails as well, the fault lies in
  // repeatability and not in the layout.
  EXPECT_EQ(without_time(run_lavra_at_seed(example_directory(), 77).output),
            without_time(plain.output));
}

// Reports recorded on the example tables. Every build, with any compiler and on any processor,
// must print them again: the random source, the order of every sum and the precision of every
// step are fixed.
TEST(EndToEnd, RecordedReportsAreReproducedExactly) {
  // The question mark stands where without_time has replaced the run time. The second record also
  // covers a negative initial fo and a start above 10 degrees of temperature. The final values,
  // 103.390007 and 107.619995, are where each search ended, not the best plan there is.
  const std::pair<int, const char*> recorded[] = {
      {1,
       "fo inicial =93.279976 \n\nTemperatura inicial =10.000000 \n\n"
       "OPCAO SELECIONADA EM CADA MINA\n"
       "Mina 1=11 \nMina 2=11 \nMina 3=15 \nMina 4=5 \nMina 5=9 \nMina 6=7 \nMina 7=15 \n"
       "Semente = 1 \t Tempo de execucao = ? \n\nfo =103.390007 \n"},
      {1766400000,
       "fo inicial =-75.559998 \n\nTemperatura inicial =67.275017 \n\n"
       "OPCAO SELECIONADA EM CADA MINA\n"
       "Mina 1=15 \nMina 2=8 \nMina 3=11 \nMina 4=9 \nMina 5=12 \nMina 6=7 \nMina 7=11 \n"
       "Semente = 1766400000 \t Tempo de execucao = ? \n\nfo =107.619995 \n"},
  };
  const std::string directory = example_directory();
  for (const auto& [seed, report] : recorded) {
    SCOPED_TRACE(seed);
    const ProgramResult run = run_lavra_at_seed(directory, seed);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(without_time(run.output), report);
  }
}

TEST(EndToEnd, TheSeededRunRefusesAnythingButOneWholeNumber) {
  const std::string directory = example_directory();
  // No argument, trailing letters, an empty word, two numbers, and values outside 32 bits at
  // either end; -2147483649 is just one below the lowest seed. The tables here are good, so a
  // refusal can come only from the arguments.
  const std::vector<std::vector<std::string>> refused = {
      {}, {"12abc"}, {""}, {"1", "2"}, {"3000000000"}, {"-2147483649"}};
  for (const auto& arguments : refused) {
    const ProgramResult run = run_program(LAVRA_AT_SEED_EXECUTABLE, arguments, directory);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, "Uso: lavra-semente SEMENTE (um inteiro de -2147483648 a 2147483647)\n");
  }
  // Written as a subtraction because 2147483648 does not fit an int, so a minus sign before it
  // would act on a wider type. The lowest seed must be accepted and printed back unchanged.
  const ProgramResult lowest = run_lavra_at_seed(directory, -2147483647 - 1);
  EXPECT_EQ(lowest.exit_status, 0);
  EXPECT_NE(lowest.output.find("Semente = -2147483648 \t"), std::string::npos);
}

TEST(EndToEnd, AMissingTableIsReportedAloneAndInLoadingOrder) {
  struct Case {
    const char* name;
    bool production;
    bool npv;
    std::string expected;
  };
  // With neither file present the message names producao.txt alone, since that table is loaded
  // first and its failure ends the run.
  const Case cases[] = {
      {"no producao.txt", false, true, "O Arquivo producao.txt nao pode ser aberto.\n"},
      {"neither file", false, false, "O Arquivo producao.txt nao pode ser aberto.\n"},
      {"no vpl.txt", true, false, "O Arquivo vpl.txt nao pode ser aberto.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh directory for each case, so that no table written for an earlier one is found.
    const std::string directory = make_temporary_directory();
    if (c.production) {
      write_file(directory + "/producao.txt", EXAMPLE_PRODUCTION);
    }
    if (c.npv) {
      write_file(directory + "/vpl.txt", EXAMPLE_NPV);
    }
    for (const char* program : READING_PROGRAMS) {
      SCOPED_TRACE(program);
      const ProgramResult run = run_program(program, {}, directory);
      EXPECT_FALSE(run.timed_out);
      EXPECT_EQ(run.exit_status, 1);
      EXPECT_EQ(table_message(program, run), c.expected);
      EXPECT_EQ(after_table_message(program, run).rfind("A pasta procurada foi ", 0), 0u)
          << run.errors;
    }
  }
}

// The example table with its k-th number (1-based) replaced by `word`.
std::string with_number(const std::string& table, int k, const std::string& word) {
  auto words = words_of(table);
  // k counts from 1 and must not exceed the number of words, as the index is not checked.
  words[k - 1] = word;
  return laid_out(words, 16, " ", "\n");
}

// Every kind of table a user may hand the programs, each with its outcome. An empty `expected`
// means a normal run; otherwise it is the whole output of a run that ends with status 1.
TEST(EndToEnd, BadInputMatrix) {
  const auto production_words = words_of(EXAMPLE_PRODUCTION);
  const auto npv_words = words_of(EXAMPLE_NPV);
  // One number short, so the file ends just where the 112th is expected.
  const std::vector<std::string> first_111(production_words.begin(), production_words.end() - 1);
  std::string garbage(60, '\x01');
  for (std::size_t k = 0; k < garbage.size(); ++k) {
    garbage[k] = static_cast<char>(0x80 + k);  // 60 bytes, none of them white space
  }
  // A message quotes at most 40 bytes of a word and then "...", so only the first 40 of the 60
  // bytes, 0x80 to 0xA7, appear here, each as an escape such as \x80.
  std::string garbage_quote;
  for (std::size_t k = 0; k < 40; ++k) {
    char escaped[8];
    // The cast to unsigned char matters where char is signed: 0x80 would otherwise widen to a
    // negative int and print as FFFFFF80.
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(garbage[k]));
    garbage_quote += escaped;
  }
  // As 7919 is odd, any 256 steps in a row yield each byte value once, zero and white space
  // included. They come after the first 60 bytes, so the quoted part of the message is unaffected.
  for (int k = 0; k < 4000; ++k) {
    garbage += static_cast<char>((k * 7919) % 256);
  }
  // 50 MB after a good table: nothing past the 112th number is read.
  std::string huge = EXAMPLE_PRODUCTION;
  // The loop may pass 50 million by less than one 33-byte line, so this room spares the string
  // from being copied as it grows.
  huge.reserve(50'000'100);
  while (huge.size() < 50'000'000) {
    huge += "123.25 ainda mais texto, 1,5 nan\n";
  }

  struct Case {
    const char* name;
    std::string production;  // "(directory)": a folder of that name in place of the file
    std::string npv;
    std::string expected;
  };
  const std::string bad_production = "O Arquivo producao.txt nao pode ser lido: ";
  const std::string bad_npv = "O Arquivo vpl.txt nao pode ser lido: ";
  const std::string not_decimal = " de 112 nao e um numero decimal: ";
  // The limit is on the absolute value and well inside what a float holds: -3e38 would fit a float
  // and is still refused, while 1e39 would not fit at all.
  const std::string beyond = " de 112 passa do limite de 1e+30 em valor absoluto: ";
  // Faults are placed at the first number, at the last and in between, in both tables, so the
  // position and the file name in the message are tested as well. When both tables are bad, only
  // the production table is reported.
  const Case cases[] = {
      {"empty file", "", EXAMPLE_NPV,
       bad_production + "o arquivo termina antes do numero 1 de 112.\n"},
      {"only white space", EXAMPLE_PRODUCTION, " \n\t\r\n  \n",
       bad_npv + "o arquivo termina antes do numero 1 de 112.\n"},
      {"111 numbers", laid_out(first_111, 16, " ", "\n"), EXAMPLE_NPV,
       bad_production + "o arquivo termina antes do numero 112 de 112.\n"},
      {"a letter first", with_number(EXAMPLE_PRODUCTION, 1, "a"), EXAMPLE_NPV,
       bad_production + "o numero 1" + not_decimal + "\"a\".\n"},
      {"a letter last", EXAMPLE_PRODUCTION, with_number(EXAMPLE_NPV, 112, "z"),
       bad_npv + "o numero 112" + not_decimal + "\"z\".\n"},
      {"a word", EXAMPLE_PRODUCTION, with_number(EXAMPLE_NPV, 1, "abc"),
       bad_npv + "o numero 1" + not_decimal + "\"abc\".\n"},
      {"decimal comma", with_number(EXAMPLE_PRODUCTION, 3, "1,5"), EXAMPLE_NPV,
       bad_production + "o numero 3" + not_decimal +
           "\"1,5\" (use ponto, nao virgula, como separador decimal: 1.5 e nao 1,5).\n"},
      {"nan", with_number(EXAMPLE_PRODUCTION, 50, "nan"), EXAMPLE_NPV,
       bad_production + "o numero 50" + not_decimal + "\"nan\".\n"},
      {"inf", EXAMPLE_PRODUCTION, with_number(EXAMPLE_NPV, 112, "inf"),
       bad_npv + "o numero 112" + not_decimal + "\"inf\".\n"},
      {"1e39", with_number(EXAMPLE_PRODUCTION, 5, "1e39"), EXAMPLE_NPV,
       bad_production + "o numero 5" + beyond + "\"1e39\".\n"},
      {"-1e31", EXAMPLE_PRODUCTION, with_number(EXAMPLE_NPV, 77, "-1e31"),
       bad_npv + "o numero 77" + beyond + "\"-1e31\".\n"},
      {"-3e38", EXAMPLE_PRODUCTION, with_number(EXAMPLE_NPV, 112, "-3e38"),
       bad_npv + "o numero 112" + beyond + "\"-3e38\".\n"},
      {"lone minus", with_number(EXAMPLE_PRODUCTION, 20, "-"), EXAMPLE_NPV,
       bad_production + "o numero 20" + not_decimal + "\"-\".\n"},
      {"lone plus", EXAMPLE_PRODUCTION, with_number(EXAMPLE_NPV, 21, "+"),
       bad_npv + "o numero 21" + not_decimal + "\"+\".\n"},
      {"lone point", with_number(EXAMPLE_PRODUCTION, 22, "."), EXAMPLE_NPV,
       bad_production + "o numero 22" + not_decimal + "\".\".\n"},
      {"hexadecimal", with_number(EXAMPLE_PRODUCTION, 17, "0x10"), EXAMPLE_NPV,
       bad_production + "o numero 17" + not_decimal + "\"0x10\".\n"},
      {"digits then letters", EXAMPLE_PRODUCTION, with_number(EXAMPLE_NPV, 9, "12abc"),
       bad_npv + "o numero 9" + not_decimal + "\"12abc\".\n"},
      {"a long word is cut", EXAMPLE_PRODUCTION, with_number(EXAMPLE_NPV, 2, std::string(100, 'x')),
       bad_npv + "o numero 2" + not_decimal + "\"" + std::string(40, 'x') + "...\".\n"},
      {"binary garbage", garbage, EXAMPLE_NPV,
       bad_production + "o numero 1" + not_decimal + "\"" + garbage_quote + "...\".\n"},
      {"bytes that are not text before the first number",
       "\x01\x02\x7F\xC3\xA7" + EXAMPLE_PRODUCTION, EXAMPLE_NPV,
       bad_production + "o numero 1" + not_decimal + "\"\\x01\\x02\\x7F\\xC3\\xA7" +
           production_words[0] + "\".\n"},
      {"a directory named producao.txt", "(directory)", EXAMPLE_NPV,
       "O Arquivo producao.txt nao pode ser aberto.\n"},
      {"both bad: the production table is reported", with_number(EXAMPLE_PRODUCTION, 2, "x"), "",
       bad_production + "o numero 2" + not_decimal + "\"x\".\n"},
      {"50 MB after the table", huge, EXAMPLE_NPV, ""},
      {"CR-LF line ends and tabs", laid_out(production_words, 16, "\t", "\r\n"),
       laid_out(npv_words, 4, "\t", "\r\n"), ""},
      {"a byte-order mark", "\xEF\xBB\xBF" + EXAMPLE_PRODUCTION,
       "\xEF\xBB\xBF" + laid_out(npv_words, 16, " ", "\r\n"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string directory = make_temporary_directory();
    // A folder can bear the file's name, and the outcome expected is then "cannot be opened", not
    // a complaint about its contents.
    if (c.production == "(directory)") {
      ASSERT_TRUE(std::filesystem::create_directory(directory + "/producao.txt"));
    } else {
      write_file(directory + "/producao.txt", c.production);
    }
    write_file(directory + "/vpl.txt", c.npv);
    for (const char* program : READING_PROGRAMS) {
      expect_reading_outcome(program, directory, c.expected);
    }
  }
}

TEST(EndToEnd, ATableThatMayNotBeReadCannotBeOpened) {
#ifdef _WIN32
  GTEST_SKIP() << "file modes cannot forbid reading on Windows (that takes an access list)";
#else
  // Root may read a file whatever its mode, so the program would succeed and the test would fail
  // for no fault of its own.
  if (geteuid() == 0) {
    GTEST_SKIP() << "permissions do not stop root from reading a file";
  }
  const std::string directory = example_directory();
  // Mode 0 takes away all permissions but leaves the file in place, which is what separates this
  // case from a missing table.
  ASSERT_EQ(chmod((directory + "/vpl.txt").c_str(), 0), 0);
  for (const char* program : READING_PROGRAMS) {
    SCOPED_TRACE(program);
    const ProgramResult run = run_program(program, {}, directory);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(table_message(program, run), "O Arquivo vpl.txt nao pode ser aberto.\n");
    // The whole text is compared here, because it must say that vpl.txt is there but may not be
    // read, besides naming the folder searched.
    EXPECT_EQ(after_table_message(program, run),
              "A pasta procurada foi \"" + directory +
                  "\"; nela ha um vpl.txt, mas o sistema nao deixa abri-lo para leitura (confira "
                  "as permissoes do arquivo, ou se outro programa o mantem aberto).\n");
  }
#endif
}

}  // namespace
