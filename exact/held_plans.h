#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "exact/exact_values.h"

// The k best plans met so far in the exact arithmetic, better first and exact ties in
// lexicographic order, as the lists of --melhores order them; a plan met again is held once.
struct HeldPlans {
  int k = 0;
  int n = 0;
  int count = 0;
  std::vector<std::int32_t> plans;  // k x n
  std::vector<ExactValue> values;
  double floor_double = -INFINITY;  // the k-th plan's value to the nearest double, once k are held
};

HeldPlans no_held_plans(int k, int n);

// Holds the plan (n options) of exact value `value` if it is among the k best met.
void hold_plan(const ExactTables& tables, const std::int32_t* plan, const ExactValue& value,
               HeldPlans* held);

// Holds those of `count` plans (count x n options, values[r] plan r's) that are among the k best
// met, at once: a sort of the held and the new, where holding them one by one would shift the
// held list once for each.
void hold_plans(const ExactTables& tables, const std::int32_t* plans, const ExactValue* values,
                int count, HeldPlans* held);
