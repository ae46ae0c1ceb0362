#pragma once

#include <cstdint>
#include <vector>

#include "exact/exact_arithmetic_best.h"
#include "exact/exact_arithmetic_better.h"
#include "programs/exato/arguments.h"
#include "reports/exact_arithmetic_modes_report.h"
#include "reports/exact_results.h"

// --melhores and --plano in the exact arithmetic: what the search found, for the report.
struct ExactModes {
  ExactTables tables;
  // --melhores
  std::vector<std::int32_t> best_plans;
  std::vector<ExactValue> best_values;
  std::vector<float> best_floats;
  int best_count = 0;
  ExactBestSummary best;
  // --plano
  std::vector<std::int32_t> optimum_plan;
  ExactArithmeticResult optimum{};
  ExactValue given{};
  PlanCount better;  // the exact count; stopped, a lower bound on it
  ExactBetterSummary better_summary;
  // Stopped, a proven upper bound on the exact count from the float counts that bracket it.
  bool better_has_most = false;
  PlanCount better_most;
};

// Whether the run answers --melhores or --plano in the exact arithmetic first: the console
// report, not the CSV, the curve or the files, unless --aritmetica float.
bool runs_exact_modes(const ExactArguments& arguments);

// The exact arithmetic's answer to --melhores (`best` plans) or --plano under `request`. False,
// with one message on standard error, when the tables need more digits than its sums hold. The
// count of --plano shares its time (to the deadline, or the tie count's limit after the optimum
// when sooner) in thirds: the exact count first, and where it does not finish, the two float
// counts that bracket it (exact/better_range.h), each given what the one before left; the
// request's deadline is moved for each and put back.
bool search_exact_modes(const ExactProblem& problem, const ExactArguments& arguments, int best,
                        ExactRequest* request, ExactModes* modes);

// Whether the exact arithmetic's answer is proven whole: the list, or the optimum and the count.
bool exact_modes_proven(const ExactArguments& arguments, const ExactModes& modes);

// The report with the exact arithmetic's answer first; `results` are the float search's (nullptr:
// not asked), shown as what it held.
void print_exact_modes_report(const ExactProblem& problem, const ExactArguments& arguments,
                              const ExactModes& modes, const ExactResults* results,
                              const PlanCount& plan_count, double seconds);
