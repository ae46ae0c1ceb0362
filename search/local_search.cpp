/*
 * Improves a selection one mine at a time until no single change helps. local_search walks the
 * mines in order and values the selection, then best_option_for_mine prices each other option of
 * that mine with a full call of objective. A better option is written into the selection at once,
 * so the mines after it in the same sweep are judged against it.
 */
#include "search/local_search.h"

#include "search/objective.h"

float best_option_for_mine(std::int32_t* selection, const float* const* production,
                           const float* const* npv, int n, int m, float target,
                           int shortfall_weight, int excess_weight, float current_value, int mine,
                           std::int32_t* best_option) {
  const std::int32_t option_on_entry = selection[mine];
  float best_value = current_value;
  for (std::int32_t k = 0; k < m; ++k) {
    if (k == option_on_entry) {
      continue;
    }
    selection[mine] = k;
    const float value =
        objective(selection, production, npv, n, target, shortfall_weight, excess_weight);
    // Strictly greater: among equal values the lowest option number wins.
    if (value > best_value) {
      best_value = value;
      *best_option = k;
    }
  }
  // The trials overwrote this entry; the caller decides whether to take the option found.
  selection[mine] = option_on_entry;
  return best_value;
}

float local_search(std::int32_t* selection, const float* const* production, const float* const* npv,
                   int n, int m, float target, int shortfall_weight, int excess_weight) {
  for (;;) {
    bool changed = false;
    float value = 0.0f;
    for (int i = 0; i < n; ++i) {
      value = objective(selection, production, npv, n, target, shortfall_weight, excess_weight);
      std::int32_t option = selection[i];
      const float improved =
          best_option_for_mine(selection, production, npv, n, m, target, shortfall_weight,
                               excess_weight, value, i, &option);
      // Each change strictly raises the objective, so no selection can come back and the sweeps
      // must end.
      if (improved > value) {
        selection[i] = option;
        changed = true;
      }
    }
    // After a sweep without change, the value computed at the last mine is the final one.
    if (!changed) {
      return value;
    }
  }
}
