#pragma once

#include <cstdint>

#include "exact/optimum.h"

// Values every selection of n mines with m options exactly as `objective` does, and finds the
// optimum: the same value, winning selection and count as plain_enumeration, much faster. The
// NPV and production totals of a partial selection are shared by all its completions; as
// `objective` adds from mine 0 on, they are the very partial sums it forms, so every value is
// bit for bit the objective's. Work is spread over `threads` threads (0: one per processor).
Optimum exhaustive_search(const float* const* production, const float* const* npv, int n, int m,
                          float target, int shortfall_weight, int excess_weight, int threads,
                          std::int32_t* best_selection);
