#pragma once

#include <cstddef>
#include <cstdint>

#include "exact/exact_better_completions.h"
#include "exact/exact_problem.h"
#include "exact/exact_request.h"
#include "exact/exact_values.h"
#include "exact/plan_count.h"

// How many plans beat a given one in the exact arithmetic of the problem's floats
// (exact/exact_values.h): the same count as exact_count_better of the exact enumeration
// (exact/exact_enumeration.h), its oracle in tests/unit/exact_arithmetic_modes_test.cpp.
//
// A dynamic program over the distinct exact partial sums, a mine at a time: partial plans of
// equal sums have completions of equal values, so each depth keeps its distinct (npv,
// production) pairs once, with how many partial plans reach each, and drops a pair whose bound
// (exact/bounds/arithmetic_bound.h) is below the given plan's value; the last depth's pairs are
// whole plans, compared exactly. No pair is dropped for being dominated, as the optimum's program
// does: a dominated plan may still beat the given one. At the first depth whose mines left have
// at most `join_limit` completions, and no more than the next depth would have children, the
// completions are tabled and met by every pair at once (exact/exact_better_completions.h). Where
// a depth would hold more than `layer_limit` pairs, a tree walk counts the subtrees of the
// previous depth's pairs, each plan it meets counted as many times as its pair's partial plans.
struct ExactBetterSummary {
  bool proven = false;   // the count is exact; else a lower bound: real plans that beat it
  int walked_from = -1;  // the depth whose pairs the walk took over (-1: none)
  int joined_at = -1;    // the depth whose pairs met the tabled completions (-1: none)
};

inline constexpr std::size_t EXACT_BETTER_LAYER_LIMIT = std::size_t{1} << 22;

// `plan` has n entries; `tables` comes from build_exact_tables of the problem. Ends early on
// request->interrupted or request->deadline, or request->tie_count_limit after it began, the
// limit of the counts that may run far past a proof. layer_limit 0 walks from the root;
// join_limit 0 tables no completions.
PlanCount exact_arithmetic_count_better(const ExactProblem& problem, const ExactTables& tables,
                                        const std::int32_t* plan,
                                        const ExactRequest* request = nullptr,
                                        ExactBetterSummary* summary = nullptr,
                                        std::size_t layer_limit = EXACT_BETTER_LAYER_LIMIT,
                                        std::uint64_t join_limit = EXACT_BETTER_COMPLETIONS_LIMIT);
