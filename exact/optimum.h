#pragma once

#include "exact/plan_count.h"

// The best objective over every plan and how many plans reach exactly it. The search
// that returns it writes the lexicographically smallest of those plans (lowest option of
// mine 0 first, then of mine 1, ...) to its caller's array.
struct Optimum {
  float value;
  PlanCount count;
};
