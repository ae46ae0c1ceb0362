// Makes each allocation of a run fail in turn, through the test build's malloc wrapper.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_runner.h"
#include "tests/support/table_folders.h"

namespace {

// The failing allocator wraps malloc at link time, which the GNU linkers (Linux, mingw-w64) can do
// and Microsoft's cannot.
#ifdef LAVRA_NO_FAILING_ALLOCATOR
#define SKIP_WITHOUT_FAILING_ALLOCATOR() \
  GTEST_SKIP() << "no failing allocator: this linker cannot wrap malloc"
#else
#define SKIP_WITHOUT_FAILING_ALLOCATOR() static_cast<void>(0)
#endif

constexpr char SELECTION_MESSAGE[] = "Falta memoria para alocar o vetor de ponteiros";
constexpr char ROW_ARRAY_MESSAGE[] = "Falta memoria para alocar a matriz de ponteiros\n";
constexpr char ROW_MESSAGE[] = "Falta memoria para alocar a matriz de ponteiros.\n";

ProgramResult run_failing(const std::string& directory, int allocation) {
  return run_program(LAVRA_AT_SEED_EXECUTABLE, {"1"}, directory,
                     {{"LAVRA_FAIL_ALLOCATION", std::to_string(allocation)}});
}

TEST(MemoryFailure, EachAllocationBeforeTheLoadEndsTheRunWithItsMessage) {
  SKIP_WITHOUT_FAILING_ALLOCATOR();
  // The run allocates the selection, then the production matrix's row array and its seven rows,
  // then the same for the NPV matrix.
  struct Case {
    int allocation;
    const char* expected;
  };
  const Case cases[] = {
      {1, SELECTION_MESSAGE},  {2, ROW_ARRAY_MESSAGE}, {3, ROW_MESSAGE},  {9, ROW_MESSAGE},
      {10, ROW_ARRAY_MESSAGE}, {11, ROW_MESSAGE},      {17, ROW_MESSAGE},
  };
  const std::string directory = example_directory();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.allocation);
    const ProgramResult run = run_failing(directory, c.allocation);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, c.expected);
    EXPECT_EQ(run.errors, "");
  }
}

TEST(MemoryFailure, TheAnnealingsSelectionsFailAfterTheFirstTwoLines) {
  SKIP_WITHOUT_FAILING_ALLOCATOR();
  const std::string directory = example_directory();
  for (const int allocation : {18, 19}) {
    SCOPED_TRACE(allocation);
    const ProgramResult run = run_failing(directory, allocation);
    EXPECT_EQ(run.exit_status, 1);
    const auto lines = split_lines(run.output);
    ASSERT_EQ(lines.size(), 5u) << run.output;
    EXPECT_EQ(lines[0].rfind("fo inicial =", 0), 0u);
    EXPECT_EQ(lines[2].rfind("Temperatura inicial =", 0), 0u);
    EXPECT_EQ(lines[4], SELECTION_MESSAGE);
    EXPECT_EQ(run.errors, "");
  }
  // There is no twentieth allocation: the run completes.
  EXPECT_EQ(run_failing(directory, 20).exit_status, 0);
}

}  // namespace
