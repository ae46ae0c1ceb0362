#pragma once

// The Lagrangian value of mines first ... n - 1 at multiplier lambda: the sum over them of the
// largest npv + lambda production of an allowed option, in double. `allowed` is n x m, nonzero
// where mine i may take option j (allowed[i * m + j]); nullptr allows every option. Less lambda
// (target - the production of mines before first), it bounds the fo of their completions for
// every lambda from -excess to +shortfall, before rounding.
double lagrangian_value(const float* const* production, const float* const* npv, int m,
                        const unsigned char* allowed, double lambda, int first, int n);

// The multiplier lambda of [-excess, shortfall] where the Lagrangian bound of a whole plan at the
// target, the value of every mine less lambda target, is least. The bound is convex in lambda, so
// a search by thirds of the interval finds it, to 2^-40 of the interval and below: at the kink
// where the best options' productions pass the target. The exact search's table of lambdas and
// the curve's bounds at a group of targets both lean on it; any lambda of the interval gives a
// sound bound, this one the least.
double least_bound_lambda(const float* const* production, const float* const* npv,
                          const unsigned char* allowed, int n, int m, double shortfall_weight,
                          double excess_weight, double target);
