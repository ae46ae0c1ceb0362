#pragma once

// How far the float objective of a completion can lie above a bound formed in exact arithmetic.
//
// Take a partial plan with float sums npv and production, and r mines still to choose.
// `objective` adds the r chosen entries one at a time in float, in mine order; call V and P its
// float totals, V* and P* the exact sums of the same numbers (from the float partial sums on).
// With u = 2^-24, rounding to nearest moves the exact result x of each addition by at most u |x|
// (a sum in the subnormal range is exact). The k-th addition's exact result is at most
// |npv| + C_k plus the error so far, where C_k sums the largest |NPV| of the next k mines; the
// error so far is below k u (1 + u)^k of that, under 2^-13 of it for k <= 1000, so
//   |V - V*| <= u (1 + 2^-13) (r |npv| + D),  D = C_1 + ... + C_r = sum over the remaining mines
//                                              j of (n - j) times mine j's largest |NPV|,
// and in the same way |P - P*| with the productions. The partial sums early in the chain are
// small, which is why D is used and not r times the whole of C_r: about half of it.
//
// The penalty is formed as fl(fl(|target - P|) * w), w >= 0 the weight of P's side: two
// roundings make it at least (1 - 2u) pen(P) less 2^-150 for an underflowing product, where
// pen(x) = max(s (target - x), e (x - target)). The last subtraction adds at most u (|V| + that
// penalty), so
//   objective <= V - (1 - 3u) pen(P) + u |V| + 2^-150.
// Two bounds use this:
// - The Lagrangian bound, with lambda in [-e, s]: pen(P) >= -lambda (P - target), so
//   objective <= V* + lambda (P* - target) + |V - V*| + |lambda| |P - P*|
//                + 3u |lambda| |P - target| + u |V| + 2^-150:
//   the production's rounding counts only |lambda| times, not with the larger weight.
// - A bound on the exact objective V* - pen(P*): pen is W-Lipschitz with W = max(s, e) and at
//   most W (|target| + |P*|), so the same holds with W in place of |lambda|.
// With A = |npv| + the remaining mines' largest |NPV| and B the same of the productions, |V| and
// |P| stay below A and B times (1 + 2^-13), so with the weight g (|lambda| or W)
//   objective <= bound + u (1 + 2^-13) (r |npv| + D_npv + A
//                                       + g (r |production| + D_production + 3 (B + |target|)))
//                + 2^-150,
// which the factor 0x1.01p-24 (u (1 + 2^-8)) covers with room for the double rounding of the
// margin itself and of A, B and D (sums of at most 1000 doubles, relative error below 2^-43).
// The bounds form their exact-arithmetic value in double: sums of at most r + 5 terms, each at
// most 2 (A + W (B + |target|)) in magnitude, so their rounding is below
// (r + 5) 2^-52 (A + W (B + |target|)), the second term. The absolute term stands far above
// 2^-150 and the double rounding near it.
struct ChainSize {
  double partial;    // |the float partial sum|
  double remaining;  // the remaining mines' largest magnitudes, summed
  double chain;      // D: each remaining mine's largest magnitude times (n - j), summed
};

inline double rounding_margin(int remaining, ChainSize npv, ChainSize production,
                              double target_magnitude, double production_weight,
                              double largest_weight) {
  const double npv_size = npv.partial + npv.remaining;
  const double production_size = production.partial + production.remaining;
  const double float_rounding =
      0x1.01p-24 * (remaining * npv.partial + npv.chain + npv_size +
                    production_weight * (remaining * production.partial + production.chain +
                                         3.0 * (production_size + target_magnitude)));
  const double double_rounding = 0x1p-51 * (remaining + 5) *
                                 (npv_size + largest_weight * (production_size + target_magnitude));
  const double absolute = 0x1p-140 * (remaining + 4) * (1.0 + largest_weight);
  return float_rounding + double_rounding + absolute;
}
