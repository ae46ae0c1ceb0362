#include "exact/plain_enumeration.h"

#include <vector>

#include "search/objective.h"

namespace {

// Calls take(selection, value) for every allowed selection in lexicographic order, with its
// objective.
template <typename Take>
void value_every_selection(const float* const* production, const float* const* npv, int n, int m,
                           float target, float shortfall_weight, float excess_weight,
                           const unsigned char* allowed, Take take) {
  std::vector<std::int32_t> selection(static_cast<std::size_t>(n), 0);
  for (;;) {
    bool taken = true;
    for (int i = 0; i < n && allowed != nullptr; ++i) {
      taken = taken && allowed[static_cast<std::ptrdiff_t>(i) * m + selection[i]] != 0;
    }
    if (taken) {
      take(selection, objective(selection.data(), production, npv, n, target, shortfall_weight,
                                excess_weight));
    }
    // Next selection in lexicographic order: the last mine counts fastest.
    int i = n - 1;
    while (i >= 0 && selection[i] == m - 1) {
      selection[i] = 0;
      --i;
    }
    if (i < 0) {
      return;
    }
    ++selection[i];
  }
}

}  // namespace

Optimum plain_enumeration(const float* const* production, const float* const* npv, int n, int m,
                          float target, float shortfall_weight, float excess_weight,
                          std::int32_t* best_selection, const unsigned char* allowed) {
  Optimum optimum{0.0f, {}};
  value_every_selection(production, npv, n, m, target, shortfall_weight, excess_weight, allowed,
                        [&](const std::vector<std::int32_t>& selection, float value) {
                          if (optimum.count.used == 0 || value > optimum.value) {
                            optimum = {value, plan_count_of(1)};
                            for (int i = 0; i < n; ++i) {
                              best_selection[i] = selection[i];
                            }
                          } else if (value == optimum.value) {
                            add_one_plan(&optimum.count);
                          }
                        });
  return optimum;
}

PlanCount plain_count_above(const float* const* production, const float* const* npv, int n, int m,
                            float target, float shortfall_weight, float excess_weight,
                            float threshold, const unsigned char* allowed) {
  PlanCount count;
  value_every_selection(production, npv, n, m, target, shortfall_weight, excess_weight, allowed,
                        [&](const std::vector<std::int32_t>&, float value) {
                          if (value > threshold) {
                            add_one_plan(&count);
                          }
                        });
  return count;
}
