#pragma once

#include <cstdint>

// The same annealing as `anneal`, with the same arguments, the same draws and the same result to
// the last bit, in a fraction of the work (the top of fast_anneal.cpp lists how it departs from
// anneal and why each departure keeps the result). `thresholds` is a table filled by
// build_acceptance_thresholds, which holds by construction what acceptance_thresholds_hold
// checks. With a null table, or for a mine count outside 1 ... 8, the call is anneal's.
float fast_anneal(std::int32_t* selection, const float* const* production, const float* const* npv,
                  int n, int m, float target, int shortfall_weight, int excess_weight,
                  float start_temperature, float final_temperature, int moves_per_temperature,
                  float cooling_factor, const float* thresholds);
