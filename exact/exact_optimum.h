#pragma once

#include "exact/exact_values.h"
#include "exact/plan_count.h"

// The best plans in the exact arithmetic: their value, how many plans reach it exactly, and the
// float fo of the plan given with it, so that both can be shown.
struct ExactOptimum {
  ExactValue value;
  PlanCount count;
  float float_value;  // the float fo of best_plan
};
