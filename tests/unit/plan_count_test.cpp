/*
 * Checks the arithmetic on plan counts held as several 64-bit words: carries, printing, overflow,
 * accumulated products and ordering. Counts are built either by setting words directly or by
 * running the operations, then compared as decimal text or with the count's own operators.
 * Products added into a sum are checked against a second route that uses only multiplication by
 * small factors and addition.
 */
#include "exact/plan_count.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/plan_count_text.h"

namespace {

constexpr std::uint64_t ALL_ONES = ~std::uint64_t{0};

// 2^(64 x words) - 1: every bit of the first `words` words set.
PlanCount all_ones(int words) {
  PlanCount count;
  // Word 0 is the least significant. The words are written directly, so `used` has to be set to
  // match them; `words` may not exceed PLAN_COUNT_WORDS.
  for (int i = 0; i < words; ++i) {
    count.word[i] = ALL_ONES;
  }
  count.used = words;
  return count;
}

TEST(PlanCount, CarriesAcrossWordsAndPrintsEveryDigit) {
  struct Case {
    const char* name;
    PlanCount count;
    const char* expected;
  };
  // Adding 1 to 2^64 - 1 clears the only word and carries into one not yet in use; with two full
  // words the carry has to pass through both.
  PlanCount one_more = all_ones(1);
  add_one_plan(&one_more);
  PlanCount two_words_more = all_ones(2);
  add_one_plan(&two_words_more);
  // Twice 2^64 - 1 is 2^65 - 2, so the low word keeps a value while a carry leaves it.
  PlanCount sum = all_ones(1);
  add_plans(&sum, all_ones(1));
  PlanCount small_sum = all_ones(1);
  add_plans(&small_sum, std::uint64_t{2});
  PlanCount product = all_ones(1);
  multiply_plans(&product, 1000u);
  PlanCount ten_to_the_nine = plan_count_of(1);
  for (int i = 0; i < 9; ++i) {
    multiply_plans(&ten_to_the_nine, 10u);
  }
  const Case cases[] = {
      {"nothing", PlanCount{}, "0"},
      {"one word", plan_count_of(ALL_ONES), "18446744073709551615"},
      {"one past a word", one_more, "18446744073709551616"},
      {"one past two words", two_words_more, "340282366920938463463374607431768211456"},
      {"a sum of two full words", sum, "36893488147419103230"},
      {"a small sum past a word", small_sum, "18446744073709551617"},
      {"a product past a word", product, "18446744073709551615000"},
      {"a chunk of nine zeros", ten_to_the_nine, "1000000000"},
      {"just below a chunk", plan_count_of(999999999), "999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plan_count_text(c.count), c.expected);
  }
}

TEST(PlanCount, AProductThatOverflowsIsRefusedAndLeavesTheCount) {
  // Doubling a count with every bit set needs one more bit than there is, so the copy shows that a
  // refusal changes no word.
  PlanCount full = all_ones(PLAN_COUNT_WORDS);
  const PlanCount before = full;
  EXPECT_FALSE(multiply_plans(&full, 2u));
  EXPECT_EQ(full, before);
  // The doublings reach 2^(PLAN_COUNT_BITS - 1), the highest single bit: a factor of 1 still fits
  // and a factor of 2 does not.
  PlanCount top = plan_count_of(1);
  for (int i = 0; i < PLAN_COUNT_BITS - 1; ++i) {
    ASSERT_TRUE(multiply_plans(&top, 2u));
  }
  EXPECT_TRUE(multiply_plans(&top, 1u));
  EXPECT_FALSE(multiply_plans(&top, 2u));
}

// A product added to a sum agrees with the same product made of factors of 32 bits and shifts of
// 2^32, across words, with carries into the sum's words and with a factor of 0.
TEST(PlanCount, AddsAProductAcrossWords) {
  // 2^32 does not fit a 32-bit factor, so each shift multiplies by 2^16 twice.
  auto shifted = [](PlanCount count, int halves) {
    for (int i = 0; i < halves; ++i) {
      multiply_plans(&count, 65536u);
      multiply_plans(&count, 65536u);
    }
    return count;
  };
  // a times b by b's 32-bit halves, least significant first.
  auto product_by_halves = [&](const PlanCount& a, const PlanCount& b) {
    PlanCount product;
    for (int i = 0; i < 2 * b.used; ++i) {
      PlanCount part = a;
      // For i = 3 this takes the upper half of word 1, whose weight is 2^96, hence three shifts.
      multiply_plans(&part, static_cast<std::uint32_t>(b.word[i / 2] >> (32 * (i % 2))));
      add_plans(&product, shifted(part, i));
    }
    return product;
  };
  // The second term starts at bit 96, so the lower half of word 1 stays zero between nonzero
  // halves.
  PlanCount odd = plan_count_of(0x9E3779B97F4A7C15u);
  add_plans(&odd, shifted(plan_count_of(0x0123456789ABCDEFu), 3));
  const struct {
    const char* name;
    PlanCount sum;
    PlanCount a;
    PlanCount b;
  } cases[] = {
      {"small numbers", plan_count_of(5), plan_count_of(6), plan_count_of(7)},
      {"a factor of 0", plan_count_of(5), PlanCount{}, all_ones(2)},
      {"the other factor 0", all_ones(1), all_ones(2), PlanCount{}},
      {"full words", all_ones(1), all_ones(1), all_ones(1)},
      {"two words by three", all_ones(2), all_ones(2), all_ones(3)},
      {"odd halves", plan_count_of(1), odd, all_ones(2)},
      {"into the top word", PlanCount{}, shifted(plan_count_of(3), 60), odd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlanCount expected = c.sum;
    add_plans(&expected, product_by_halves(c.a, c.b));
    PlanCount sum = c.sum;
    add_product(&sum, c.a, c.b);
    EXPECT_EQ(plan_count_text(sum), plan_count_text(expected));
    // Swapping the factors must not change the result, even when they differ in length.
    PlanCount swapped = c.sum;
    add_product(&swapped, c.b, c.a);
    EXPECT_EQ(swapped, sum);
  }
}

TEST(PlanCount, OrdersByValue) {
  EXPECT_TRUE(plan_count_of(3) < plan_count_of(4));
  EXPECT_FALSE(plan_count_of(4) < plan_count_of(4));
  // Both low words are equal here, so only the second word decides.
  EXPECT_TRUE(plan_count_of(ALL_ONES) < all_ones(2));
  EXPECT_FALSE(all_ones(2) < plan_count_of(ALL_ONES));
  PlanCount high = plan_count_of(0);
  add_plans(&high, all_ones(2));
  EXPECT_EQ(high, all_ones(2));
}

}  // namespace
