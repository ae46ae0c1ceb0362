#pragma once

#include <cstdint>

// x % DIVISOR for every 32-bit x by two multiplications instead of a division (Lemire, Kaser and
// Kurz, "Faster remainder by direct computation", 2019: with c = ceil(2^64 / d), the fraction
// c * x mod 2^64 times d, shifted right by 64, is x mod d for all 32-bit x and d). For d = 1, c
// wraps to 0 and the result is 0, still x mod 1.
template <std::uint32_t DIVISOR>
std::uint32_t fast_remainder(std::uint32_t x) {
  static_assert(DIVISOR >= 1);
  __extension__ using Wide = unsigned __int128;
  constexpr std::uint64_t c = UINT64_MAX / DIVISOR + 1;
  const std::uint64_t fraction = c * x;
  return static_cast<std::uint32_t>((static_cast<Wide>(fraction) * DIVISOR) >> 64);
}
