// What the programs do with their standard streams: the wait for a key after the report or a
// message, and output that cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/table_folders.h"

#ifndef _WIN32
#include <unistd.h>

#include "tests/support/waiting_runner.h"
#endif

namespace {

const std::string LOST_OUTPUT = "Erro: nao foi possivel escrever na saida padrao.\n";

std::string malformed_folder() {
  const std::string directory = example_directory();
  write_file(directory + "/vpl.txt", "1 2 x");
  return directory;
}

TEST(StandardStreams, TheWholeOutputArrivesWhileLavraWaitsForAKey) {
#ifdef _WIN32
  GTEST_SKIP() << "runs the programs with POSIX pipes and fork";
#else
  struct Case {
    const char* name;
    const char* program;
    std::string directory;
    std::string expected;  // the output is complete with the line that holds this
    bool waits;
    int exit_status;
    std::string errors;  // how standard error begins; empty: nothing there
  };
  const Case cases[] = {
      {"a complete run", LAVRA_EXECUTABLE, example_directory(), "\n\nfo =", true, 0, ""},
      {"a missing table", LAVRA_EXECUTABLE, make_temporary_directory(),
       "O Arquivo producao.txt nao pode ser aberto.\n", true, 1, "A pasta procurada foi "},
      {"a malformed table", LAVRA_EXECUTABLE, malformed_folder(),
       "O Arquivo vpl.txt nao pode ser lido: o numero 3 de 112 nao e um numero decimal: \"x\".\n",
       true, 1, "O numero 3 de 112 e o da mina 1, opcao 2 "},
      // lavra-exato is for scripts and ends at once.
      {"lavra-exato does not wait", LAVRA_EXATO_EXECUTABLE, example_directory(),
       "Tempo de execucao", false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WaitingRun run = run_until_key_is_pressed(c.program, {}, c.directory, c.expected);
    EXPECT_TRUE(run.output_complete) << run.output;
    EXPECT_EQ(run.waiting_after_output, c.waits);
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.output_after_key, "");
    if (c.errors.empty()) {
      EXPECT_EQ(run.errors, "");
    } else {
      EXPECT_EQ(run.errors.rfind(c.errors, 0), 0u) << run.errors;
    }
  }
  // lavra-exato ends after a table's message without waiting for the key: its standard output
  // closes at once, long before the deadline; had it waited, it would be stopped there.
  const WaitingRun exact_failure = run_until_key_is_pressed(
      LAVRA_EXATO_EXECUTABLE, {}, make_temporary_directory(), "never printed", 5);
  EXPECT_EQ(exact_failure.exit_status, 1);
  EXPECT_EQ(exact_failure.output, "");
  EXPECT_EQ(exact_failure.errors.rfind("O Arquivo producao.txt nao pode ser aberto.\n", 0), 0u)
      << exact_failure.errors;
  // The report arrived whole before the key: all fifteen lines.
  const WaitingRun run =
      run_until_key_is_pressed(LAVRA_EXECUTABLE, {}, example_directory(), "\n\nfo =");
  EXPECT_EQ(split_lines(run.output).size(), 15u) << run.output;
#endif
}

TEST(StandardStreams, OutputThatCannotBeWrittenEndsWithStatusOne) {
#ifdef _WIN32
  GTEST_SKIP() << "needs /dev/full";
#else
  if (access("/dev/full", W_OK) != 0) {
    GTEST_SKIP() << "this system has no /dev/full";
  }
  struct Case {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
    std::string directory;
    std::vector<std::pair<std::string, std::string> > environment;
  };
  const std::string example = example_directory();
  const Case cases[] = {
      {"lavra's report", LAVRA_EXECUTABLE, {}, example, {}},
      {"lavra's message for a missing table", LAVRA_EXECUTABLE, {}, make_temporary_directory(), {}},
      {"lavra's message for a malformed table", LAVRA_EXECUTABLE, {}, malformed_folder(), {}},
      {"the report of a seeded run", LAVRA_AT_SEED_EXECUTABLE, {"5"}, example, {}},
      {"the usage message of a seeded run", LAVRA_AT_SEED_EXECUTABLE, {}, example, {}},
      {"the message for no memory for the plan",
       LAVRA_AT_SEED_EXECUTABLE,
       {"5"},
       example,
       {{"LAVRA_FAIL_ALLOCATION", "1"}}},
      {"the message for no memory for a row list",
       LAVRA_AT_SEED_EXECUTABLE,
       {"5"},
       example,
       {{"LAVRA_FAIL_ALLOCATION", "2"}}},
      {"the message for no memory for a row",
       LAVRA_AT_SEED_EXECUTABLE,
       {"5"},
       example,
       {{"LAVRA_FAIL_ALLOCATION", "3"}}},
      {"lavra-exato's report", LAVRA_EXATO_EXECUTABLE, {}, example, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RedirectedRun lost =
        run_with_output_to(c.program, c.arguments, c.directory, "/dev/full", c.environment);
    EXPECT_EQ(lost.exit_status, 1);
    // After what the table messages add about the cause on standard error.
    ASSERT_GE(lost.errors.size(), LOST_OUTPUT.size()) << lost.errors;
    EXPECT_EQ(lost.errors.substr(lost.errors.size() - LOST_OUTPUT.size()), LOST_OUTPUT);
  }
  // lavra-exato's message for a missing table goes to standard error, which a full standard
  // output does not stop.
  const RedirectedRun exact_missing =
      run_with_output_to(LAVRA_EXATO_EXECUTABLE, {}, make_temporary_directory(), "/dev/full", {});
  EXPECT_EQ(exact_missing.exit_status, 1);
  EXPECT_EQ(exact_missing.errors.rfind("O Arquivo producao.txt nao pode ser aberto.\n", 0), 0u)
      << exact_missing.errors;
  // Written to a file, the same report is all there, with status 0 and nothing on standard
  // error.
  const std::string kept = make_temporary_directory() + "/report.txt";
  write_file(kept, "");
  const RedirectedRun written = run_with_output_to(LAVRA_EXECUTABLE, {}, example, kept);
  EXPECT_EQ(written.exit_status, 0);
  EXPECT_EQ(written.errors, "");
  EXPECT_EQ(split_lines(read_file(kept)).size(), 15u);
#endif
}

}  // namespace
