#pragma once

#include <cstdint>

#include "exact/exact_optimum.h"
#include "exact/exact_problem.h"
#include "exact/exact_request.h"
#include "exact/exact_values.h"
#include "exact/float_room.h"

// The optimum in the exact arithmetic of the problem's floats (exact/exact_values.h): the same
// answers as the exact enumeration (exact/exact_enumeration.h), its oracle in
// tests/unit/exact_arithmetic_search_test.cpp, by a search whose bounds need no room for float
// rounding, only for their own double rounding, a margin some 10^8 times smaller.
//
// It proves the optimum first and counts its ties after: the values of the tables lie on a grid
// (exact/bounds/arithmetic_bound.h), so a first walk settles every subtree that cannot reach a
// whole step above the best plan met, ties and all; a second walk, in option order, then meets
// the plans that tie with the optimum, the lexicographically smallest first, and counts them.
// Where the grid is finer than the margins, one walk does both.
struct ExactArithmeticSummary {
  bool optimum_proven = false;  // no plan is above the value returned
  bool ties_proven = false;     // and the plan is the smallest reaching it, the count exact
  // When the optimum is not proven: a proven bound on it (rounded up to a double).
  double upper_bound = 0.0;
};

// The best exact value over the allowed plans, how many plans reach it, the float fo of the plan
// written to optimum_plan (n entries): the smallest of them where the ties were settled, else a
// plan met of that value (and of the best value met, if the optimum is not proven either), the
// count then a lower bound. `tables` comes from build_exact_tables of the same problem. Ends
// early as the float search does, on request->interrupted or request->deadline.
//
// It tries the dynamic program over distinct sums (exact/distinct_sums.h) first, and walks the
// tree where that outgrows its memory; `way` names the ways the tests hold to the oracle and to
// each other.
enum class ArithmeticWay {
  completions,  // the dynamic program, its last mines tabled as completions, then the walk
  layers,       // the dynamic program a layer a mine, then the walk
  tree_walk,    // the walk alone
};

ExactOptimum exact_arithmetic_optimum(const ExactProblem& problem, const ExactTables& tables,
                                      std::int32_t* optimum_plan,
                                      const ExactRequest* request = nullptr,
                                      ExactArithmeticSummary* summary = nullptr,
                                      ArithmeticWay way = ArithmeticWay::completions);
