#pragma once

#include <cstdint>

#include "exact/exact_problem.h"
#include "exact/exact_request.h"
#include "exact/exact_values.h"

// The k best plans in the exact arithmetic of the problem's floats (exact/exact_values.h): the
// same list as exact_k_best of the exact enumeration (exact/exact_enumeration.h), its oracle in
// tests/unit/exact_arithmetic_modes_test.cpp, better first and among exact ties the
// lexicographically smaller first, as the float --melhores orders its own ties.
//
// The k first plans held (exact/held_plans.h) are the first plan's dive, the exact optimum and
// their neighbours one mine away, and the sets of two-mine moves from the optimum
// (exact/move_floor.h), so that the floor is high from the start and the options that no plan of
// that value takes are taken out. Then the dynamic program over the partial plans
// (exact/best_by_sums.h), a list of k/8 first for a long list, whose plans two at a time raise
// the floor for the longer; or, where its layers outgrow their limit, a tree walk, best bound
// first, pruned by the exact arithmetic's bounds (exact/bounds/arithmetic_bound.h) against the
// k-th plan held: a subtree is left only when its bound is below that plan's value, never when
// it only ties it, since a tie that is the smaller plan displaces it.
struct ExactBestSummary {
  bool proven = false;  // the list is the k best of all plans
  // Stopped: a proven bound (a double rounded up) on the exact value of every plan not listed.
  double outside_bound = 0.0;
};

// The k best by the partial plans' sums (exact/best_by_sums.h), the walk taking over where they
// grow too many or no weight bounds them; or by the walk alone, which the tests hold the other
// to.
enum class BestWay { sums, walk };

// Writes plan r to plans[r * n] ... (k x n entries), its exact value to values[r] and its float
// fo to float_values[r]; returns how many it wrote: k, or fewer when the problem has fewer
// plans, or, stopped, the best it held. `tables` comes from build_exact_tables of the problem.
// Ends early on request->interrupted or request->deadline.
int exact_arithmetic_best(const ExactProblem& problem, const ExactTables& tables, int k,
                          std::int32_t* plans, ExactValue* values, float* float_values,
                          const ExactRequest* request = nullptr,
                          ExactBestSummary* summary = nullptr, BestWay way = BestWay::sums);
