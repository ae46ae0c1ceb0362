#pragma once

// How far the float objective of a completion can lie above its value in exact arithmetic.
//
// Take a partial selection with float sums npv and production, and r mines still to choose.
// `objective` adds the r chosen entries one at a time in float; call V and P its float totals,
// V* and P* the exact sums of the same numbers. With u = 2^-24 each rounding of an addition is
// at most u times the magnitude of its exact result (a sum in the subnormal range is exact), and
// every partial sum is at most A = |npv| + sum of the remaining mines' largest |NPV| (times
// (1 + u)^r), so |V - V*| <= r u A; in the same way |P - P*| <= r u B with
// B = |production| + sum of the remaining mines' largest |production|.
// The penalty is formed as fl(fl(|target - P|) * w) with w = shortfall or excess weight, both
// >= 0; it is at least pen(P) (1 - 2u) less 2^-150 for an underflowing product, where
// pen(x) = max(s (target - x), e (x - target)) and pen(P) <= W (|target| + B), W = max(s, e).
// The last subtraction adds at most u (|V| + |penalty|). pen is W-Lipschitz, so
// pen(P) >= pen(P*) - W r u B. Altogether
//   objective <= V* - pen(P*) + u (r + 3) (A + W (B + |target|)) (1 + u)^(r + 2) + 2^-148.
// The margin below is four times the relative part and far above the absolute part; the slack
// also covers the double rounding (relative 2^-53 per operation, a few dozen operations) of the
// bounds that use it and of the margin itself.
inline double rounding_margin(int remaining, double npv_magnitude, double production_magnitude,
                              double target_magnitude, double weight) {
  const double relative = 0x1p-22 * (remaining + 3);
  const double absolute = 0x1p-140 * (remaining + 4) * (1.0 + weight);
  return relative * (npv_magnitude + weight * (production_magnitude + target_magnitude)) + absolute;
}
