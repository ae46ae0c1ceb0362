#pragma once

#include "exact/exact_problem.h"
#include "exact/prepared_tables.h"
#include "exact/thread_findings.h"

// A subtree over the grouped last mines in which no sum is rounded (see
// unrounded_completions.h): each group's value, formed in double without rounding, is the float
// objective of every completion in it. The optimum's ties and the count of better plans are
// taken a group at a time, into the visiting worker. Made for those two goals in
// group_valuation.cpp.
template <Goal goal>
void value_groups(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
                  Worker* worker, float npv, float production);
