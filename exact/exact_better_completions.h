#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/exact_problem.h"
#include "exact/exact_values.h"

// The count of better plans in the exact arithmetic met in the middle: the allowed completions of
// the last mines tabled once by their distinct exact sums, and each partial plan of the first
// mines counting the completions that make it beat a given value, exactly, in two binary searches
// and two sweeps, where the dynamic program would make a layer a mine at a time and, past its
// limit, walk every plan.
//
// With the completions in order of production, a partial plan (npv, production) and a completion
// (npv_c, production_c) total
//   npv + npv_c - s (target - production - production_c)   while production_c <= target -
//   production, npv + npv_c - e (production + production_c - target)   beyond.
// For one partial plan, each form differs from one completion to another exactly as the value of
// the completion alone under that form does (npv_c - s (target - production_c), npv_c -
// e (production_c - target)), so ordered by that value the completions that beat the given plan
// under a form are a suffix; those under the form that holds are also a prefix (the shortfall)
// or the rest (the excess) of the order of production. A Fenwick tree over the ranks of one order,
// filled along the other, counts each such quadrant. Every value is compared exactly
// (exact/exact_values.h); the distance of a sum of at most n entries from the target stays below
// 2^127.

// The most completions tabled: their sums and the counts of each are held in memory, and the
// count of a partial plan's better completions stays in one word.
inline constexpr std::uint64_t EXACT_BETTER_COMPLETIONS_LIMIT = std::uint64_t{1} << 20;

// better[i] = how many allowed completions of mines `depth` ... n - 1 (`allowed` is n x m, 1 for
// an allowed option) make the partial plan of mines 0 ... depth - 1 of sums npv[i] and
// production[i] beat `given`. The completions must number at most
// EXACT_BETTER_COMPLETIONS_LIMIT. False, with *better incomplete, when it stopped at `deadline` or
// once *interrupted was set.
bool count_better_completions_exact(const ExactProblem& problem, const ExactTables& tables,
                                    const unsigned char* allowed, int depth,
                                    const std::vector<Sum128>& npv,
                                    const std::vector<Sum128>& production, const ExactValue& given,
                                    std::chrono::steady_clock::time_point deadline,
                                    const std::atomic<bool>* interrupted,
                                    std::vector<std::uint64_t>* better);
