#pragma once

#include <cmath>

#include "driver/random_source.h"

// Whether a move whose delta / temperature is `quotient` passes the draw r: exp(quotient) > r,
// the exponential in double precision.
inline bool passes_draw(float quotient, float r) {
  return std::exp(static_cast<double>(quotient)) > r;
}

// The Metropolis test for a move that does not improve (delta <= 0): draws one random real r in
// [0, 1) and accepts when exp(delta / temperature) > r. The quotient is single precision, the
// exponential double. A delta of exactly 0 is always accepted, since r never reaches 1.
inline bool accepts_deterioration(float delta, float temperature) {
  const float r = random_real(0.0f, 1.0f);
  return passes_draw(delta / temperature, r);
}
