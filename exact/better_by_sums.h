#pragma once

#include <cstdint>

#include "exact/better_completions.h"
#include "exact/exact_problem.h"
#include "exact/exact_request.h"
#include "exact/plan_count.h"
#include "exact/prepared_tables.h"

// Counting the plans above a value mine by mine over the partial plans' distinct float sums.
// `objective` adds npv and production in float from mine 0 on, so after mines 0 ... d-1 a
// partial plan is, for every completion, nothing but its two float sums: all the partial plans of
// equal sums have completions of the same values (see equal_sums.h). Each depth keeps its
// distinct sum pairs once, with how many partial plans reach each; a pair that the tree walk's
// bounds settle (none better, every completion better, or counted through the keyed or grouped
// last mines) adds its count times its better completions, and the others go on to the next
// mine, where pairs reached by several routes merge; past a limit of pairs the tree walk takes
// the subtrees of the last depth's pairs over. Realistic tables of many mines have few
// distinct sums near the value to beat, where the plans above it are far too many to meet a group
// at a time.
//
// A fast path of count_better_plans: the same count, to the last plan, as `plain_count_above`
// (exact/plain_enumeration.h); tests/unit/better_by_sums_test.cpp holds the two equal.

enum class SumsOutcome {
  counted,  // every plan settled: *better is the count
  stopped,  // the request's Ctrl-C flag or deadline came first: *better is a lower bound
};

// How many allowed plans have an objective strictly above `threshold` (not a NaN), into *better,
// with the prepared tables and the keyed completions (nullptr: none). Where the next depth would
// hold more than sum_limit pairs, the tree walk counts the subtrees of this depth's pairs, each
// one's count times its pair's, and *walked_from says which depth that was (-1: none). threads:
// 0 for one per processor the process may use; the count does not depend on it, and a depth of
// few pairs is settled by the calling thread alone. It prints the progress line when the request
// asks.
//
// *at_most is a proven upper bound on the same count: *better where it is counted; stopped, the
// plans counted at the depths settled before the stop, and every completion of every pair of the
// depth it stopped in, each as many times as its pair's partial plans. A plan not among them left
// the count at an earlier depth, settled by a bound or counted whole.
SumsOutcome count_better_by_sums(const ExactProblem& problem, const PreparedTables& tables,
                                 BetterCompletions* completions, float threshold,
                                 const ExactRequest& request, int threads, std::int64_t sum_limit,
                                 PlanCount* better, PlanCount* at_most, int* walked_from);

// The most pairs a depth may hold for counts of `words` 64-bit words, so that the two depths in
// hand and the index of the one being made stay within a gigabyte.
std::int64_t sum_limit_for(int words);
