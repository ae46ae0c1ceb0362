// Plain enumeration of every selection in lexicographic order, each valued by `objective`.
#include "exact/exact_search.h"

#include <vector>

#include "search/objective.h"

namespace {

// The next selection in lexicographic order (the last mine counts fastest); false after the last.
bool next_selection(std::vector<std::int32_t>& selection, int m) {
  int i = static_cast<int>(selection.size()) - 1;
  while (i >= 0 && selection[i] == m - 1) {
    selection[i] = 0;
    --i;
  }
  if (i < 0) {
    return false;
  }
  ++selection[i];
  return true;
}

}  // namespace

Optimum exact_optimum(const float* const* production, const float* const* npv, int n, int m,
                      float target, int shortfall_weight, int excess_weight, SearchBounds, int,
                      std::int32_t* best_selection) {
  std::vector<std::int32_t> selection(static_cast<std::size_t>(n), 0);
  Optimum optimum{0.0f, 0};
  do {
    const float value =
        objective(selection.data(), production, npv, n, target, shortfall_weight, excess_weight);
    if (optimum.count == 0 || value > optimum.value) {
      optimum = {value, 1};
      for (int i = 0; i < n; ++i) {
        best_selection[i] = selection[i];
      }
    } else if (value == optimum.value) {
      ++optimum.count;
    }
  } while (next_selection(selection, m));
  return optimum;
}

int best_selections(const float* const* production, const float* const* npv, int n, int m,
                    float target, int shortfall_weight, int excess_weight, SearchBounds, int, int k,
                    std::int32_t* plans, float* values) {
  std::vector<std::int32_t> selection(static_cast<std::size_t>(n), 0);
  int kept = 0;
  do {
    const float value =
        objective(selection.data(), production, npv, n, target, shortfall_weight, excess_weight);
    // Selections come in lexicographic order, so an equal value goes after those already kept.
    int place = kept;
    while (place > 0 && values[place - 1] < value) {
      --place;
    }
    if (place >= k) {
      continue;
    }
    const int last = kept < k ? kept : k - 1;
    for (int j = last; j > place; --j) {
      values[j] = values[j - 1];
      for (int i = 0; i < n; ++i) {
        plans[j * n + i] = plans[(j - 1) * n + i];
      }
    }
    values[place] = value;
    for (int i = 0; i < n; ++i) {
      plans[place * n + i] = selection[i];
    }
    if (kept < k) {
      ++kept;
    }
  } while (next_selection(selection, m));
  return kept;
}

std::int64_t count_better_selections(const float* const* production, const float* const* npv, int n,
                                     int m, float target, int shortfall_weight, int excess_weight,
                                     SearchBounds, int, float value) {
  std::vector<std::int32_t> selection(static_cast<std::size_t>(n), 0);
  std::int64_t better = 0;
  do {
    if (objective(selection.data(), production, npv, n, target, shortfall_weight, excess_weight) >
        value) {
      ++better;
    }
  } while (next_selection(selection, m));
  return better;
}
