#pragma once

#include <cstdint>

#include "exact/exact_arithmetic_search.h"
#include "programs/exato/arguments.h"
#include "reports/exact_report.h"

// Whether the run answers its optimum in the exact arithmetic too: the report of the optimum, in
// its console, CSV and file views, not the best plans, the check of a plan or the curve, unless
// --aritmetica float.
bool reports_exact_arithmetic(const ExactArguments& arguments);

// The problem's tables in the exact arithmetic's sums. False, with one message on standard error,
// when the tables need more digits than its sums hold.
bool exact_tables_built(const ExactProblem& problem, ExactTables* tables);

// The exact arithmetic's search of the problem under `request`, its plan written to plan
// (n entries), and its figures for the report; tables is filled from the problem. False, with
// one message on standard error, when the tables need more digits than its sums hold.
bool search_exact_arithmetic(const ExactProblem& problem, const ExactRequest* request,
                             ExactTables* tables, std::int32_t* plan,
                             ExactArithmeticResult* result);
