#include "platform/console_ownership.h"
#include "platform/path_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_runner.h"

namespace {

TEST(ConsoleOwnership, WaitsOnlyAloneOnItsConsoleWithTheConsoleAsInput) {
  struct Case {
    unsigned long processes;
    bool input_is_console;
    bool waits;
  };
  const Case cases[] = {
      {1, true, true},    // double-clicked: a console of its own
      {2, true, false},   // from a prompt, which shares its console
      {3, true, false},   // from a prompt started by another program
      {1, false, false},  // its own console, but input from a file or a pipe
      {0, false, false},  // no console at all
      {0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.processes << " " << c.input_is_console);
    EXPECT_EQ(waits_for_enter(c.processes, c.input_is_console), c.waits);
  }
}

// Run as a prompt or a script runs it, with its input redirected, lavra-exato ends at once on
// every system, with no prompt to press Enter, after a result as after an error.
TEST(ConsoleOwnership, WithRedirectedInputLavraExatoEndsWithoutWaiting) {
  const std::string directory = make_temporary_directory();
  const ProgramResult version =
      run_program(LAVRA_EXATO_EXECUTABLE, {"--version"}, directory, {}, 20);
  EXPECT_FALSE(version.timed_out);
  EXPECT_EQ(version.output, std::string("lavra-exato ") + LAVRA_VERSION + "\n");
  const ProgramResult missing = run_program(LAVRA_EXATO_EXECUTABLE, {}, directory, {}, 20);
  EXPECT_FALSE(missing.timed_out);
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ((missing.output + missing.errors).find("Pressione Enter"), std::string::npos);
}

// lavra-tabelas and lavra-semente wait as lavra-exato does, on a console of their own alone: from a
// prompt or a script they end at once, on their usage, their help or a refusal, with no prompt.
TEST(ConsoleOwnership, WithRedirectedInputTheOtherProgramsEndWithoutWaiting) {
  const std::string directory = make_temporary_directory();
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    int exit_status;
  };
  const Case cases[] = {
      {LAVRA_TABELAS_EXECUTABLE, {}, 1},
      {LAVRA_TABELAS_EXECUTABLE, {"--help"}, 0},
      {LAVRA_TABELAS_EXECUTABLE, {"missing.csv"}, 1},
      {LAVRA_AT_SEED_EXECUTABLE, {}, 1},
      {LAVRA_AT_SEED_EXECUTABLE, {"--version"}, 0},
      {LAVRA_AT_SEED_EXECUTABLE, {"planilha.csv"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.program << " " << c.arguments.size());
    const ProgramResult run = run_program(c.program, c.arguments, directory, {}, 20);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_FALSE(run.output.empty() && run.errors.empty());
    EXPECT_EQ((run.output + run.errors).find("Pressione Enter"), std::string::npos);
  }
}

// A file dropped on lavra-tabelas is converted into its own folder: the folder of its path, by
// the separators of each system, and none for a bare name.
TEST(ConsoleOwnership, TheFolderOfADroppedFile) {
  struct Case {
    const char* path;
    const char* separators;
    const char* folder;
  };
  const Case cases[] = {
      {"C:\\Users\\ana\\Planilhas\\lavra.csv", "\\/:", "C:\\Users\\ana\\Planilhas\\"},
      {"C:/dados/producao.csv", "\\/:", "C:/dados/"},
      {"D:planilha.csv", "\\/:", "D:"},
      {"\\\\servidor\\minas\\a.csv", "\\/:", "\\\\servidor\\minas\\"},
      {"planilha.csv", "\\/:", ""},
      {"/home/ana/planilha.csv", "/", "/home/ana/"},
      {"/planilha.csv", "/", "/"},
      {"a\\b.csv", "/", ""},  // a backslash is a letter of a POSIX name
      {"planilha.csv", "/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(path_folder(c.path, c.separators), c.folder);
  }
  EXPECT_EQ(std::string(SYSTEM_PATH_SEPARATORS), ON_WINDOWS ? "\\/:" : "/");
}

}  // namespace
