#pragma once

#include <cstdint>
#include <vector>

#include "exact/bounds/arithmetic_bound.h"
#include "exact/exact_problem.h"
#include "exact/exact_values.h"

// A good plan for the exact arithmetic's search to prune against from its first node: a dive
// that gives each mine in turn the option whose bound is highest, then changes to one mine, and
// to two mines at once, while they improve the plan. A heuristic only: its moves are judged in
// double, and the plan it gives is valued exactly by the search. `allowed` is n x m.
void arithmetic_first_plan(const ExactProblem& problem, const ExactTables& tables,
                           const ArithmeticBounds& bounds, const unsigned char* allowed,
                           std::vector<std::int32_t>* plan);
