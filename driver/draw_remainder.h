#pragma once

#include <cstdint>

// The high 64 bits of the 128-bit product a * b, from four 32 x 32-bit products: the form for
// compilers without a 128-bit integer, and the reference the tests hold the other form to.
inline std::uint64_t high_product_by_halves(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_low = a & 0xffffffffu;
  const std::uint64_t a_high = a >> 32;
  const std::uint64_t b_low = b & 0xffffffffu;
  const std::uint64_t b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_low = a_high * b_low;
  // Bits 32 to 95 of the product before the high halves of the cross terms: three numbers below
  // 2^32 each, so their sum cannot overflow 64 bits and its carry lands in the high word.
  const std::uint64_t middle =
      (low_low >> 32) + (low_high & 0xffffffffu) + (high_low & 0xffffffffu);
  return a_high * b_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32);
}

#if defined(__SIZEOF_INT128__) && !defined(LAVRA_PORTABLE)
inline std::uint64_t high_product(std::uint64_t a, std::uint64_t b) {
  __extension__ using Wide = unsigned __int128;
  return static_cast<std::uint64_t>((static_cast<Wide>(a) * b) >> 64);
}
#else
inline std::uint64_t high_product(std::uint64_t a, std::uint64_t b) {
  return high_product_by_halves(a, b);
}
#endif

// x % divisor for every 32-bit x and divisor >= 1 by two multiplications instead of a division
// (Lemire, Kaser and Kurz, "Faster remainder by direct computation", 2019: with c = ceil(2^64 /
// d), the fraction c * x mod 2^64 times d, shifted right by 64, is x mod d). A divisor known when
// the call is compiled makes c a constant. For d = 1, c wraps to 0 and the result is 0.
inline std::uint32_t remainder_by_multiplication(std::uint32_t x, std::uint32_t divisor) {
  const std::uint64_t c = UINT64_MAX / divisor + 1;
  return static_cast<std::uint32_t>(high_product(c * x, divisor));
}
