// The remainder by multiplication against the % operator, and the high half of a 64 x 64-bit
// product written out against exact products.
#include "driver/draw_remainder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "driver/random_source.h"

namespace {

TEST(DrawRemainder, IsTheRemainderOfEveryDrawWhereARoundingSlipWouldShow) {
  // The divisors of a run (mines, options, the steps of random_real) and ones at the ends of the
  // range. A reciprocal one too small goes wrong first at multiples of the divisor, one too large
  // just below them, and both grow worse towards 2^32.
  const std::uint32_t divisors[] = {1,    2,          3,          5,          7,
                                    8,    16,         1000,       9999,       RANDOM_REAL_STEPS,
                                    4093, 2147483647, 2147483648, 4294967291, 4294967295};
  std::mt19937 values(31u);
  for (const std::uint32_t d : divisors) {
    SCOPED_TRACE(d);
    std::vector<std::uint32_t> draws = {0, 1, d - 1, d, UINT32_MAX, UINT32_MAX - 1};
    const std::uint32_t top = UINT32_MAX / d * d;  // the last multiple of d
    for (std::uint32_t k = 0; k < 4; ++k) {
      for (const std::uint32_t multiple : {d * k, top - d * k}) {
        draws.push_back(multiple);
        draws.push_back(multiple - 1);
        draws.push_back(multiple + 1);
      }
    }
    for (int i = 0; i < 2000; ++i) {
      draws.push_back(values());
    }
    for (const std::uint32_t x : draws) {
      ASSERT_EQ(remainder_by_multiplication(x, d), x % d) << x;
      ASSERT_EQ(index_of_draw(x, d), x % d) << x;
    }
  }
  for (const std::uint32_t x : {0u, 9999u, 10000u, 4294960000u, UINT32_MAX}) {
    EXPECT_EQ(step_of_draw(x), x % RANDOM_REAL_STEPS) << x;
  }
}

TEST(DrawRemainder, TheHighHalfOfAProductCarriesAcrossEveryHalf) {
  struct Case {
    std::uint64_t a;
    std::uint64_t b;
    std::uint64_t high;
  };
  // Exact products, each chosen for a carry: out of the low word, out of the middle sum, and
  // none at all.
  const Case cases[] = {
      {UINT64_MAX, UINT64_MAX, 0xfffffffffffffffeu},
      {UINT64_MAX, 2, 1},
      {1ull << 32, 1ull << 32, 1},
      {0x1ffffffffu, 0xffffffff00000001u, 0x1fffffffdu},
      {0xffffffffu, 0xffffffffu, 0},
      {0x8000000080000000u, 0x80000000ffffffffu, 0x40000000bfffffffu},
      {0x123456789abcdef0u, 0xfedcba9876543210u, 0x121fa00ad77d7422u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(high_product_by_halves(c.a, c.b), c.high) << std::hex << c.a << " * " << c.b;
    EXPECT_EQ(high_product_by_halves(c.b, c.a), c.high) << std::hex << c.b << " * " << c.a;
    EXPECT_EQ(high_product(c.a, c.b), c.high) << std::hex << c.a << " * " << c.b;
  }
  // Both forms agree everywhere else that was tried; without a 128-bit integer they are one.
  std::mt19937_64 values(5u);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t a = values() >> (values() % 64);
    const std::uint64_t b = values() >> (values() % 64);
    ASSERT_EQ(high_product_by_halves(a, b), high_product(a, b)) << std::hex << a << " * " << b;
  }
}

}  // namespace
