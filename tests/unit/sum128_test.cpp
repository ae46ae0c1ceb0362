#include "exact/sum128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::uint64_t ALL_ONES = ~std::uint64_t{0};
constexpr std::uint64_t SIGN = std::uint64_t{1} << 63;

TEST(Sum128, CarriesAndBorrowsAcrossTheWordsInBothForms) {
  struct Case {
    Sum128 a;
    Sum128 b;
    Sum128 sum;
    Sum128 difference;
  };
  const Case cases[] = {
      // 2^64 - 1 and 1: the carry into the high word; the difference borrows nothing.
      {{ALL_ONES, 0}, {1, 0}, {0, 1}, {ALL_ONES - 1, 0}},
      // -1 and 1: the carry runs out of both words; -1 - 1 = -2.
      {{ALL_ONES, ALL_ONES}, {1, 0}, {0, 0}, {ALL_ONES - 1, ALL_ONES}},
      // 2^64 less 1 borrows from the high word.
      {{0, 1}, {1, 0}, {1, 1}, {ALL_ONES, 0}},
      // The largest value and the least: their sum is -1, their difference wraps to -1 too.
      {{ALL_ONES, SIGN - 1}, {0, SIGN}, {ALL_ONES, ALL_ONES}, {ALL_ONES, ALL_ONES}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sum128_add_by_halves(c.a, c.b), c.sum);
    EXPECT_EQ(sum128_add(c.a, c.b), c.sum);
    EXPECT_EQ(sum128_subtract_by_halves(c.a, c.b), c.difference);
    EXPECT_EQ(sum128_subtract(c.a, c.b), c.difference);
  }
}

TEST(Sum128, OrdersBySignThenMagnitudeInBothForms) {
  // In increasing order: the least value, -2^64, -1, 0, 2^64 - 1, 2^64, the largest.
  const std::vector<Sum128> ordered = {{0, SIGN},     {0, ALL_ONES}, {ALL_ONES, ALL_ONES}, {0, 0},
                                       {ALL_ONES, 0}, {0, 1},        {ALL_ONES, SIGN - 1}};
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    for (std::size_t j = 0; j < ordered.size(); ++j) {
      EXPECT_EQ(sum128_less_by_halves(ordered[i], ordered[j]), i < j) << i << " " << j;
      EXPECT_EQ(sum128_less(ordered[i], ordered[j]), i < j) << i << " " << j;
    }
  }
  EXPECT_TRUE(sum128_is_negative(sum128_of(-1)));
  EXPECT_FALSE(sum128_is_negative(sum128_of(0)));
}

TEST(Sum128, TheTwoFormsAgreeOnRandomWords) {
  std::mt19937_64 random(2026);
  for (int trial = 0; trial < 20000; ++trial) {
    // Words near the carries and signs as often as anywhere else.
    auto word = [&random]() {
      const std::uint64_t w = random();
      switch (w % 4) {
        case 0:
          return w >> 60;
        case 1:
          return ALL_ONES - (w >> 60);
        default:
          return w;
      }
    };
    const Sum128 a{word(), word()};
    const Sum128 b{word(), word()};
    EXPECT_EQ(sum128_add(a, b), sum128_add_by_halves(a, b));
    EXPECT_EQ(sum128_subtract(a, b), sum128_subtract_by_halves(a, b));
    EXPECT_EQ(sum128_less(a, b), sum128_less_by_halves(a, b));
    EXPECT_EQ(sum128_add(sum128_subtract(a, b), b), a);
  }
}

TEST(Sum128, ShiftsAWholeNumberIntoEitherWord) {
  struct Case {
    std::uint64_t magnitude;
    int shift;
    bool negative;
    Sum128 expected;
  };
  const Case cases[] = {
      {5, 0, false, {5, 0}},
      {0xffffff, 40, false, {0xffffffull << 40, 0}},
      // Straddling the words: the bits past 64 land in the high word.
      {0xffffff, 50, false, {0xffffffull << 50, 0xffffffull >> 14}},
      {0xffffff, 64, false, {0, 0xffffff}},
      {0xffffff, 103, false, {0, 0xffffffull << 39}},
      {1, 64, true, {0, ALL_ONES}},
      {3, 0, true, {ALL_ONES - 2, ALL_ONES}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sum128_shifted(c.magnitude, c.shift, c.negative), c.expected)
        << c.magnitude << " << " << c.shift;
  }
}

}  // namespace
