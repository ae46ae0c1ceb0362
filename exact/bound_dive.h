#pragma once

#include <cstdint>
#include <vector>

#include "exact/exact_problem.h"
#include "exact/search_tables.h"

// A depth-first walk that takes each node's children in the order of their Lagrangian bounds,
// the most promising first, and values at most `bounds` children, to raise the starting plan's
// value before the search proper. The search proper goes in option order, so that among ties
// the smallest plan comes first, and on tables of many mines it met the optimum late: until then
// its bounds pruned against a lower value (a realistic table of 200 mines settled 40 times the
// nodes). A heuristic only: it skips a child whose bound does not pass the best value without
// the rounding margin, which may miss a better plan but never reports a wrong one, as every plan
// it keeps is valued by the objective's own float steps. Writes a better plan found to plan and
// its value to value; needs the Lagrangian table.
void bound_dive(const ExactProblem& problem, const SearchTables& tables, std::int64_t nodes,
                std::vector<std::int32_t>* plan, float* value);
