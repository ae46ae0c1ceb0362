#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Calls take(code, production, npv) for every completion of mines n - r ... n - 1 that takes
// allowed options only (`allowed`: n x m, 1 where allowed), in the order of its code: its
// options as a number in base m, the option of mine n - 1 its last digit. production and npv
// are its totals, summed in double from mine n - 1 down.
template <typename Take>
void for_each_completion(const float* const* production, const float* const* npv,
                         const unsigned char* allowed, int n, int m, int r, Take take) {
  std::vector<int> option(static_cast<std::size_t>(r), 0);  // of mines n - r ... n - 1
  for (std::uint64_t code = 0;; ++code) {
    double p = 0.0;
    double v = 0.0;
    bool taken = true;
    for (int j = n - 1; j >= n - r; --j) {
      const int k = option[static_cast<std::size_t>(j - (n - r))];
      taken = taken && allowed[static_cast<std::size_t>(j) * static_cast<std::size_t>(m) +
                               static_cast<std::size_t>(k)] != 0;
      p += production[j][k];
      v += npv[j][k];
    }
    if (taken) {
      take(code, p, v);
    }
    // The next code: the last mine counts fastest.
    int i = r - 1;
    while (i >= 0 && option[static_cast<std::size_t>(i)] == m - 1) {
      option[static_cast<std::size_t>(i)] = 0;
      --i;
    }
    if (i < 0) {
      return;
    }
    ++option[static_cast<std::size_t>(i)];
  }
}
