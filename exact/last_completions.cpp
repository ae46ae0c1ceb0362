/*
 * Lists the allowed option choices of the last r mines with their production and NPV totals, by
 * counting through all m^r ranks.
 */
#include "exact/last_completions.h"

std::vector<Completion> allowed_completions(const float* const* production, const float* const* npv,
                                            const unsigned char* allowed, int n, int m, int r) {
  std::int64_t count = 1;
  for (int i = 0; i < r; ++i) {
    count *= m;
  }
  std::vector<Completion> completions;
  completions.reserve(static_cast<std::size_t>(count));
  for (std::int64_t c = 0; c < count; ++c) {
    double p = 0.0;
    double v = 0.0;
    bool taken = true;
    std::int64_t rest = c;
    // The last mine takes the lowest digit, so ascending ranks are in lexicographic order; refused
    // choices leave gaps in the ranks.
    for (int j = n - 1; j >= n - r; --j) {
      const std::int64_t k = rest % m;
      rest /= m;
      taken = taken && allowed[static_cast<std::int64_t>(j) * m + k] != 0;
      p += production[j][k];
      v += npv[j][k];
    }
    if (taken) {
      completions.push_back({p, v, c});
    }
  }
  return completions;
}
