#pragma once

#include <cstdint>

// The same annealing as `anneal`, with the same arguments, the same draws and the same result to
// the last bit, in a fraction of the work: values are worked out only when the selection changes
// instead of twice per move. `thresholds` is a table made by build_acceptance_thresholds that
// passed its check, or null to test every deterioration with exp. Runs for 1 to 8 mines; other
// counts are handed to `anneal`.
float fast_anneal(std::int32_t* selection, const float* const* production, const float* const* npv,
                  int n, int m, float target, int shortfall_weight, int excess_weight,
                  float start_temperature, float final_temperature, int moves_per_temperature,
                  float cooling_factor, const float* thresholds);
