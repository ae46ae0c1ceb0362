#pragma once

#include <cstdint>
#include <vector>

#include "exact/bounds/lagrangian_bound.h"
#include "exact/exact_problem.h"
#include "exact/exact_values.h"

// The Lagrangian bound (lagrangian_bound.h) of the exact arithmetic, and the room it leaves for
// its own double rounding, which is all it needs: its partial sums are exact integers, and no
// float rounding of the objective is to come.
//
// The bound of a partial plan is formed in double from its exact sums, each rounded once (or
// twice without a 128-bit integer) to the nearest double: Vp + lambda (Pp - target) + F_d(lambda).
// With S = the sum over all mines of the largest |NPV| plus W (the larger weight) times the sum
// of the largest |production| and |target|, every partial result of that formula is at most S
// in magnitude: F_d sums r = n - d mines' best npv + lambda production, each rounded twice and
// added once, and the formula adds six more operations, so its double rounding is below
// (3 r + 6) 2^-53 S. The incumbent a bound is compared against is also held in double, off by
// at most 2^-52 S. So a subtree is settled against an incumbent when
//   bound + margin[d] < incumbent in double,  margin[d] = 2^-50 (n - d + 4) S,
// and the real bound is then below the incumbent's real value. The products lambda production
// never come near the double underflow (a kink is a ratio of floats, above 2^-277, and a float
// above 2^-150), and the absolute term holds the rest with room.
struct ArithmeticBounds {
  bool bounded = false;  // false with a negative weight: no bound holds, every plan is valued
  const ExactProblem* problem = nullptr;
  int mines = 0;
  double focus = 0.0;  // the lambda near which the root's bound is least
  LagrangianTable table;
  double npv_unit = 0.0;         // 2^npv_digit: the exact npv integers' digit as a double
  double production_unit = 0.0;  // 2^production_digit
  double target = 0.0;
  std::vector<double> margin;  // index d: mines d ... n-1 still to choose
  // The least difference of two distinct exact values, 2^min(npv_digit, production_digit +
  // weight_digit) (every value is a whole multiple of it), or 0 where the margins are not
  // far below it, so that no bound can tell a better plan from a tie.
  double value_step = 0.0;
};

// The bounds of the problem's allowed options (`allowed`, n x m), in the exact tables' digits,
// with a Lagrangian table of at most `lambdas` lambdas.
ArithmeticBounds build_arithmetic_bounds(const ExactProblem& problem, const ExactTables& tables,
                                         const unsigned char* allowed,
                                         int lambdas = LAGRANGIAN_LAMBDA_LIMIT);

// Takes out of `allowed` (n x m) every option that no plan of value `floor_double` or more can
// take: with the lambda of the focus, every plan is worth at most the root's bound less the amount
// by which each of its options falls short of its mine's best for npv + lambda production, so an
// option that falls short by more than the root's bound exceeds the floor (with the margin, twice
// over) is in no such plan. Its mine's best option stays. Returns how many it took out.
int exclude_options_below(const ExactProblem& problem, const ArithmeticBounds& bounds,
                          double floor_double, unsigned char* allowed);

// A double to compare with the bounds: the exact value to the nearest double.
double arithmetic_value(const ExactTables& tables, const ExactValue& value);

// The bound of every completion of a partial plan of mines 0 ... depth-1 with exact sums npv and
// production, its margin added: an exact value v of the tables is settled against it when
// v in double (arithmetic_value) is above it. Given `lambda`, the table's lambda is looked for
// from number *lambda (a parent's, see lagrangian_bound_near) and *lambda set to the one found;
// without it, by binary search.
inline double arithmetic_bound(const ArithmeticBounds& bounds, int depth, Sum128 npv,
                               Sum128 production, int* lambda = nullptr) {
  const double npv_sum = sum128_approximation(npv) * bounds.npv_unit;
  const double production_sum = sum128_approximation(production) * bounds.production_unit;
  const double margin = bounds.margin[static_cast<std::size_t>(depth)];
  // A whole plan has no mines left to bound, only its value.
  if (depth == bounds.mines) {
    return value_in_double(*bounds.problem, npv_sum, production_sum) + margin;
  }
  if (lambda == nullptr) {
    return lagrangian_bound(bounds.table, depth, npv_sum, production_sum, bounds.target).bound +
           margin;
  }
  const LagrangianValue value =
      lagrangian_bound_near(bounds.table, depth, npv_sum, production_sum, bounds.target, *lambda);
  *lambda = value.index;
  return value.bound + margin;
}
