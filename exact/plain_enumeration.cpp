#include "exact/plain_enumeration.h"

#include <vector>

#include "search/objective.h"

namespace {

bool is_allowed(const std::vector<std::int32_t>& plan, int n, int m, const unsigned char* allowed) {
  bool taken = true;
  for (int i = 0; i < n && allowed != nullptr; ++i) {
    taken = taken && allowed[static_cast<std::ptrdiff_t>(i) * m + plan[i]] != 0;
  }
  return taken;
}

// The next plan in lexicographic order, the last mine counting fastest; false after the
// last one.
bool next_plan(std::vector<std::int32_t>* plan, int n, int m) {
  int i = n - 1;
  while (i >= 0 && (*plan)[i] == m - 1) {
    (*plan)[i] = 0;
    --i;
  }
  if (i < 0) {
    return false;
  }
  ++(*plan)[i];
  return true;
}

}  // namespace

Optimum plain_enumeration(const float* const* production, const float* const* npv, int n, int m,
                          float target, float shortfall_weight, float excess_weight,
                          std::int32_t* best_plan, const unsigned char* allowed) {
  Optimum optimum{0.0f, {}};
  std::vector<std::int32_t> plan(static_cast<std::size_t>(n), 0);
  do {
    if (!is_allowed(plan, n, m, allowed)) {
      continue;
    }
    const float value =
        objective(plan.data(), production, npv, n, target, shortfall_weight, excess_weight);
    if (optimum.count.used == 0 || value > optimum.value) {
      optimum = {value, plan_count_of(1)};
      for (int i = 0; i < n; ++i) {
        best_plan[i] = plan[i];
      }
    } else if (value == optimum.value) {
      add_one_plan(&optimum.count);
    }
  } while (next_plan(&plan, n, m));
  return optimum;
}

PlanCount plain_count_above(const float* const* production, const float* const* npv, int n, int m,
                            float target, float shortfall_weight, float excess_weight,
                            float threshold, const unsigned char* allowed) {
  PlanCount count;
  std::vector<std::int32_t> plan(static_cast<std::size_t>(n), 0);
  do {
    if (is_allowed(plan, n, m, allowed) && objective(plan.data(), production, npv, n, target,
                                                     shortfall_weight, excess_weight) > threshold) {
      add_one_plan(&count);
    }
  } while (next_plan(&plan, n, m));
  return count;
}
