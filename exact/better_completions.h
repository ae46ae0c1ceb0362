#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "exact/dominance_count.h"
#include "exact/equal_sums.h"
#include "exact/exact_problem.h"
#include "exact/prepared_tables.h"

// Counting the plans above a value a partial plan at a time: the completions of its last r mines
// are tabled once, when the search first needs them, and each partial plan asks how many of them
// take it above the value, in a few binary searches and one quadrant count instead of one
// valuation each (see count_better_completions for why the count is exact).
//
// A fast path of count_better_plans: the same count, to the last plan, as `plain_count_above`
// (exact/plain_enumeration.h), which values every plan with `objective`;
// tests/unit/better_completions_test.cpp holds the two equal on tables whose sums round and on
// tables whose sums never do, with and without excluded options, at the optimum, at values
// beside it and at the infinities, on one thread and several.
//
// With weights s, e >= 0 the penalty is max(s (target - x), e (x - target)), so in exact
// arithmetic a completion with sums (npv_c, production_c) of a partial plan with sums
// (npv, production) is worth the smaller of
//   npv + s (production - target) + shortfall_key,   shortfall_key = npv_c + s production_c
//   npv - e (production - target) + excess_key,      excess_key = npv_c - e production_c,
// and it is above a value exactly when both are: a quadrant of the plane of the two keys.
struct CompletionKeys {
  int mines = 0;  // r: the completions of mines n - r ... n - 1 that take allowed options only
  // Both orders hold every completion once; ties of a key are broken by the completion's rank.
  std::vector<double> shortfall_key;  // increasing
  std::vector<double> excess_key;     // increasing
  // At each place of one order, the completion's place in the other.
  std::vector<std::uint32_t> excess_place;     // by shortfall order
  std::vector<std::uint32_t> shortfall_place;  // by excess order
  // At each place of one order, r entries from place * r on: the completion's options, of mine
  // n - r first; stored in each order so that a band of neighbours is read in one sweep.
  std::vector<std::uint16_t> options_by_shortfall;
  std::vector<std::uint16_t> options_by_excess;
  DominanceCount quadrants;  // the points (shortfall place, excess place)
};

// The keyed completions of the last r mines, built by the first partial plan at depth n - r
// that needs them, once that depth has been met often enough for the table to pay.
struct KeyedSlot {
  std::atomic<std::int64_t> met{0};  // partial plans that asked
  std::atomic<bool> ready{false};    // keys built, read-only from then on
  CompletionKeys keys;
};

struct BetterCompletions {
  int mines = 0;  // 0: not tabled; else completions of the last 1 ... mines mines may be
  // No sum of the plans is rounded (the search tables' groups say so): a completion's float
  // value is its exact one, and none needs a valuation of its own.
  bool unrounded = false;
  std::unique_ptr<KeyedSlot[]> by_mines;  // index r: the last r mines
  std::unique_ptr<std::mutex> building;
};

// The tables for the problem, none built yet, or none at all (mines 0) where the count's
// argument does not hold: a weight below 0 or not finite, or values so large that a float sum
// could overflow.
BetterCompletions better_completions_for(const ExactProblem& problem, const PreparedTables& tables);

// Whether the count was made, in *count: how many allowed completions of the partial plan of
// mines 0 ... depth-1, with float sums npv and production formed as `objective` forms them,
// have an objective strictly above `threshold` (not a NaN). False, with nothing counted, while
// the table of the last n - depth mines is not worth building yet: the caller values those
// completions itself. Needs n - depth <= completions->mines; safe from several threads, each
// with its own memo of the counts of equal sums (with no entries: none kept), all of them for
// this threshold only.
bool count_better_completions(const ExactProblem& problem, const PreparedTables& tables,
                              BetterCompletions* completions, SubtreeMemo* memo, int depth,
                              float npv, float production, float threshold, std::uint64_t* count);
