#pragma once

#include <cstdint>

#include "exact/optimum.h"

// The upper bounds that may discard a subtree of the exact search. Every combination gives the
// same results, only faster or slower; all are on unless a test switches them off.
struct SearchBounds {
  bool box = true;         // each remaining mine's largest and smallest NPV and production
  bool lagrangian = true;  // V - pen(P) <= V + lambda (P - target), split mine by mine
  bool last_mines = true;  // the completions of the last mines, sorted by production
};

// The best objective over all m^n selections of n mines with m options, bit for bit what
// `objective` gives for the selection that reaches it; how many selections reach exactly that
// value; and the lexicographically smallest of them (lowest option of mine 0 first, then of
// mine 1, ...), written to best_selection (n entries). threads: 0 for one per processor.
// Needs n >= 1, m >= 1 and m^n below 2^62.
Optimum exact_optimum(const float* const* production, const float* const* npv, int n, int m,
                      float target, int shortfall_weight, int excess_weight, SearchBounds bounds,
                      int threads, std::int32_t* best_selection);

// The k best distinct selections, best first, equal values in lexicographic order of the
// selections. Writes selection j to plans[j * n] ... plans[j * n + n - 1] and its objective to
// values[j]; returns how many were written: k, or m^n when there are fewer selections.
int best_selections(const float* const* production, const float* const* npv, int n, int m,
                    float target, int shortfall_weight, int excess_weight, SearchBounds bounds,
                    int threads, int k, std::int32_t* plans, float* values);

// How many of the m^n selections have an objective strictly greater than `value`.
std::int64_t count_better_selections(const float* const* production, const float* const* npv, int n,
                                     int m, float target, int shortfall_weight, int excess_weight,
                                     SearchBounds bounds, int threads, float value);
