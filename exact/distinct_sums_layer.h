#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/bounds/arithmetic_bound.h"
#include "exact/exact_problem.h"
#include "exact/plan_count.h"
#include "exact/sum128.h"

// A layer of the dynamic programs over distinct exact sums (exact/distinct_sums.h, and the
// completions of the last mines, exact/completion_sums.h): each partial plan kept as its sums,
// how many partial plans reach them, and how it was made, and the two rules that keep a layer
// small, equal sums merged and strictly dominated sums dropped.

// A partial plan's sums and how many partial plans reach them: a count below 2^64 in `count`,
// or a larger one as `count` words of the run's pool of count words from `large` on (-1: none),
// never changed once there, as the sums made from it share them. Only the words in use are
// kept: a table of many ties merges sums with large counts by the hundred thousand.
struct Sums {
  Sum128 npv;
  Sum128 production;
  std::uint64_t count;
  std::int32_t large;
  std::int32_t lambda;  // the Lagrangian table's lambda of its bound, where its children's start
};

// How a kept partial plan was made: from which of the previous layer's, with which option.
struct Step {
  std::int32_t parent;
  std::int32_t option;
};

PlanCount count_of(const Sums& sums, const std::vector<std::uint64_t>& large);

// into's count + from's where either is large or their sum passes 2^64, into the pool `large`.
void add_large_count(Sums* into, const Sums& from, std::vector<std::uint64_t>* large);

// into's count + from's, into a word of its own or the pool `large`: inline, as most counts of a
// layer's merges are one word each.
inline void add_count(Sums* into, const Sums& from, std::vector<std::uint64_t>* large) {
  if (into->large < 0 && from.large < 0 && into->count + from.count >= into->count) {
    into->count += from.count;
    return;
  }
  add_large_count(into, from, large);
}

// A hash of a sum that adds, for the hash tables of a layer, which probe it for every child: the
// low words of a sum of sums are the sums of their low words (modulo 2^64), so that a child's
// hash can be its parent's plus its option's, one addition. Sums that differ in their high words
// alone share it, which only lengthens a probe.
inline std::uint64_t additive_hash(Sum128 npv, Sum128 production) {
  return production.low * 0x9E3779B97F4A7C15u + npv.low * 0xC2B2AE3D27D4EB4Fu;
}

// The slot of a hash in a table of 2^(64 - shift) slots: the top bits of a product, which depend
// on every bit of the hash, where sums of tenths share their low bits (and on the proportional
// tables the hash is the production times one odd number).
inline std::size_t slot_of(std::uint64_t hash, int shift) {
  return static_cast<std::size_t>(((hash ^ (hash >> 29)) * 0xBF58476D1CE4E5B9u) >> shift);
}

// A layer's hash table of sums holds the places of its distinct sums, this where it holds none.
inline constexpr std::uint32_t EMPTY_SLOT = 0xFFFFFFFFu;

// The slots a layer's hash table starts with, for the children of `parents` sums: four a parent,
// a power of 2 from 16 on, so that the table seldom grows as they are entered.
inline std::size_t sums_table_slots(std::size_t parents) {
  std::size_t slots = 16;
  while (slots < 4 * parents) {
    slots *= 2;
  }
  return slots;
}

// Doubles the `*slots` slots of a layer's hash table (`*shift` its shift) and enters the places of
// the distinct sums `held` into it again: a table kept at most half full, so that a probe ends
// soon.
void grow_sums_table(const std::vector<Sums>& held, std::vector<std::uint32_t>* table,
                     std::size_t* slots, int* shift);

// The shift of a table of `slots` slots, a power of 2 from 2 on.
inline int shift_for(std::size_t slots) {
  int shift = 64;
  for (std::size_t left = slots; left > 1; left >>= 1) {
    --shift;
  }
  return shift;
}

// Clears (*kept)[i] of each of the sums of a layer, all distinct, that another of them strictly
// dominates (exact/distinct_sums.h says when), by more than the rounding of the doubles that
// test it, and writes to `order`, where given, the places of those kept in increasing production
// (and NPV where the productions are equal). Needs bounds.bounded: the rule rests on weights of 0
// or more.
void drop_dominated(const ExactProblem& problem, const ArithmeticBounds& bounds,
                    const std::vector<Sums>& sums, std::vector<unsigned char>* kept,
                    std::vector<std::uint32_t>* order = nullptr);
