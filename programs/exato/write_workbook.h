#pragma once

#include <cstdint>
#include <cstdio>

#include "exact/exact_search.h"
#include "programs/exato/arguments.h"
#include "programs/exato/trade_off.h"
#include "reports/exact_results.h"
#include "tradeoff/frontier.h"

// --xlsx: the workbook of the results (workbook/results_workbook.h) written to `file`: the
// optimum, the parameters, the best plans of --melhores, the curve of --fronteira and the targets
// of --metas. False, with its message on standard error, when the workbook cannot be made.
bool write_results_workbook(const ExactProblem& problem, const ExactArguments& arguments,
                            const Frontier& frontier, const PlanCount& allowed_plans,
                            const ExactResults& results, const TargetOptima& optima,
                            std::FILE* file);
