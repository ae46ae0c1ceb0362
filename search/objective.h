#pragma once

#include <cstdint>

#include "data/float_evaluation.h"

// The objective for a selection whose chosen NPVs sum to total_npv and chosen productions to
// total_production: production below the target costs shortfall_weight per unit, above it
// excess_weight per unit. Every step is rounded to single precision.
inline float value_less_penalty(float total_npv, float total_production, float target,
                                int shortfall_weight, int excess_weight) {
  float penalty = 0.0f;
  if (total_production < target) {
    penalty = (target - total_production) * static_cast<float>(shortfall_weight);
  } else if (total_production > target) {
    penalty = (total_production - target) * static_cast<float>(excess_weight);
  }
  return total_npv - penalty;
}

// "fo": total NPV of the chosen options less the production penalty. Both totals are summed in
// single precision from mine 0 on; the result depends on nothing but the arguments.
float objective(const std::int32_t* selection, const float* const* production,
                const float* const* npv, int n, float target, int shortfall_weight,
                int excess_weight);
