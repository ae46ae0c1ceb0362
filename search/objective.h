#pragma once

#include <cstdint>

#include "data/float_evaluation.h"

// The production penalty for a selection whose chosen productions sum to total_production:
// below the target each unit costs shortfall_weight, above it excess_weight; rounded to single
// precision. A weight of 0 makes that side of the target free.
inline float production_penalty(float total_production, float target, float shortfall_weight,
                                float excess_weight) {
  float penalty = 0.0f;
  if (total_production < target) {
    penalty = (target - total_production) * shortfall_weight;
  } else if (total_production > target) {
    penalty = (total_production - target) * excess_weight;
  }
  return penalty;
}

// Whole weights, as lavra's run has them: the same penalty, the weight converted to float.
inline float production_penalty(float total_production, float target, int shortfall_weight,
                                int excess_weight) {
  return production_penalty(total_production, target, static_cast<float>(shortfall_weight),
                            static_cast<float>(excess_weight));
}

// The objective for a selection whose chosen NPVs sum to total_npv and chosen productions to
// total_production. Every step is rounded to single precision.
inline float value_less_penalty(float total_npv, float total_production, float target,
                                float shortfall_weight, float excess_weight) {
  return total_npv - production_penalty(total_production, target, shortfall_weight, excess_weight);
}

inline float value_less_penalty(float total_npv, float total_production, float target,
                                int shortfall_weight, int excess_weight) {
  return value_less_penalty(total_npv, total_production, target,
                            static_cast<float>(shortfall_weight),
                            static_cast<float>(excess_weight));
}

// The chosen options' NPVs and productions, each summed in single precision from mine 0 on.
struct SelectionTotals {
  float npv;
  float production;
};
SelectionTotals selection_totals(const std::int32_t* selection, const float* const* production,
                                 const float* const* npv, int n);

// "fo": total NPV of the chosen options less the production penalty, from selection_totals; the
// result depends on nothing but the arguments.
float objective(const std::int32_t* selection, const float* const* production,
                const float* const* npv, int n, float target, float shortfall_weight,
                float excess_weight);
float objective(const std::int32_t* selection, const float* const* production,
                const float* const* npv, int n, float target, int shortfall_weight,
                int excess_weight);

// The same penalty of a total production formed in double, for the bounds and screens that
// judge plans before `objective` values them: below the target the shortfall weight, above it
// the excess weight, at it nothing.
inline double penalty_in_double(double production, double target, double shortfall_weight,
                                double excess_weight) {
  return production < target   ? (target - production) * shortfall_weight
         : production > target ? (production - target) * excess_weight
                               : 0.0;
}
