#pragma once

#include <cstdint>
#include <vector>

#include "exact/bounds/arithmetic_bound.h"
#include "exact/exact_problem.h"
#include "exact/mixed_bits.h"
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

// into's count + from's, into a word of its own or the pool `large`.
void add_count(Sums* into, const Sums& from, std::vector<std::uint64_t>* large);

// One mixing of the four words, each first spread by a multiplier of its own, so that sums that
// differ in any word land apart: the hash tables of a layer probe it for every child.
inline std::uint64_t hash_of(const Sums& sums) {
  return mixed_bits((sums.production.low * 0x9E3779B97F4A7C15u) ^
                    (sums.production.high * 0xC2B2AE3D27D4EB4Fu) ^
                    (sums.npv.low * 0x165667B19E3779F9u) ^ sums.npv.high);
}

// Merges equal sums of `layer` into the first and drops the strictly dominated, keeping the
// order of the rest: writes whether each is kept.
void mark_kept(const ExactProblem& problem, const ArithmeticBounds& bounds,
               std::vector<Sums>* layer, std::vector<std::uint64_t>* large,
               std::vector<unsigned char>* kept);

// Clears (*kept)[i] of each of the sums sums[distinct[...]], all distinct, that another of them
// strictly dominates (exact/distinct_sums.h says when), by more than the rounding of the doubles
// that test it. Needs bounds.bounded: the rule rests on weights of 0 or more.
void drop_dominated(const ExactProblem& problem, const ArithmeticBounds& bounds,
                    const std::vector<Sums>& sums, std::vector<std::uint32_t> distinct,
                    std::vector<unsigned char>* kept);
