#pragma once

#include <cstdint>
#include <vector>

#include "exact/exact_problem.h"

// When no sum `objective` forms in a subtree is rounded in float, a completion's value depends
// on nothing but its total NPV and production, and completions with equal totals tie. Such a
// subtree is valued a group of equal totals at a time, which counts a million ties of a table of
// small integers in a few thousand steps.
//
// A float is a whole multiple of 2^g for its grain g (the weight of its lowest set bit). Let g be
// the least grain of the target and of all table entries that are not 0. Every float sum of
// entries is then a multiple of 2^g (a rounding lands on a multiple of the result's ulp, and
// where that ulp is below 2^g the unrounded sum is representable and nothing is rounded), and a
// multiple of 2^g below 2^(g + 24) in magnitude is a float: normal or, as g >= -149, subnormal.
// The penalty multiplies a difference of such sums by a weight, a multiple of 2^w for the
// weight's own grain w: the product is a multiple of 2^(g + w), and a float when below
// 2^(g + w + 24) in magnitude. With e = g + min(0, w of each weight that is not 0), every sum,
// difference, product and value is a multiple of 2^e, so never rounded below 2^(e + 24) as long
// as e >= -149 (below that a multiple of 2^e need not be a float at all).
// A subtree whose sums, penalty and value all stay below that size (unrounded_limit) therefore
// forms every value without rounding, in float as in double.
struct CompletionGroup {
  double production;        // total of the completion's chosen productions
  double npv;               // total of its chosen NPVs
  std::int64_t count;       // how many completions have these totals
  std::int64_t first_rank;  // the lexicographically first of them, as a number in base m
};

// 2^(e + 24) for the least grain e above over the problem's tables, target and weights; 0 when
// one of them is not finite or e falls below -149, so that no subtree counts as unrounded.
double unrounded_limit(const ExactProblem& problem);

// The completions of the problem's mines n - r ... n - 1 that take allowed options only
// (`allowed`: n x m, 1 where allowed), grouped by equal totals.
std::vector<CompletionGroup> group_completions(const ExactProblem& problem,
                                               const unsigned char* allowed, int r);
