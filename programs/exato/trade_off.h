#pragma once

#include <chrono>
#include <cstdint>

#include "exact/exact_problem.h"
#include "programs/exato/arguments.h"

// --fronteira and --metas: builds the curve of the problem's tables and prints it, or the optimum
// at each target, on the console or as CSV; writes the chart and the HTML report asked for from
// the same curve. A curve too large to build, or no memory for it, gets
// its message on standard error and status 1.
void report_trade_off(ExactProblem problem, const ExactArguments& arguments,
                      std::chrono::steady_clock::time_point started);

// --grafico and --relatorio: the chart of the curve as an SVG file and the HTML report, with the
// given plan (n options) marked and checked when there is one (nullptr otherwise). A file that
// cannot be written gets its message on standard error and status 1.
void write_trade_off_files(ExactProblem problem, const ExactArguments& arguments,
                           const std::int32_t* given);
