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
// other mines that bring the production back nearest the target), and the plans that two of
// the best of those moves make together, four mines away. Any real plan is a sound floor; these
// are only what makes it high. `allowed` is n x m; `plan` is allowed.
void hold_moves_near(const ExactProblem& problem, const ExactTables& tables,
                     const unsigned char* allowed, const std::int32_t* plan, HeldPlans* held);
