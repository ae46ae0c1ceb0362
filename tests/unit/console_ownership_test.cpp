#include "platform/console_ownership.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
