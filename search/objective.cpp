/*
 * Values a whole selection from scratch, with no running totals kept between calls. The form with
 * whole weights converts them and calls the float form, so both give the same result.
 */
#include "search/objective.h"

SelectionTotals selection_totals(const std::int32_t* selection, const float* const* production,
                                 const float* const* npv, int n) {
  SelectionTotals totals{0.0f, 0.0f};
  // Float addition depends on order: summing from another mine could change the last bits.
  for (int i = 0; i < n; ++i) {
    totals.npv += npv[i][selection[i]];
  }
  for (int i = 0; i < n; ++i) {
    totals.production += production[i][selection[i]];
  }
  return totals;
}

float objective(const std::int32_t* selection, const float* const* production,
                const float* const* npv, int n, float target, float shortfall_weight,
                float excess_weight) {
  // NPV 100 and production 8 against target 10, with a shortfall weight of 3, give 100 - 2 * 3 =
  // 94.
  const SelectionTotals totals = selection_totals(selection, production, npv, n);
  return value_less_penalty(totals.npv, totals.production, target, shortfall_weight, excess_weight);
}

float objective(const std::int32_t* selection, const float* const* production,
                const float* const* npv, int n, float target, int shortfall_weight,
                int excess_weight) {
  return objective(selection, production, npv, n, target, static_cast<float>(shortfall_weight),
                   static_cast<float>(excess_weight));
}
