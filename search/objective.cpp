#include "search/objective.h"

float objective(const std::int32_t* selection, const float* const* production,
                const float* const* npv, int n, float target, int shortfall_weight,
                int excess_weight) {
  float total_npv = 0.0f;
  for (int i = 0; i < n; ++i) {
    total_npv += npv[i][selection[i]];
  }
  float total_production = 0.0f;
  for (int i = 0; i < n; ++i) {
    total_production += production[i][selection[i]];
  }
  return value_less_penalty(total_npv, total_production, target, shortfall_weight, excess_weight);
}
