#pragma once

#include <regex>
#include <string>

// The elapsed seconds as "%8.2f" prints them: two decimals, right-aligned in eight characters.
inline const std::string TIME_FIELD = R"(( {4}\d| {3}\d{2}| {2}\d{3}| \d{4}|\d{5,})\.\d\d)";

// The report with the elapsed time blanked out, the one figure that may differ between runs. A
// time field of another width is left in place, so that the report no longer matches.
inline std::string without_time(const std::string& report) {
  return std::regex_replace(report, std::regex("Tempo de execucao = " + TIME_FIELD),
                            "Tempo de execucao = ?");
}
