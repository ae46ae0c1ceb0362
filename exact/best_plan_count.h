#pragma once

#include <cstdint>

#include "exact/plan_count.h"

// How many plans a list of the k best holds: k, or every allowed plan when there are fewer.
inline int best_plan_count(int k, const PlanCount& allowed_plans) {
  return allowed_plans < plan_count_of(static_cast<std::uint64_t>(k))
             ? static_cast<int>(allowed_plans.word[0])
             : k;
}
