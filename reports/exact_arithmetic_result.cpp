#include "reports/exact_arithmetic_result.h"

#include <algorithm>
#include <cmath>

double confined_float_bound(const ExactArithmeticResult& exact, double float_search_bound) {
  if (!exact.summary.optimum_proven) {
    return float_search_bound;
  }
  // The last step up keeps the rounding of the sum on the safe side.
  const double confined =
      std::nextafter(static_cast<double>(exact.value) + exact.float_room, INFINITY);
  return std::min(float_search_bound, confined);
}
