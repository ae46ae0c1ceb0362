#pragma once

#include <cstdint>

#include "exact/optimum.h"

// The reference the exact search is measured and checked against: every selection of n
// mines with m options, in lexicographic order, valued by `objective` one call at a time. Writes
// the winning selection to best_selection (n entries).
Optimum plain_enumeration(const float* const* production, const float* const* npv, int n, int m,
                          float target, int shortfall_weight, int excess_weight,
                          std::int32_t* best_selection);
