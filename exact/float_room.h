#pragma once

#include "exact/exact_problem.h"

// How far the float fo of any allowed plan can lie above its value in the exact arithmetic: the
// float search's rounding margin at the root (exact/bounds/rounding_margin.h), which confines the
// float optimum to that far above the exact one. Needs non-negative weights; infinity otherwise.
double float_room(const ExactProblem& problem);
