#pragma once

#include <cstdint>

#include "exact/exact_arithmetic_search.h"

// The optimum of the exact arithmetic (exact/exact_arithmetic_search.h) as the reports show it:
// the search's answer, with the figures of its plan in that arithmetic to the nearest double.
struct ExactArithmeticResult {
  ExactOptimum optimum;
  ExactArithmeticSummary summary;
  const std::int32_t* plan;  // n options
  long double value;         // the exact objective, npv and production, and penalty, rounded
  long double npv;
  long double production;
  long double penalty;
  double float_room;  // how far float rounding can put a plan's fo above its exact value
};

// A proven bound on the float optimum where the float search stopped: its own bound, or, when
// lower, the proven exact optimum plus the float room, since no plan's float fo lies above its
// exact value by more than that room.
double confined_float_bound(const ExactArithmeticResult& exact, double float_search_bound);
