#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "exact/bounds/arithmetic_bound.h"
#include "exact/distinct_sums_layer.h"
#include "exact/exact_problem.h"
#include "exact/exact_values.h"

// The completions of the last r mines as their distinct exact sums, made mine by mine from the
// last, and the best completion of a partial plan of the first n - r mines by one binary search
// in place of a layer of children each.
//
// With the completions in order of production, a partial plan (npv, production) and a
// completion (npv_c, production_c) total
//   npv + npv_c - s (target - production - production_c)   while production_c <= target -
//   production, npv + npv_c - e (production + production_c - target)   beyond,
// for any weights s and e: the best of the first kind is the completion of most
// npv_c + s production_c among a prefix of that order, the best of the second that of most
// npv_c - e production_c among the rest, both tabled once. Every key is compared exactly, as the
// value of a plan of the completion alone, its penalty s (target - production_c) or
// e (production_c - target) whatever its side: two such values differ as their keys do, and the
// distance of a sum of at most n entries from the target stays below 2^127
// (exact/exact_values.h), where a distance between two sums need not.
//
// Each layer is in the lexicographic order of its completions' options (of mine n - r first), as
// each is made from the previous one option at a time, the previous layer in order within it,
// and equal sums merged into the first: so a completion's place in it, its rank, orders the
// smallest completions reaching each sum, and the least rank among tied completions is the
// smallest of them. Counts stay below `plans`, the completions in all, which is kept below 2^62.
struct CompletionSums {
  int mines = 0;                         // r: mines n - r ... n - 1
  std::vector<Sums> sums;                // the layer of r mines; one of no mines at first
  std::vector<std::vector<Step>> steps;  // steps[j]: how each of the layer of j + 1 was made
  std::uint64_t plans = 1;               // how many completions there are
  // The places of `sums` in increasing production, where the dominance test has sorted them (with
  // the bounds); else empty, and the index sorts them itself.
  std::vector<std::uint32_t> by_production;
};

inline constexpr std::uint64_t COMPLETION_PLAN_LIMIT = std::uint64_t{1} << 62;

CompletionSums no_completion();

enum class CompletionStep { made, too_large, stopped };

// Puts mine n - 1 - r in front of the completions, its allowed options only, dropping where
// bounds.bounded the sums that another strictly dominates and those of which no plan reaches a
// value of `floor_double` (as the partial plans' are dropped, exact/distinct_sums.h). too_large,
// with nothing changed, when more than `limit` sums would be made or the completions' count would
// reach COMPLETION_PLAN_LIMIT; stopped at `deadline` or once *interrupted is set, with nothing
// changed either.
CompletionStep add_completion_mine(const ExactProblem& problem, const ExactTables& tables,
                                   const ArithmeticBounds& bounds, const unsigned char* allowed,
                                   double floor_double, std::size_t limit,
                                   std::chrono::steady_clock::time_point deadline,
                                   const std::atomic<bool>* interrupted,
                                   CompletionSums* completions);

// The completions tied for the best key over a prefix or a suffix of the order of production:
// the least rank among them and how many completions they are.
struct CompletionBest {
  std::uint32_t rank;
  std::uint64_t count;
};

struct CompletionIndex {
  std::vector<Sum128> production;     // increasing
  std::vector<CompletionBest> below;  // place i: the best of npv_c + s production_c over 0 ... i
  std::vector<CompletionBest> above;  // place i: the best of npv_c - e production_c over i ...
};

CompletionIndex index_completions(const ExactTables& tables, const ArithmeticBounds& bounds,
                                  const CompletionSums& completions);

struct BestCompletion {
  bool found = false;  // false: every completion is below the floor
  ExactValue value{};  // the whole plan's
  std::uint32_t rank = 0;
  std::uint64_t count = 0;
};

// The best completions of the partial plan of mines 0 ... n - r - 1 with sums npv and
// production: their value, the smallest and how many. Where bounds.bounded, a side whose value in
// double (arithmetic_bound) falls below `floor_double`, so its exact value below a plan's of
// that double, is passed over.
BestCompletion best_completion(const ExactTables& tables, const ArithmeticBounds& bounds,
                               const CompletionSums& completions, const CompletionIndex& index,
                               Sum128 npv, Sum128 production, double floor_double);

// Writes the options of the completion of rank `rank` into plan[n - r ... n - 1].
void write_completion(const CompletionSums& completions, std::uint32_t rank, int n,
                      std::int32_t* plan);
