/*
 * Exact signed arithmetic on 256-bit integers, and a comparison of two of them scaled by powers of
 * two. Subtraction is addition of the two's complement, while the product and the comparison work
 * on magnitudes and put the sign back at the end. Carries out of the top word are dropped, so
 * results are exact only within the ranges the header states.
 */
#include "exact/wide_integer.h"

#include <bit>
#include <cmath>

namespace {

constexpr int WORDS = 4;

bool is_negative(const Wide256& a) {
  return (a.word[WORDS - 1] >> 63) != 0;
}

// The negation of -2^255 wraps to itself, so that one value has no magnitude here.
Wide256 magnitude(const Wide256& a) {
  return is_negative(a) ? wide_negate(a) : a;
}

// The number of binary digits of a non-negative value (0 for 0).
int bit_length(const Wide256& a) {
  for (int i = WORDS - 1; i >= 0; --i) {
    if (a.word[i] != 0) {
      // For 2^64, word[1] is 1 with 63 leading zeros: 64 + 64 - 63 = 65 digits.
      return 64 * i + 64 - std::countl_zero(a.word[i]);
    }
  }
  return 0;
}

// a * 2^shift of a non-negative value that stays below 2^256.
Wide256 shifted_left(const Wide256& a, int shift) {
  Wide256 result{};
  const int words = shift / 64;
  const int bits = shift % 64;
  for (int i = WORDS - 1; i >= words; --i) {
    std::uint64_t word = a.word[i - words] << bits;
    // A shift by 70 moves one word and 6 bits, so each word also takes the top 58 bits of the one
    // below. With bits 0 that second shift would be by 64, which C++ leaves undefined.
    if (bits != 0 && i - words - 1 >= 0) {
      word |= a.word[i - words - 1] >> (64 - bits);
    }
    result.word[i] = word;
  }
  return result;
}

// Unsigned order of two non-negative values: -1, 0 or 1.
int compare_magnitudes(const Wide256& a, const Wide256& b) {
  for (int i = WORDS - 1; i >= 0; --i) {
    if (a.word[i] != b.word[i]) {
      return a.word[i] < b.word[i] ? -1 : 1;
    }
  }
  return 0;
}

}  // namespace

// Each value has a single two's complement form, so comparing the words as unsigned serves
// negative values too.
bool operator==(const Wide256& a, const Wide256& b) {
  return compare_magnitudes(a, b) == 0;
}

Wide256 wide_of(Sum128 value) {
  // Sign extension: -1 becomes four words of all ones.
  const std::uint64_t extension = sum128_is_negative(value) ? ~std::uint64_t{0} : 0;
  return {{value.low, value.high, extension, extension}};
}

Wide256 wide_add(const Wide256& a, const Wide256& b) {
  Wide256 sum{};
  std::uint64_t carry = 0;
  for (int i = 0; i < WORDS; ++i) {
    const std::uint64_t partial = a.word[i] + carry;
    // A sum that wrapped is smaller than what was added. If this first addition wraps, partial is
    // 0 and the second cannot wrap, so the carry stays 0 or 1.
    const std::uint64_t carried = partial < carry ? 1u : 0u;
    sum.word[i] = partial + b.word[i];
    carry = carried + (sum.word[i] < partial ? 1u : 0u);
  }
  return sum;
}

Wide256 wide_negate(const Wide256& a) {
  Wide256 complement{};
  for (int i = 0; i < WORDS; ++i) {
    complement.word[i] = ~a.word[i];
  }
  return wide_add(complement, {{1, 0, 0, 0}});
}

Wide256 wide_subtract(const Wide256& a, const Wide256& b) {
  return wide_add(a, wide_negate(b));
}

int wide_sign(const Wide256& a) {
  if (is_negative(a)) {
    return -1;
  }
  return bit_length(a) == 0 ? 0 : 1;
}

Wide256 wide_product(Sum128 deviation, std::int64_t weight) {
  const Wide256 deviation_size = magnitude(wide_of(deviation));
  // The magnitude of INT64_MIN is 2^63, which the unsigned negation gives.
  const std::uint64_t weight_size =
      weight < 0 ? 0 - static_cast<std::uint64_t>(weight) : static_cast<std::uint64_t>(weight);
  // 32-bit digits, so that each digit product and the carry added to it stay below 2^64:
  // (2^32 - 1)^2 + 2 (2^32 - 1) < 2^64.
  std::uint32_t a[4];
  for (int i = 0; i < 4; ++i) {
    // Digits 0 and 1 come from word 0, digits 2 and 3 from word 1; the magnitude of a 128-bit
    // value needs no more.
    a[i] = static_cast<std::uint32_t>(deviation_size.word[i / 2] >> (32 * (i % 2)));
  }
  const std::uint32_t b[2] = {static_cast<std::uint32_t>(weight_size),
                              static_cast<std::uint32_t>(weight_size >> 32)};
  std::uint32_t digits[8] = {};
  for (int j = 0; j < 2; ++j) {
    std::uint64_t carry = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint64_t digit = static_cast<std::uint64_t>(a[i]) * b[j] + digits[i + j] + carry;
      digits[i + j] = static_cast<std::uint32_t>(digit);
      carry = digit >> 32;
    }
    // Assigned, not added: no earlier row has reached this digit, as row 0 ends at digit 4 and row
    // 1 at digit 5.
    digits[4 + j] = static_cast<std::uint32_t>(carry);
  }
  Wide256 product{};
  for (int i = 0; i < WORDS; ++i) {
    product.word[i] = static_cast<std::uint64_t>(digits[2 * i]) |
                      (static_cast<std::uint64_t>(digits[2 * i + 1]) << 32);
  }
  // A zero product may be marked negative, which is harmless: zero negated is zero.
  const bool negative = sum128_is_negative(deviation) != (weight < 0);
  return negative ? wide_negate(product) : product;
}

int scaled_difference_sign(const Wide256& a, int a_exponent, const Wide256& b, int b_exponent) {
  const int a_sign = wide_sign(a);
  const int b_sign = wide_sign(b);
  if (a_sign == 0 || b_sign == 0 || a_sign != b_sign) {
    // With a zero, the sign of a decides, or the opposite of b's: a = 0 and b = -5 give 1.
    return a_sign != 0 ? a_sign : -b_sign;
  }
  // Both of one sign: the larger magnitude decides, and a magnitude of length L at exponent x
  // lies in [2^(L-1+x), 2^(L+x)), so unequal tops decide at once.
  const Wide256 a_size = magnitude(a);
  const Wide256 b_size = magnitude(b);
  // 3 * 2^4 and 13 * 2^2 both have top 6, so 3 is shifted by 2 and 12 < 13 gives -1.
  const int a_top = bit_length(a_size) + a_exponent;
  const int b_top = bit_length(b_size) + b_exponent;
  int order = 0;
  if (a_top != b_top) {
    order = a_top > b_top ? 1 : -1;
  } else if (a_exponent >= b_exponent) {
    // Equal tops: the shifted one reaches the other's length, below 2^254.
    order = compare_magnitudes(shifted_left(a_size, a_exponent - b_exponent), b_size);
  } else {
    order = compare_magnitudes(a_size, shifted_left(b_size, b_exponent - a_exponent));
  }
  // Between two negative values the larger magnitude is the smaller value, so the sign turns the
  // order round.
  return a_sign * order;
}

long double wide_approximation(const Wide256& a, int exponent) {
  const Wide256 size = magnitude(a);
  long double value = 0.0L;
  for (int i = WORDS - 1; i >= 0; --i) {
    value += std::ldexp(static_cast<long double>(size.word[i]), 64 * i + exponent);
  }
  return is_negative(a) ? -value : value;
}
