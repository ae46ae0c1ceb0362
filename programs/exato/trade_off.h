#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "exact/exact_search.h"
#include "programs/exato/arguments.h"
#include "reports/exact_results.h"
#include "tradeoff/frontier.h"

// The curve of the problem's tables, for --fronteira, --metas and the chart and report. A curve
// too large to build, or no memory for it, gets its message on standard error and ends the
// process with status 1. Owned by the caller, released with free_frontier.
Frontier built_frontier(const ExactProblem& problem);

// --fronteira and --metas: the curve, or the optimum at each target, on the console or as CSV.
void print_trade_off_view(const ExactProblem& problem, const ExactArguments& arguments,
                          const Frontier& frontier, std::chrono::steady_clock::time_point started);

// --grafico and --relatorio: the chart of the curve as SVG to `chart` and the HTML report to
// `page` (each nullptr when not asked for), with the given plan (n options) marked and checked
// when there is one (nullptr otherwise), the count of allowed plans and the searches' results.
void write_trade_off_files(const ExactProblem& problem, const ExactArguments& arguments,
                           const Frontier& frontier, const std::int32_t* given,
                           const PlanCount& allowed_plans, const ExactResults& results,
                           std::FILE* chart, std::FILE* page);
