#pragma once

#include <cstdint>

// The probe's measure of a swap of mines p and q: four matrix entries taken cyclically around
// them (mine n - 1 precedes mine 0), added in double precision and rounded once.
float swap_neighbourhood_sum(int n, const std::int32_t* selection, const float* const* matrix,
                             int p, int q);

// The first temperature of 10, 10 * growth, 10 * growth^2, ... at which a batch of `trials`
// random swaps accepts at least trials * accept_ratio of them. Each trial swaps two entries of
// the selection and swaps them back, so it is unchanged on return. Needs n >= 2, growth > 1 and
// accept_ratio <= 1, or it never ends.
float probe_initial_temperature(int n, std::int32_t* selection, const float* const* matrix,
                                float growth, float accept_ratio, int trials);
