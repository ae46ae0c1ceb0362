#pragma once

#include <cstdint>

#include "exact/exact_problem.h"
#include "exact/exact_values.h"
#include "exact/held_plans.h"

// Real plans near a good one, held so that the floor of a k best search starts near the k-th
// best value: on tables typed in decimals the best plans tie in the decimals by the thousand and
// differ only by the floats' rounding, the good plan with a few pairs of mines moved so that
// their productions and NPVs cancel, and no plan one mine away comes near them. Held: the best
// plans two mines away that a screen in double finds (each mine's move met with the moves of
// other mines that bring the production back nearest the target), and the plans that sets of
// those moves on distinct mines make together, those that lose least in all first. Any real
// plan is a sound floor; these are only what makes it high. `allowed` is n x m; `plan` is
// allowed.
void hold_moves_near(const ExactProblem& problem, const ExactTables& tables,
                     const unsigned char* allowed, const std::int32_t* plan, HeldPlans* held);

// The plans that two plans of `near` make together where each moved `plan` on mines of its own:
// both moves at once. On those tables the k best are sets of such moves, and the k/8 best
// already make nearly k plans among the k best. `plan` is allowed.
void hold_unions_near(const ExactProblem& problem, const ExactTables& tables,
                      const std::int32_t* plan, const HeldPlans& near, HeldPlans* held);
