#pragma once

#include <cstdint>

// The move of the annealing: mine k's option advances by one, and the last of m options wraps
// to 0.
inline std::int32_t advanced_option(std::int32_t option, int m) {
  return option < m - 1 ? option + 1 : 0;
}

// Simulated annealing from `selection` at start_temperature: each move advances one random
// mine's option by one (the last option wraps to 0), and moves_per_temperature moves are made at
// each temperature before it is multiplied by cooling_factor, until it is no longer above
// final_temperature. Leaves in `selection` the best selection met and returns its objective.
// Needs cooling_factor < 1 and a positive, normal final_temperature, or it never ends.
float anneal(std::int32_t* selection, const float* const* production, const float* const* npv,
             int n, int m, float target, int shortfall_weight, int excess_weight,
             float start_temperature, float final_temperature, int moves_per_temperature,
             float cooling_factor);
