#pragma once

#include <cstddef>
#include <cstdint>

// How many plans there are, or tie, or beat a value: an unsigned count, to the last plan, of any
// size a table can have. M^N plans of N mines with M options outgrow every machine integer quickly
// (16^20 is a 25-digit number), and a count in double would round, so a count is a fixed array of
// 64-bit words, least significant first, with the number of words in use kept so that the small
// counts of most tables cost one word. 4096 bits hold M^N for 1000 options up to 411 mines and
// 16 options up to 1023 mines; a larger table is refused before anything is read.
inline constexpr int PLAN_COUNT_WORDS = 64;
inline constexpr int PLAN_COUNT_BITS = 64 * PLAN_COUNT_WORDS;

struct PlanCount {
  int used = 0;  // words from word[used] on are 0
  std::uint64_t word[PLAN_COUNT_WORDS] = {};
};

PlanCount plan_count_of(std::uint64_t value);

// count + 1, count + value, count + other. The sum must stay below 2^PLAN_COUNT_BITS, as it does
// for counts of plans of a table that was accepted.
inline void add_one_plan(PlanCount* count) {
  if (count->used == 0) {
    count->word[0] = 1;
    count->used = 1;
    return;
  }
  for (int i = 0; i < PLAN_COUNT_WORDS; ++i) {
    if (++count->word[i] != 0) {
      if (i >= count->used) {
        count->used = i + 1;
      }
      return;
    }
  }
}
void add_plans(PlanCount* count, std::uint64_t value);
void add_plans(PlanCount* count, const PlanCount& other);

// sum + a * b, under the same bound on the sum.
void add_product(PlanCount* sum, const PlanCount& a, const PlanCount& b);

// count * factor; false, with count unchanged, when the product reaches 2^PLAN_COUNT_BITS.
bool multiply_plans(PlanCount* count, std::uint32_t factor);

bool operator==(const PlanCount& a, const PlanCount& b);
bool operator<(const PlanCount& a, const PlanCount& b);

// The count in decimal digits; text needs PLAN_COUNT_DIGITS bytes.
inline constexpr std::size_t PLAN_COUNT_DIGITS = PLAN_COUNT_BITS * 30103 / 100000 + 2;
void format_plan_count(const PlanCount& count, char* text);
