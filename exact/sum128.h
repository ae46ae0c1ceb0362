#pragma once

#include <cstdint>

// A signed 128-bit integer in two's complement, two 64-bit words: the exact sums of a table's
// entries as integers over its finest binary digit (exact/exact_values.h says why 128 bits hold
// every sum of a table it accepts). The forms "by halves" are plain C++ on the two words, for
// compilers without a 128-bit integer and the reference the tests hold the other form to; where
// the compiler has one, the sums use it.
struct Sum128 {
  std::uint64_t low;
  std::uint64_t high;
};

inline bool operator==(Sum128 a, Sum128 b) {
  return a.low == b.low && a.high == b.high;
}

inline Sum128 sum128_of(std::int64_t value) {
  return {static_cast<std::uint64_t>(value), value < 0 ? ~std::uint64_t{0} : 0};
}

inline bool sum128_is_negative(Sum128 a) {
  return (a.high >> 63) != 0;
}

// The carry out of the low words is the wrap of their sum below either of them.
inline Sum128 sum128_add_by_halves(Sum128 a, Sum128 b) {
  const std::uint64_t low = a.low + b.low;
  return {low, a.high + b.high + (low < a.low ? 1u : 0u)};
}

inline Sum128 sum128_subtract_by_halves(Sum128 a, Sum128 b) {
  return {a.low - b.low, a.high - b.high - (a.low < b.low ? 1u : 0u)};
}

// Signed order: the high words as signed, then the low words as unsigned.
inline bool sum128_less_by_halves(Sum128 a, Sum128 b) {
  const auto a_high = static_cast<std::int64_t>(a.high);
  const auto b_high = static_cast<std::int64_t>(b.high);
  return a_high < b_high || (a_high == b_high && a.low < b.low);
}

#if defined(__SIZEOF_INT128__) && !defined(LAVRA_PORTABLE)
__extension__ using Int128 = __int128;
__extension__ using Uint128 = unsigned __int128;

inline Int128 sum128_wide(Sum128 a) {
  return static_cast<Int128>((static_cast<Uint128>(a.high) << 64) | a.low);
}
inline Sum128 sum128_words(Int128 a) {
  const auto bits = static_cast<Uint128>(a);
  return {static_cast<std::uint64_t>(bits), static_cast<std::uint64_t>(bits >> 64)};
}
// Wrapping, as the halves wrap: a table's sums never reach the wrap, and unsigned arithmetic
// keeps a fault from being undefined behaviour.
inline Sum128 sum128_add(Sum128 a, Sum128 b) {
  return sum128_words(static_cast<Int128>(static_cast<Uint128>(sum128_wide(a)) +
                                          static_cast<Uint128>(sum128_wide(b))));
}
inline Sum128 sum128_subtract(Sum128 a, Sum128 b) {
  return sum128_words(static_cast<Int128>(static_cast<Uint128>(sum128_wide(a)) -
                                          static_cast<Uint128>(sum128_wide(b))));
}
inline bool sum128_less(Sum128 a, Sum128 b) {
  return sum128_wide(a) < sum128_wide(b);
}
#else
inline Sum128 sum128_add(Sum128 a, Sum128 b) {
  return sum128_add_by_halves(a, b);
}
inline Sum128 sum128_subtract(Sum128 a, Sum128 b) {
  return sum128_subtract_by_halves(a, b);
}
inline bool sum128_less(Sum128 a, Sum128 b) {
  return sum128_less_by_halves(a, b);
}
#endif

// The nearest double to a, or within two units of its last place where it takes two roundings:
// for bounds that allow for it, never for a comparison.
inline double sum128_approximation(Sum128 a) {
  // Most sums fit in 64 bits, whose conversion is one instruction, and rounds the same integer
  // to the same double.
  const auto low = static_cast<std::int64_t>(a.low);
  if (a.high == (low < 0 ? ~std::uint64_t{0} : 0)) {
    return static_cast<double>(low);
  }
#if defined(__SIZEOF_INT128__) && !defined(LAVRA_PORTABLE)
  return static_cast<double>(sum128_wide(a));
#else
  return static_cast<double>(static_cast<std::int64_t>(a.high)) * 0x1p64 +
         static_cast<double>(a.low);
#endif
}

inline Sum128 sum128_negate(Sum128 a) {
  return sum128_subtract(sum128_of(0), a);
}

// magnitude * 2^shift, negated when `negative`; the caller keeps it below 2^127.
inline Sum128 sum128_shifted(std::uint64_t magnitude, int shift, bool negative) {
  Sum128 value{0, 0};
  if (shift >= 64) {
    value.high = magnitude << (shift - 64);
  } else if (shift > 0) {
    value.low = magnitude << shift;
    value.high = magnitude >> (64 - shift);
  } else {
    value.low = magnitude;
  }
  return negative ? sum128_negate(value) : value;
}
