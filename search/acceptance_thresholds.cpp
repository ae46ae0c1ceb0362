/*
 * Tabulates where the exponential acceptance test flips, so that a float comparison can stand in
 * for it. Building and checking both ask passes_draw itself, so entries follow its rounding, not
 * log's.
 */
#include "search/acceptance_thresholds.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "driver/random_source.h"
#include "search/acceptance.h"

namespace {

constexpr float BELOW = -std::numeric_limits<float>::infinity();
constexpr float ABOVE = std::numeric_limits<float>::infinity();

}  // namespace

void build_acceptance_thresholds(float* thresholds) {
  thresholds[0] = BELOW;
  // Step 0 is left out because its draw is 0, whose log is minus infinity.
  for (std::uint32_t step = 1; step < RANDOM_REAL_STEPS; ++step) {
    const float r = acceptance_draw_at_step(step);
    // log(r) lies within a float or two of the boundary; walk to it over neighbouring floats.
    float q = static_cast<float>(std::log(static_cast<double>(r)));
    if (passes_draw(q, r)) {
      while (passes_draw(std::nextafter(q, BELOW), r)) {
        q = std::nextafter(q, BELOW);
      }
    } else {
      // The guess fails here, so the first float above it that passes is the smallest.
      while (!passes_draw(q, r)) {
        q = std::nextafter(q, ABOVE);
      }
    }
    thresholds[step] = q;
  }
}

bool acceptance_thresholds_hold(const float* thresholds) {
  if (thresholds[0] != BELOW) {
    return false;
  }
  for (std::uint32_t step = 1; step < RANDOM_REAL_STEPS; ++step) {
    const float r = acceptance_draw_at_step(step);
    const float q = thresholds[step];
    if (!passes_draw(q, r) || passes_draw(std::nextafter(q, BELOW), r)) {
      return false;
    }
  }
  return true;
}
