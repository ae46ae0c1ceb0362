#pragma once

#include <cstdint>

#include "exact/sum128.h"

// A signed 256-bit integer in two's complement, four 64-bit words, least significant first: the
// penalty of a plan (a weight below 2^63 times a deviation below 2^127) and the differences of
// two plans' sums and penalties, which a comparison of their objectives forms. Plain C++ in every
// build: it is formed once per plan valued, not once per addition.
struct Wide256 {
  std::uint64_t word[4];
};

bool operator==(const Wide256& a, const Wide256& b);

Wide256 wide_of(Sum128 value);
Wide256 wide_add(const Wide256& a, const Wide256& b);
Wide256 wide_subtract(const Wide256& a, const Wide256& b);
Wide256 wide_negate(const Wide256& a);
// -1, 0 or 1.
int wide_sign(const Wide256& a);

// deviation * weight, exactly: |deviation| < 2^127 and |weight| <= 2^63 keep it below 2^190.
Wide256 wide_product(Sum128 deviation, std::int64_t weight);

// The sign of a * 2^a_exponent - b * 2^b_exponent, for |a|, |b| < 2^254: exact whatever the
// exponents, as only a difference of exponents smaller than the numbers' lengths is ever shifted.
int scaled_difference_sign(const Wide256& a, int a_exponent, const Wide256& b, int b_exponent);

// The nearest long double to a * 2^exponent, rounded more than once: for a figure beside the
// float one, never for a comparison.
long double wide_approximation(const Wide256& a, int exponent);
