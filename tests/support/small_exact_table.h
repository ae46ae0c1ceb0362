#pragma once

#include <string>
#include <vector>

#include "tests/support/program_runner.h"

// Two mines of three options, small enough to value every plan by hand (target 90, 3 a unit
// short, 15 a unit over):
//   plan  production  NPV  penalty   fo        plan  production  NPV  penalty   fo
//   0 0   80          40   30        10        1 2   95          25   75       -50
//   0 1   85          20   15         5        2 0   90          35    0        35
//   0 2   90          15    0        15        2 1   95          15   75       -60
//   1 0   85          50   15        35        2 2   100         10  150      -140
//   1 1   90          30    0        30
inline const std::string SMALL_PRODUCTION = "40 45 50\n40 45 50\n";
inline const std::string SMALL_NPV = "10 20 5\n30 10 5\n";
inline const std::vector<std::string> SMALL = {"--minas", "2", "--opcoes", "3"};

inline std::vector<std::string> joined(std::vector<std::string> first,
                                       const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

inline ProgramResult run_exact(const std::vector<std::string>& arguments,
                               const std::string& directory) {
  return run_program(LAVRA_EXATO_EXECUTABLE, arguments, directory);
}
