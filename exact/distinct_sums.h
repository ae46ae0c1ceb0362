#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "exact/bounds/arithmetic_bound.h"
#include "exact/exact_problem.h"
#include "exact/exact_values.h"
#include "exact/plan_count.h"

// The exact arithmetic's optimum by a dynamic program over the distinct partial sums, a mine at a
// time: the partial plans of mines 0 ... d-1 are kept as their exact sums (npv, production),
// each with how many partial plans reach it and the smallest of them. Plans whose sums are
// equal have the same completions, so a table whose mines share their options, or whose entries
// are whole or proportional numbers, keeps few sums where it has very many plans. Three rules
// drop sums that no optimal plan completes:
// - a bound (exact/bounds/arithmetic_bound.h) below a plan already known;
// - equal sums merged into the first, the smallest plan, their counts added;
// - a sum dominated by another: when the penalty's slopes lie between -s and e, the other has
//   completions at least as good as every one of its own when it has more NPV than e times its
//   excess of production, or s times its shortfall (npv_a - npv_b >= e (production_a -
//   production_b), or >= s (production_b - production_a)). Only a sum strictly dominated,
//   by more than the rounding of the doubles that test it, is dropped, so ties are never lost.
// The last rule is what the tables typed in tenths need: their partial plans tie in the decimals
// by the million and differ only by the floats' own rounding of the decimals, and among them
// only those on the edge of that cloud can still lead.
//
// Every layer kept is in the lexicographic order of its partial plans (each made from the
// previous layer in order, option by option, and merged into the first), so the first optimal
// plan of the last layer is the smallest.
//
// The last mines need no layers: their completions are tabled by their own distinct sums
// (exact/completion_sums.h), made from the last mine back, and each partial plan of the first
// mines finds its best completions in one binary search. Each side grows by the mine whose layer
// costs less, so that on tables whose partial plans neither merge nor dominate (NPV a multiple
// of production, where every sum is a new one) the two meet near the middle, each of some 10^4
// sums, where the layers alone would make 10^6 children a mine. Both ways give the same optimum,
// count and smallest plan; the layers alone stay as the reference the tests hold the rest to.
enum class DistinctSumsOutcome {
  solved,
  too_large,  // the sums outgrew the memory allowed: another search must take over
  stopped,
};

struct DistinctSumsResult {
  DistinctSumsOutcome outcome = DistinctSumsOutcome::too_large;
  ExactValue value{};  // solved: the optimum, count its plans, the smallest written to plan
  PlanCount count;
  double upper_bound = 0.0;  // stopped: a proven bound on the optimum
};

// At most this many partial plans are kept over all mines (8 bytes each), and made for one mine
// (48 bytes each): under a gigabyte in all.
inline constexpr std::size_t DISTINCT_SUMS_KEPT_LIMIT = std::size_t{1} << 26;
inline constexpr std::size_t DISTINCT_SUMS_LAYER_LIMIT = std::size_t{1} << 22;

// How many of the last mines are completions: as their costs choose, none (every mine a layer),
// or a given number (at most n; for the tests, which hold every split to the reference).
inline constexpr int COMPLETIONS_AS_COSTS_CHOOSE = -1;
inline constexpr int NO_COMPLETIONS = 0;

// `floor` is the value of an allowed plan (floor_double it to the nearest double), which the
// bounds prune against; `allowed` is n x m. Ends at `deadline` or once *interrupted is set.
DistinctSumsResult distinct_sums_optimum(const ExactProblem& problem, const ExactTables& tables,
                                         const ArithmeticBounds& bounds,
                                         const unsigned char* allowed, double floor_double,
                                         std::chrono::steady_clock::time_point deadline,
                                         const std::atomic<bool>* interrupted, std::int32_t* plan,
                                         int completion_mines = COMPLETIONS_AS_COSTS_CHOOSE);
