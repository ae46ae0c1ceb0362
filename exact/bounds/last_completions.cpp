/*
 * Enumerates the choices of options for the last r mines by counting in base m, and keeps those
 * made of allowed options only.
 */
#include "exact/bounds/last_completions.h"

std::vector<Completion> allowed_completions(const float* const* production, const float* const* npv,
                                            const unsigned char* allowed, int n, int m, int r) {
  std::size_t count = 1;
  for (int i = 0; i < r; ++i) {
    count *= static_cast<std::size_t>(m);
  }
  const auto options = static_cast<std::size_t>(m);
  std::vector<Completion> completions;
  completions.reserve(count);
  for (std::size_t c = 0; c < count; ++c) {
    double p = 0.0;
    double v = 0.0;
    bool taken = true;
    std::size_t rest = c;
    // With m = 3 and r = 2, c = 5 gives mine n - 1 option 2 and mine n - 2 option 1.
    for (int j = n - 1; j >= n - r; --j) {
      const std::size_t k = rest % options;
      rest /= options;
      taken = taken && allowed[static_cast<std::size_t>(j) * options + k] != 0;
      p += production[j][k];
      v += npv[j][k];
    }
    if (taken) {
      completions.push_back({p, v, static_cast<std::int64_t>(c)});
    }
  }
  return completions;
}
