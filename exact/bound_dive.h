#pragma once

#include <cstdint>
#include <vector>

#include "exact/exact_problem.h"
#include "exact/prepared_tables.h"

// A depth-first walk that takes each node's children in the order of their Lagrangian bounds,
// the most promising first, and values at most DIVE_BOUNDS children, to give the search proper a
// value to prune against from its start. The search proper goes in option order, so that among
// ties the smallest plan comes first, and on tables of many mines it met the optimum late: until
// then its bounds pruned against a lower value (a realistic table of 200 mines settled 40 times
// the nodes). A heuristic only: it skips a child whose bound does not pass the value it prunes
// against without the rounding margin, which may miss a better plan but never reports a wrong
// one, as every plan it values is valued by the objective's own float steps. Both need the
// Lagrangian table.
//
// On the realistic tables of 50 to 200 mines the dive meets the optimum long before this many
// children, and at 1000 options a mine it still costs less than the search.
constexpr std::int64_t DIVE_BOUNDS = 64000;

// Writes a plan better than `value` that the dive meets to plan, and its value to value.
void dive_for_better_plan(const ExactProblem& problem, const PreparedTables& tables,
                          std::vector<std::int32_t>* plan, float* value);

// The k-th best value among the distinct plans the dive meets, -infinity if it meets fewer than
// k: a value that the k best plans of the table all reach.
float dive_for_kth_best_value(const ExactProblem& problem, const PreparedTables& tables, int k);
