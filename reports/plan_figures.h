#pragma once

#include <cstdint>

#include "exact/exact_search.h"
#include "search/objective.h"

// A plan's totals and penalty as `objective` forms them, so that the fo printed from them is bit
// for bit the one lavra prints for the same plan.
struct PlanFigures {
  SelectionTotals totals;
  float penalty;
  float value;
};

PlanFigures plan_figures(const ExactProblem& problem, const std::int32_t* plan);
