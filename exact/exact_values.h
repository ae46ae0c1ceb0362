#pragma once

#include <cstdint>
#include <vector>

#include "exact/exact_problem.h"
#include "exact/sum128.h"
#include "exact/wide_integer.h"

// The problem's floats as read (the tables, the target, the weights), as exact integers over
// the finest binary digit present, so that every sum and penalty of a plan is formed without
// rounding: the arithmetic that a MIP solver approximates in doubles.
//
// Why 128 bits hold every sum. A finite float is M 2^e with M a whole number below 2^24, so every
// entry of a table is a whole multiple of its finest digit 2^q (the lowest set bit of any entry)
// and below 2^t in magnitude (t one above the highest set bit of any entry): as an integer over
// 2^q it lies below 2^s, s = t - q, the table's span. A plan's total over n mines lies below
// n 2^s, and its deviation from the target (which shares the production's digit and span) below
// (n + 1) 2^s. A table is accepted when s + b <= 127, b the least with n + 1 <= 2^b: then every
// total and deviation lies below 2^127, and a signed 128-bit integer holds it with nothing to
// round and no wrap. The float range spans 2^-149 to 2^128, 277 digits, so a table may need
// more: it is refused, never rounded. With up to 1000 mines (b = 10) a span of 117 digits
// passes, entries as far apart as 2^-60 and 2^57 in one table.
//
// The weights share a digit of their own, each as an integer of magnitude at most 2^63 over it
// (their span at most 63); the penalty, a weight times a deviation, then lies below 2^190, and
// the difference of two plans' penalties below 2^191, which Wide256 holds. The NPV, the
// penalty and the two digits are kept apart and compared without ever bringing the values to
// one digit (scaled_difference_sign), so no span of the NPV against the production is refused.
struct ExactTables {
  int n = 0;
  int m = 0;
  std::vector<Sum128> npv;            // n x m, mine i option j at i * m + j, over 2^npv_digit
  std::vector<Sum128> production;     // the same over 2^production_digit
  Sum128 target{0, 0};                // over 2^production_digit
  std::int64_t shortfall_weight = 0;  // over 2^weight_digit
  std::int64_t excess_weight = 0;
  int npv_digit = 0;
  int production_digit = 0;
  int weight_digit = 0;
};

enum class ExactRefusal {
  none,
  not_finite,           // a table entry, the target or a weight is infinite or not a number
  npv_too_wide,         // the NPV table's span and mines need more than 127 bits
  production_too_wide,  // the production table's and target's span and mines need more
  weights_too_wide,     // the two weights' span is more than 63 digits
};

// Fills *tables from the problem; a refusal leaves it unusable.
ExactRefusal build_exact_tables(const ExactProblem& problem, ExactTables* tables);

// One sentence (Portuguese, as the programs speak) naming what was refused and why.
const char* exact_refusal_text(ExactRefusal refusal);

// A plan's objective without rounding: npv * 2^npv_digit less
// penalty * 2^(production_digit + weight_digit), the penalty being the deviation below the target
// times the shortfall weight, or above it times the excess weight, as the float objective has it.
struct ExactValue {
  Sum128 npv;
  Sum128 production;
  Wide256 penalty;
};

ExactValue exact_value(const ExactTables& tables, const std::int32_t* plan);
// The same from a plan's totals.
ExactValue exact_value_of_sums(const ExactTables& tables, Sum128 npv, Sum128 production);

// -1, 0 or 1 as a's objective is below, equal to or above b's, exactly.
int compare_exact(const ExactTables& tables, const ExactValue& a, const ExactValue& b);

// The objective near enough for a figure beside the float fo (rounded: never compared).
long double exact_value_approximation(const ExactTables& tables, const ExactValue& value);

// A plan's exact objective, NPV, production and penalty, rounded as above, for a report.
struct ExactFigures {
  long double value;
  long double npv;
  long double production;
  long double penalty;
};
ExactFigures exact_figures(const ExactTables& tables, const ExactValue& value);
