/*
 * Arithmetic on plan counts kept as 64-bit words, least significant first: sums, products,
 * comparison and decimal text. Carries pass from word to word by hand. Each operation leaves used
 * just past the highest nonzero word, with zeros beyond it; the comparisons and the next operation
 * rely on that.
 */
#include "exact/plan_count.h"

#include <algorithm>

namespace {

// Only lowers used, so a caller must first raise it over every word it may have written.
void trim(PlanCount* count) {
  while (count->used > 0 && count->word[count->used - 1] == 0) {
    --count->used;
  }
}

}  // namespace

PlanCount plan_count_of(std::uint64_t value) {
  PlanCount count;
  count.word[0] = value;
  count.used = value != 0 ? 1 : 0;
  return count;
}

// After the first word, value serves as the carry. An unsigned sum smaller than its addend has
// wrapped: 2^64 - 1 plus 1 leaves 0 in word 0 and carries 1 into word 1.
void add_plans(PlanCount* count, std::uint64_t value) {
  for (int i = 0; value != 0 && i < PLAN_COUNT_WORDS; ++i) {
    const std::uint64_t sum = count->word[i] + value;
    value = sum < value ? 1 : 0;
    count->word[i] = sum;
    if (i >= count->used && sum != 0) {
      count->used = i + 1;
    }
  }
}

// count and other may be the same object: each word is read before it is written, and used changes
// only after the loop.
void add_plans(PlanCount* count, const PlanCount& other) {
  std::uint64_t carry = 0;
  int i = 0;
  for (; i < other.used || (carry != 0 && i < PLAN_COUNT_WORDS); ++i) {
    const std::uint64_t addend = i < other.used ? other.word[i] : 0;
    const std::uint64_t partial = count->word[i] + addend;
    const std::uint64_t sum = partial + carry;
    // At most one of the two additions wraps: a wrapped partial is at most 2^64 - 2, so adding a
    // carry of 1 cannot wrap it again.
    carry = (partial < addend || sum < partial) ? 1 : 0;
    count->word[i] = sum;
  }
  if (i > count->used) {
    count->used = i;
  }
  trim(count);
}

// Long multiplication into a local product, then one addition into sum. As a and b are copied into
// halves before sum is written, sum may be either of them.
void add_product(PlanCount* sum, const PlanCount& a, const PlanCount& b) {
  if (a.used == 0 || b.used == 0) {
    return;
  }
  // In 32-bit halves: a product of two halves plus a half and a carry stays below 2^64.
  constexpr int HALVES = 2 * PLAN_COUNT_WORDS;
  // Fills only the halves in use and returns how many; the rest stay uninitialised, so the loops
  // must stop at that number.
  auto halves_of = [](const PlanCount& count, std::uint32_t* half) {
    for (int i = 0; i < count.used; ++i) {
      half[2 * i] = static_cast<std::uint32_t>(count.word[i]);
      half[2 * i + 1] = static_cast<std::uint32_t>(count.word[i] >> 32);
    }
    return 2 * count.used;
  };
  std::uint32_t a_half[HALVES];
  std::uint32_t b_half[HALVES];
  const int a_halves = halves_of(a, a_half);
  const int b_halves = halves_of(b, b_half);
  // The product is below 2^PLAN_COUNT_BITS, so its halves from HALVES on are 0 and are not formed.
  const int product_halves = std::min(a_halves + b_halves, HALVES);
  std::uint32_t product[HALVES];
  std::fill(product, product + product_halves, 0u);
  for (int i = 0; i < a_halves; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < b_halves && i + j < product_halves; ++j) {
      const std::uint64_t t =
          static_cast<std::uint64_t>(a_half[i]) * b_half[j] + product[i + j] + carry;
      product[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (i + b_halves < product_halves) {
      // Assigned, not added: earlier rows reached at most half i + b_halves - 1, so this one still
      // holds 0.
      product[i + b_halves] = static_cast<std::uint32_t>(carry);
    }
  }
  std::uint64_t carry = 0;
  int i = 0;
  // Goes on past the product's halves while a carry remains, since sum may have more words than
  // the product.
  for (; i < PLAN_COUNT_WORDS && (2 * i < product_halves || carry != 0); ++i) {
    const std::uint64_t low = 2 * i < product_halves ? product[2 * i] : 0;
    const std::uint64_t high = 2 * i + 1 < product_halves ? product[2 * i + 1] : 0;
    const std::uint64_t addend = low | (high << 32);
    const std::uint64_t partial = sum->word[i] + addend;
    const std::uint64_t total = partial + carry;
    carry = (partial < addend || total < partial) ? 1 : 0;
    sum->word[i] = total;
  }
  if (i > sum->used) {
    sum->used = i;
  }
  trim(sum);
}

// Works in a local product so that count is untouched when the result does not fit.
bool multiply_plans(PlanCount* count, std::uint32_t factor) {
  PlanCount product;
  std::uint64_t carry = 0;
  for (int i = 0; i < count->used; ++i) {
    const std::uint64_t low = count->word[i] & 0xffffffffu;
    const std::uint64_t high = count->word[i] >> 32;
    // (high 2^32 + low) factor + carry, in two halves that cannot overflow.
    const std::uint64_t low_product = low * factor + (carry & 0xffffffffu);
    const std::uint64_t high_product = high * factor + (carry >> 32) + (low_product >> 32);
    // The shift drops the upper half of high_product, which carry takes to the next word: 2^63
    // times 4 makes high_product 2^33, so this word is 0 and the carry 2, which is 2^65.
    product.word[i] = (low_product & 0xffffffffu) | (high_product << 32);
    carry = high_product >> 32;
  }
  product.used = count->used;
  if (carry != 0) {
    if (count->used == PLAN_COUNT_WORDS) {
      return false;
    }
    product.word[product.used++] = carry;
  }
  // A factor of 0 leaves only zero words, and this brings used down to 0.
  trim(&product);
  *count = product;
  return true;
}

bool operator==(const PlanCount& a, const PlanCount& b) {
  if (a.used != b.used) {
    return false;
  }
  for (int i = 0; i < a.used; ++i) {
    if (a.word[i] != b.word[i]) {
      return false;
    }
  }
  return true;
}

bool operator<(const PlanCount& a, const PlanCount& b) {
  if (a.used != b.used) {
    // The top word in use is not 0, so the count with more words is the larger.
    return a.used < b.used;
  }
  for (int i = a.used - 1; i >= 0; --i) {
    if (a.word[i] != b.word[i]) {
      return a.word[i] < b.word[i];
    }
  }
  return false;
}

void format_plan_count(const PlanCount& count, char* text) {
  // Divides by 10^9 repeatedly, 32 bits at a time (a remainder below 10^9 times 2^32 plus 32
  // bits fits 64); each remainder gives nine digits, the last the leading ones.
  constexpr std::uint64_t CHUNK = 1000000000u;
  PlanCount rest = count;
  std::uint32_t chunks[PLAN_COUNT_DIGITS / 9 + 2];
  int chunk_count = 0;
  // Runs once even for a count of 0, so that there is a chunk to print as "0".
  do {
    std::uint64_t remainder = 0;
    // From the top word down, as in long division, each remainder carried into the word below.
    for (int i = rest.used - 1; i >= 0; --i) {
      const std::uint64_t high = (remainder << 32) | (rest.word[i] >> 32);
      const std::uint64_t high_quotient = high / CHUNK;
      const std::uint64_t low = ((high % CHUNK) << 32) | (rest.word[i] & 0xffffffffu);
      rest.word[i] = (high_quotient << 32) | (low / CHUNK);
      remainder = low % CHUNK;
    }
    trim(&rest);
    chunks[chunk_count++] = static_cast<std::uint32_t>(remainder);
  } while (rest.used > 0);
  char* out = text;
  for (int c = chunk_count - 1; c >= 0; --c) {
    char digits[9];
    std::uint32_t value = chunks[c];
    for (int d = 8; d >= 0; --d) {
      digits[d] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    int first = 0;
    if (c == chunk_count - 1) {
      // Only the leading chunk loses its zeros, and it keeps at least one digit. Lower chunks keep
      // all nine: 1000000005 is held as chunks 5 and 1 and printed as 1 then 000000005.
      while (first < 8 && digits[first] == '0') {
        ++first;
      }
    }
    for (int d = first; d < 9; ++d) {
      *out++ = digits[d];
    }
  }
  *out = '\0';
}
