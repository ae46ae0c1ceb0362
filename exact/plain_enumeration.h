#pragma once

#include <cstdint>

#include "exact/optimum.h"

// The reference the exact search is measured and checked against: every plan of n
// mines with m options, in lexicographic order, valued by `objective` one call at a time. Writes
// the winning plan to best_plan (n entries). With `allowed` (n x m entries, mine i
// option j at i * m + j, 1 where allowed; each mine with one at least) the plans that take
// an option not allowed are passed over.
Optimum plain_enumeration(const float* const* production, const float* const* npv, int n, int m,
                          float target, float shortfall_weight, float excess_weight,
                          std::int32_t* best_plan, const unsigned char* allowed = nullptr);

// How many of those plans have an objective strictly above `threshold`, one call at a time.
PlanCount plain_count_above(const float* const* production, const float* const* npv, int n, int m,
                            float target, float shortfall_weight, float excess_weight,
                            float threshold, const unsigned char* allowed = nullptr);
