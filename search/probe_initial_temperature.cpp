/*
 * Finds a temperature by trial: it measures random swaps of two positions by the entries around
 * them, counts those accepted, and heats up by growth until a batch accepts enough. The count
 * starts again at each temperature, while the random draws carry on from batch to batch. A
 * different number or order of draws would therefore change the swaps that follow.
 */
#include "search/probe_initial_temperature.h"

#include <utility>

#include "driver/random_source.h"
#include "search/acceptance.h"

namespace {

constexpr float PROBE_START_TEMPERATURE = 10.0f;

int previous_mine(int n, int k) {
  return k == 0 ? n - 1 : k - 1;
}
int next_mine(int n, int k) {
  return k == n - 1 ? 0 : k + 1;
}

}  // namespace

// Rows are positions and columns are selection entries: with n = 5, p = 0 reads
// matrix[4][selection[0]] and matrix[0][selection[1]].
float swap_neighbourhood_sum(int n, const std::int32_t* selection, const float* const* matrix,
                             int p, int q) {
  const double sum = static_cast<double>(matrix[previous_mine(n, p)][selection[p]]) +
                     static_cast<double>(matrix[p][selection[next_mine(n, p)]]) +
                     static_cast<double>(matrix[previous_mine(n, q)][selection[q]]) +
                     static_cast<double>(matrix[q][selection[next_mine(n, q)]]);
  return static_cast<float>(sum);
}

float probe_initial_temperature(int n, std::int32_t* selection, const float* const* matrix,
                                float growth, float accept_ratio, int trials) {
  // Formed in single precision and not rounded to a count: 500 * 0.95f is exactly 475.0f.
  const float threshold = static_cast<float>(trials) * accept_ratio;
  float temperature = PROBE_START_TEMPERATURE;
  for (;;) {
    int accepted = 0;
    for (int trial = 0; trial < trials; ++trial) {
      const int p = random_index(n);
      int q = random_index(n);
      // A position swapped with itself would give a delta of 0 and measure nothing.
      while (q == p) {
        q = random_index(n);
      }
      const float before = swap_neighbourhood_sum(n, selection, matrix, p, q);
      std::swap(selection[p], selection[q]);
      const float after = swap_neighbourhood_sum(n, selection, matrix, p, q);
      // A larger sum is the better one here, so a positive delta is accepted outright.
      const float delta = after - before;
      // The draw is made only for a move that does not improve.
      if (delta > 0.0f || accepts_deterioration(delta, temperature)) {
        ++accepted;
      }
      std::swap(selection[p], selection[q]);
    }
    if (static_cast<float>(accepted) >= threshold) {
      return temperature;
    }
    temperature = temperature * growth;
  }
}
