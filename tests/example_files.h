#pragma once

// The shipped example tables as files and text, for the tests that run the built programs.
#include <string>

#include "tests/program_runner.h"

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
