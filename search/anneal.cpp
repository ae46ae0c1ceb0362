/*
 * Searches for a high-valued selection by a random walk that may go downhill. The caller's array
 * holds the current selection, while separate copies hold the proposal and the best so far. Each
 * move takes an index draw, then an acceptance draw only if it does not improve, so outcomes shift
 * the later draws.
 */
#include "search/anneal.h"

#include "data/selection.h"
#include "driver/random_source.h"
#include "search/acceptance.h"
#include "search/objective.h"

float anneal(std::int32_t* selection, const float* const* production, const float* const* npv,
             int n, int m, float target, int shortfall_weight, int excess_weight,
             float start_temperature, float final_temperature, int moves_per_temperature,
             float cooling_factor) {
  Selection best = alloc_selection(n);
  Selection candidate = alloc_selection(n);
  float temperature = start_temperature;
  copy_selection(best, selection, n);
  float best_value =
      objective(selection, production, npv, n, target, shortfall_weight, excess_weight);
  while (temperature > final_temperature) {
    for (int move = 0; move < moves_per_temperature; ++move) {
      copy_selection(candidate, selection, n);
      const int k = random_index(n);
      candidate[k] = advanced_option(candidate[k], m);
      const float current_value =
          objective(selection, production, npv, n, target, shortfall_weight, excess_weight);
      const float candidate_value =
          objective(candidate, production, npv, n, target, shortfall_weight, excess_weight);
      const float delta = candidate_value - current_value;
      if (delta > 0.0f) {
        copy_selection(selection, candidate, n);
        // An accepted deterioration never rises above the best value, so checking only on
        // improving moves records every best selection met.
        if (candidate_value > best_value) {
          best_value = candidate_value;
          copy_selection(best, selection, n);
        }
      } else if (accepts_deterioration(delta, temperature)) {
        copy_selection(selection, candidate, n);
      }
    }
    // Starting at 100 with factor 0.5 and final 20, moves run at 100, 50 and 25, and 12.5 ends the
    // loop.
    temperature = temperature * cooling_factor;
  }
  // The walk may have ended on a worse selection than best, so the caller's array is overwritten
  // to match the returned value.
  copy_selection(selection, best, n);
  free_selection(best);
  free_selection(candidate);
  return best_value;
}
