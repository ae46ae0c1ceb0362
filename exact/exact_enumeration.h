#pragma once

#include <cstdint>

#include "exact/exact_optimum.h"
#include "exact/exact_problem.h"
#include "exact/exact_values.h"
#include "exact/plan_count.h"

// The reference of the exact arithmetic, twin of plain_enumeration: every plan of the problem's
// n mines with m options, in lexicographic order (the last mine counting fastest), valued
// exactly by exact_value one plan at a time; the plans that take an option the problem does not
// allow are passed over. Each plan returned comes with its float fo as `objective` forms it, so
// that both can be shown. `tables` comes from build_exact_tables of the same problem.

// The exact optimum, how many plans tie it exactly, and the first of them in lexicographic order
// (written to best_plan, n entries), as the float enumeration breaks its ties.
ExactOptimum exact_enumeration(const ExactProblem& problem, const ExactTables& tables,
                               std::int32_t* best_plan);

// The k best plans in exact order, better first and among exact ties the lexicographically
// smaller first: plans (k x n entries, plan r at r * n), values and float_values (k entries
// each). Returns how many it wrote, fewer than k when the problem has fewer plans.
int exact_k_best(const ExactProblem& problem, const ExactTables& tables, int k, std::int32_t* plans,
                 ExactValue* values, float* float_values);

// How many plans have an exact objective strictly above that of `plan` (n entries).
PlanCount exact_count_better(const ExactProblem& problem, const ExactTables& tables,
                             const std::int32_t* plan);
