#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "exact/exact_search.h"
#include "programs/exato/arguments.h"
#include "reports/exact_results.h"
#include "reports/frontier_report.h"
#include "tradeoff/frontier.h"

// The curve of the problem's tables, for --fronteira, --metas and the chart and report. A curve
// too large to build, or no memory for it, gets its message on standard error and ends the
// process with status 1. Owned by the caller, released with free_frontier. Ended by the stop,
// the curve is empty (no points) and *stopped_at_mine is the mine (from 0) it was working on;
// else *stopped_at_mine is -1.
//
// For --metas with neither chart nor report, only the part of the curve that the targets' optima
// need is built: its best point at each target is the whole curve's. For --fronteira alone, a
// curve too large is built instead around the target (*part says from where to where), widened
// while the estimate of the next width stays within the limits and the stop has not come.
// Where even the part is too large for the console's or the CSV's targets, no curve is built:
// part->exact_targets says so, and the targets are the exact arithmetic's (exact_targets.h).
Frontier built_frontier(const ExactProblem& problem, const ExactArguments& arguments,
                        const FrontierStop& stop, int* stopped_at_mine, CurvePart* part);

// The files the tables were read from: the two tables, the two files of a spreadsheet export, or
// its one file (both then the same).
struct TableSources {
  const char* production;
  const char* npv;
};
TableSources table_sources(const ExactArguments& arguments);

// The targets a run shows the optimum at, those of --metas or, for the report alone, ten steps of
// 1 either side of the target, with the curve's best point at each: the first `count` of the
// `asked`, fewer when the stop came first.
struct TargetOptima {
  std::vector<float> targets;
  std::vector<int> points;
  int count;
  int asked;
};
TargetOptima target_optima(const ExactProblem& problem, const ExactArguments& arguments,
                           const Frontier& frontier, const FrontierStop& stop);

// The console view of a curve the stop ended before its last mine: what was reached, said to be
// no curve yet.
void print_stopped_trade_off_view(const ExactProblem& problem, const ExactArguments& arguments,
                                  int stopped_at_mine, double seconds);

// --fronteira and --metas: the curve, or the optimum at each target (`optima`, for --metas), on
// the console or as CSV; targets the stop left undone are said to be so on the console.
void print_trade_off_view(const ExactProblem& problem, const ExactArguments& arguments,
                          const Frontier& frontier, const CurvePart& part,
                          const TargetOptima& optima,
                          std::chrono::steady_clock::time_point started);

// --grafico and --relatorio: the chart of the curve as SVG to `chart` and the HTML report to
// `page` (each nullptr when not asked for), with the given plan (n options) marked and checked
// when there is one (nullptr otherwise), the count of allowed plans, the searches' results and,
// for the report, the optimum at its targets.
void write_trade_off_files(const ExactProblem& problem, const ExactArguments& arguments,
                           const Frontier& frontier, const std::int32_t* given,
                           const PlanCount& allowed_plans, const ExactResults& results,
                           const TargetOptima& optima, std::FILE* chart, std::FILE* page);
