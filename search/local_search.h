#pragma once

#include <cstdint>

// Tries every other option of `mine` in increasing order with the rest of the selection fixed.
// Returns the best objective found, current_value when none is strictly greater; writes the
// option reaching it to *best_option only when it is strictly greater. The selection is as it
// was on return.
float best_option_for_mine(std::int32_t* selection, const float* const* production,
                           const float* const* npv, int n, int m, float target,
                           int shortfall_weight, int excess_weight, float current_value, int mine,
                           std::int32_t* best_option);

// Sweeps the mines in order, giving each its best option, until a sweep changes nothing. Leaves
// the refined selection in place and returns its objective. Needs n >= 1.
float local_search(std::int32_t* selection, const float* const* production, const float* const* npv,
                   int n, int m, float target, int shortfall_weight, int excess_weight);
