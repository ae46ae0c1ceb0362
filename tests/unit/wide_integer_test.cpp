#include "exact/wide_integer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

constexpr std::uint64_t ALL_ONES = ~std::uint64_t{0};
constexpr Sum128 LARGEST{ALL_ONES, (std::uint64_t{1} << 63) - 1};  // 2^127 - 1

TEST(WideInteger, MultipliesTheWidestDeviationByTheWidestWeight) {
  struct Case {
    Sum128 deviation;
    std::int64_t weight;
    Wide256 expected;
  };
  // The products' words worked out apart, with Python's integers.
  const Case cases[] = {
      // (2^127 - 1) 2^63 = 2^190 - 2^63: the magnitude of INT64_MIN.
      {LARGEST, INT64_MIN, wide_negate({{0x8000000000000000u, ALL_ONES, 0x3fffffffffffffffu, 0}})},
      {LARGEST, INT64_MAX, {{0x8000000000000001u, 0x7fffffffffffffffu, 0x3fffffffffffffffu, 0}}},
      {{0xfedcba9876543210u, 0x123456789abcdef0u},
       0x0fedcba987654321,
       {{0xcdeec6cd7a44a410u, 0x3212849961ef529cu, 0x0121fa00ad77d742u, 0}}},
      {sum128_of(-3), 7, wide_of(sum128_of(-21))},
      {sum128_of(-3), -7, wide_of(sum128_of(21))},
      {sum128_of(12345), 0, wide_of(sum128_of(0))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wide_product(c.deviation, c.weight), c.expected);
  }
}

TEST(WideInteger, AddsAndSubtractsWithCarriesThroughEveryWord) {
  const Wide256 below{{ALL_ONES, ALL_ONES, ALL_ONES, 0}};  // 2^192 - 1
  const Wide256 one = wide_of(sum128_of(1));
  EXPECT_EQ(wide_add(below, one), (Wide256{{0, 0, 0, 1}}));
  EXPECT_EQ(wide_subtract(wide_add(below, one), one), below);
  EXPECT_EQ(wide_add(wide_of(sum128_of(-1)), one), wide_of(sum128_of(0)));
  EXPECT_EQ(wide_of(LARGEST), (Wide256{{ALL_ONES, LARGEST.high, 0, 0}}));
  EXPECT_EQ(wide_of(sum128_of(-2)), (Wide256{{ALL_ONES - 1, ALL_ONES, ALL_ONES, ALL_ONES}}));
  EXPECT_EQ(wide_sign(wide_of(sum128_of(-2))), -1);
  EXPECT_EQ(wide_sign(wide_of(sum128_of(0))), 0);
  EXPECT_EQ(wide_sign(Wide256{{0, 0, 0, 1}}), 1);
}

// The sign of a 2^x - b 2^y in floating point, exact for |a|, |b| <= 1000 and |x|, |y| <= 10:
// both terms are multiples of 2^-10 below 2^20, so the difference has at most 31 digits.
int sign_by_long_double(std::int64_t a, int x, std::int64_t b, int y) {
  const long double difference =
      std::ldexp(static_cast<long double>(a), x) - std::ldexp(static_cast<long double>(b), y);
  return difference > 0 ? 1 : difference < 0 ? -1 : 0;
}

TEST(WideInteger, ComparesValuesOfDifferentDigitsExactly) {
  struct Case {
    Wide256 a;
    int a_exponent;
    Wide256 b;
    int b_exponent;
    int expected;
  };
  const Wide256 top{{0, 0, 0, std::uint64_t{1} << 60}};  // 2^252
  const Wide256 top_plus_one{{1, 0, 0, std::uint64_t{1} << 60}};
  const Case cases[] = {
      // Equal values written at digits 252 apart: the one shift that reaches the other's length.
      {wide_of(sum128_of(1)), 252, top, 0, 0},
      {wide_of(sum128_of(1)), 252, top_plus_one, 0, -1},
      {wide_negate(top_plus_one), 0, wide_of(sum128_of(-1)), 252, -1},
      // Tops apart: no shift at all, whatever the distance of the digits.
      {wide_of(sum128_of(1)), -300, wide_of(sum128_of(1)), 300, -1},
      {wide_of(sum128_of(-1)), -300, wide_of(sum128_of(-1)), 300, 1},
      // Signs apart, and zero either side.
      {wide_of(sum128_of(-5)), 100, wide_of(sum128_of(3)), -100, -1},
      {wide_of(sum128_of(0)), 7, wide_of(sum128_of(-3)), -7, 1},
      {wide_of(sum128_of(3)), 7, wide_of(sum128_of(0)), -7, 1},
      {wide_of(sum128_of(0)), 7, wide_of(sum128_of(0)), -7, 0},
      // 6 2^1 and 3 2^2: equal, and both shifted ways round.
      {wide_of(sum128_of(6)), 1, wide_of(sum128_of(3)), 2, 0},
      {wide_of(sum128_of(3)), 2, wide_of(sum128_of(6)), 1, 0},
      {wide_of(sum128_of(7)), 1, wide_of(sum128_of(3)), 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scaled_difference_sign(c.a, c.a_exponent, c.b, c.b_exponent), c.expected)
        << c.a_exponent << " " << c.b_exponent;
  }
  std::mt19937_64 random(11);
  for (int trial = 0; trial < 20000; ++trial) {
    const auto a = static_cast<std::int64_t>(random() % 2001) - 1000;
    const auto b = static_cast<std::int64_t>(random() % 2001) - 1000;
    const int x = static_cast<int>(random() % 21) - 10;
    const int y = static_cast<int>(random() % 21) - 10;
    EXPECT_EQ(scaled_difference_sign(wide_of(sum128_of(a)), x, wide_of(sum128_of(b)), y),
              sign_by_long_double(a, x, b, y))
        << a << " 2^" << x << " - " << b << " 2^" << y;
  }
}

}  // namespace
