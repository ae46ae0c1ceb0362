#pragma once

// Folders of tables for the tests that run the built programs: the shipped example tables as
// text, a fresh folder holding two tables, and the check of a run's outcome on such a folder.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_runner.h"

inline const std::string EXAMPLE_PRODUCTION = read_file(EXAMPLES_DIRECTORY "/producao.txt");
inline const std::string EXAMPLE_NPV = read_file(EXAMPLES_DIRECTORY "/vpl.txt");

// Both programs read the tables with the same reader and must fail alike.
inline const char* const READING_PROGRAMS[] = {LAVRA_EXECUTABLE, LAVRA_EXATO_EXECUTABLE};

// A fresh temporary directory holding the two tables as producao.txt and vpl.txt.
inline std::string directory_with(const std::string& production, const std::string& npv) {
  const std::string directory = make_temporary_directory();
  write_file(directory + "/producao.txt", production);
  write_file(directory + "/vpl.txt", npv);
  return directory;
}

inline std::string example_directory() {
  return directory_with(EXAMPLE_PRODUCTION, EXAMPLE_NPV);
}

// Runs one of READING_PROGRAMS in `directory`. With `expected` empty the tables must hold the
// example's numbers, in whatever layout, and give a complete run; otherwise the run must end with
// status 1 and print exactly `expected`.
inline void expect_reading_outcome(const char* program, const std::string& directory,
                                   const std::string& expected) {
  SCOPED_TRACE(program);
  const ProgramResult run = run_program(program, {}, directory);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.errors, "");
  if (!expected.empty()) {
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, expected);
  } else if (program == std::string(LAVRA_EXECUTABLE)) {
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(split_lines(run.output).size(), 15u) << run.output;
    EXPECT_NE(run.output.find("OPCAO SELECIONADA EM CADA MINA\n"), std::string::npos);
  } else {
    // The same numbers as the example, so the same proven optimum.
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(split_lines(run.output).size(), 21u) << run.output;
    EXPECT_NE(run.output.find("fo otimo =111.499985 \n"), std::string::npos) << run.output;
  }
}
