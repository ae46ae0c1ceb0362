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

// A table's error message as one of READING_PROGRAMS printed it: lavra prints it on standard
// output, lavra-exato on standard error (its first line there; what follows it on standard error
// is what both programs add about the cause). Empty when lavra-exato printed anything on standard
// output.
inline std::string table_message(const char* program, const ProgramResult& run) {
  if (program == std::string(LAVRA_EXECUTABLE)) {
    return run.output;
  }
  if (!run.output.empty()) {
    return "";
  }
  return run.errors.substr(0, run.errors.find('\n') + 1);
}

// What a program added on standard error after a table's message.
inline std::string after_table_message(const char* program, const ProgramResult& run) {
  if (program == std::string(LAVRA_EXECUTABLE)) {
    return run.errors;
  }
  return run.errors.substr(run.errors.find('\n') + 1);
}

// Runs one of READING_PROGRAMS in `directory`. With `expected` empty the tables must hold the
// example's numbers, in whatever layout, and give a complete run with nothing on standard error;
// otherwise the run must end with status 1 and print exactly `expected` as its message.
inline void expect_reading_outcome(const char* program, const std::string& directory,
                                   const std::string& expected) {
  SCOPED_TRACE(program);
  const ProgramResult run = run_program(program, {}, directory);
  EXPECT_FALSE(run.timed_out);
  if (!expected.empty()) {
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(table_message(program, run), expected);
    return;
  }
  EXPECT_EQ(run.errors, "");
  if (program == std::string(LAVRA_EXECUTABLE)) {
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(split_lines(run.output).size(), 15u) << run.output;
    EXPECT_NE(run.output.find("OPCAO SELECIONADA EM CADA MINA\n"), std::string::npos);
  } else {
    // The same numbers as the example, so the same proven optimum, in both arithmetics.
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(split_lines(run.output).size(), 25u) << run.output;
    EXPECT_NE(run.output.find("fo otimo =111.499985 \n"), std::string::npos) << run.output;
  }
}
