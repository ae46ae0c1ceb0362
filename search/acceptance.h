#pragma once

#include <cmath>
#include <cstdint>

#include "driver/random_source.h"

// The acceptance draw r is random_real over [ACCEPTANCE_DRAW_LOW, ACCEPTANCE_DRAW_HIGH): 0, 0.0001,
// ... 0.9999, never 1, so that a move that changes nothing (exp(0) = 1) always passes.
inline constexpr float ACCEPTANCE_DRAW_LOW = 0.0f;
inline constexpr float ACCEPTANCE_DRAW_HIGH = 1.0f;

// The acceptance draw that a draw of the given step makes.
inline float acceptance_draw_at_step(std::uint32_t step) {
  return random_real_at_step(ACCEPTANCE_DRAW_LOW, ACCEPTANCE_DRAW_HIGH, step);
}

// Whether a move whose delta / temperature is `quotient` passes the draw r: exp(quotient) > r,
// the exponential in double precision.
inline bool passes_draw(float quotient, float r) {
  return std::exp(static_cast<double>(quotient)) > r;
}

// The quotient that the test compares: delta / temperature, both single precision, divided in
// single precision (not multiplied by 1 / temperature, which rounds differently).
inline float acceptance_quotient(float delta, float temperature) {
  return delta / temperature;
}

// The Metropolis test for a move that does not improve (delta <= 0): draws one acceptance draw r
// and accepts when exp(delta / temperature) > r. A delta of exactly 0 is always accepted.
inline bool accepts_deterioration(float delta, float temperature) {
  const float r = random_real(ACCEPTANCE_DRAW_LOW, ACCEPTANCE_DRAW_HIGH);
  return passes_draw(acceptance_quotient(delta, temperature), r);
}
