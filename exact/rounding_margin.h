#pragma once

// How far the float objective of a completion can lie above its value in exact arithmetic.
//
// Take a partial selection with float sums npv and production, and r mines still to choose.
// `objective` adds the r chosen entries one at a time in float; call V and P its float totals,
// V* and P* the exact sums of the same numbers (from the float partial sums on). With
// u = 2^-24, rounding to nearest moves each addition's exact result x by at most u |x| (a sum in
// the subnormal range is exact). Every partial sum is at most A (1 + u)^r in magnitude, with
// A = |npv| + sum of the remaining mines' largest |NPV|, so |V - V*| <= r u A (1 + u)^r; in the
// same way |P - P*| <= r u B (1 + u)^r with B = |production| + sum of the remaining mines'
// largest |production|.
// The penalty is formed as fl(fl(|target - P|) * w), w the weight of P's side, both weights
// >= 0: two roundings make it at least pen(P) (1 - u)^2 less 2^-150 for an underflowing product,
// where pen(x) = max(s (target - x), e (x - target)) <= W (|target| + |x|), W = max(s, e). pen
// is W-Lipschitz, so pen(P) >= pen(P*) - W r u B (1 + u)^r. The last subtraction moves its
// result by at most u (|V| + |penalty|). Adding up, with every (1 + u) power at most
// (1 + u)^(r + 1),
//   objective <= V* - pen(P*) + u (1 + u)^(r + 1) ((r + 1) A + W (r B + 3 (B + |target|)))
//                + 2^-150.
// For r <= 1000 mines, (1 + u)^(r + 1) < 1 + 2^-13, which the factor 0x1.01p-24 (u (1 + 2^-8))
// covers with room for the double rounding of the margin itself and of A and B (sums of at
// most 1000 doubles, relative error below 2^-43).
// The bounds that use the margin form their exact-arithmetic value in double: sums of at most
// r + 5 terms, each at most 2 (A + W (B + |target|)) in magnitude, so their rounding is below
// (r + 5) 2^-52 (A + W (B + |target|)), the second term. The absolute term stands far above
// 2^-150 and the double rounding near it.
inline double rounding_margin(int remaining, double npv_magnitude, double production_magnitude,
                              double target_magnitude, double weight) {
  const double float_rounding =
      0x1.01p-24 * ((remaining + 1) * npv_magnitude +
                    weight * (remaining * production_magnitude +
                              3.0 * (production_magnitude + target_magnitude)));
  const double double_rounding =
      0x1p-51 * (remaining + 5) *
      (npv_magnitude + weight * (production_magnitude + target_magnitude));
  const double absolute = 0x1p-140 * (remaining + 4) * (1.0 + weight);
  return float_rounding + double_rounding + absolute;
}
