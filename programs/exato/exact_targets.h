#pragma once

#include <chrono>

#include "exact/exact_search.h"
#include "programs/exato/arguments.h"

// --metas, or --fronteira's targets around the target, where the float curve is too large even
// for the part the targets need, or --metas with --aritmetica exata: the exact arithmetic's
// optimum at each target, one search each under the run's stop, on the console or as CSV, said
// to be in that arithmetic. Returns the run's status once every target is done: 0 where the
// exact arithmetic was asked for, else 3 (--metas) or 2 (--fronteira, which gives no point of
// its curve); 2 when the stop came first, 1 when the tables need more digits than the exact sums
// hold.
int answer_targets_in_exact_arithmetic(const ExactProblem& problem, const ExactArguments& arguments,
                                       ExactRequest* request,
                                       std::chrono::steady_clock::time_point started);
