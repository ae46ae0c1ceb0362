#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "exact/bounds/arithmetic_bound.h"
#include "exact/exact_problem.h"
#include "exact/exact_values.h"
#include "exact/held_plans.h"

// The k best plans in the exact arithmetic by a dynamic program over the partial plans, a mine
// at a time: each layer holds the partial plans of mines 0 ... d-1 that may still begin one of
// the k best, in lexicographic order (each made from the previous layer in order, option by
// option), as their exact sums. A partial plan p is dropped when k others each come before it
// whatever the completion, so that every plan it begins has k plans before it:
// - a bound (exact/bounds/arithmetic_bound.h) below `floor_double`, the value of the k-th of k
//   real plans;
// - k partial plans before it of equal sums: equal completions tie, the smaller plan first;
// - k partial plans that strictly dominate it: with the penalty's slopes between -s and e, q
//   leads p by more than any completion can take back when npv_q - npv_p > e (production_q -
//   production_p) and > s (production_p - production_q), that is when both npv - e production
//   and npv + s production are larger for q, each by more than the rounding of the doubles that
//   test it, so that a tie is never taken for a lead.
// A plan of the k best is never dropped (k plans before it would put it out of them), so the k
// best of the last layer are the k best of all.
enum class BestBySumsOutcome {
  solved,
  too_large,  // the partial plans outgrew the memory allowed: another search must take over
  stopped,
};

// At most this many partial plans are kept over all mines (8 bytes each), and made for one mine
// (56 bytes each, with their sort): some 300 megabytes at most.
inline constexpr std::size_t BEST_BY_SUMS_KEPT_LIMIT = std::size_t{1} << 25;
inline constexpr std::size_t BEST_BY_SUMS_LAYER_LIMIT = std::size_t{1} << 21;

// Needs bounds.bounded (weights of 0 or more, on which the dominance rests). `allowed` is n x m;
// `held` holds what is met, its k-th plan the floor the bounds prune against: solved, it holds
// the k best plans (all where the problem has fewer). As a layer is made, each of its partial
// plans completed by the options of `completion` (n) for the mines still to come is a real
// plan, held if good enough, so that the floor rises to the best plans' values long before the
// last layer: plans that differ from a good one in a few mines come early. Ends at `deadline` or
// once *interrupted is set, with the plans met held.
BestBySumsOutcome best_by_sums(const ExactProblem& problem, const ExactTables& tables,
                               const ArithmeticBounds& bounds, const unsigned char* allowed,
                               const std::int32_t* completion,
                               std::chrono::steady_clock::time_point deadline,
                               const std::atomic<bool>* interrupted, HeldPlans* held);
