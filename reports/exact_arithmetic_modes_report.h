#pragma once

#include <cstdint>

#include "exact/exact_arithmetic_best.h"
#include "exact/exact_arithmetic_better.h"
#include "reports/exact_report.h"

// What the float search of the same view held beside the exact arithmetic's answer: nothing
// when it was not asked for (--aritmetica exata), else what it met before its share of time ran
// out, each figure a bound stated as one.
struct FloatModeMet {
  bool asked;
  int listed;  // --melhores: the plans it listed, the best of fo best_value
  float best_value;
  double upper_bound;  // the bound on the fo of every plan it did not list, or on the optimum
  bool better_proven;  // --plano: whether `better` is the count or a lower bound on it
  PlanCount better;
  const PlanCount* better_most;  // not proven: an upper bound on the count (nullptr: none)
};

// The k best plans in the exact arithmetic as the first result: rank, options, exact value,
// float fo, production and NPV; stopped, the plans held, with the proven bound on every plan not
// listed; then the float arithmetic's state and how far its rounding can put a plan's fo above
// its exact value.
struct ExactBestList {
  const std::int32_t* plans;  // count x n
  const ExactValue* values;
  const float* float_values;
  int count;
  ExactBestSummary summary;
};
void print_exact_best_plans_report(ExactProblem problem, const ExactTables& tables,
                                   const ExactBestList& list, double float_room,
                                   const FloatModeMet& float_met, const PlanCount& plan_count,
                                   double seconds);

// The same list as CSV: a row a plan, its rank, float figures and options as the float list's
// CSV has them, then the arithmetic, whether the list is proven, the proven bound on every plan
// not listed where it is not, the plan's exact figures and the float room.
void print_exact_best_plans_csv(ExactProblem problem, const ExactTables& tables,
                                const ExactBestList& list, double float_room, CsvStyle style);

// A given plan checked in the exact arithmetic as the first result: its lines and float fo, its
// exact value, the exact optimum's plan and value (stopped: the best met and the proven bound),
// the gap (stopped: a range) and the count of plans above it exactly (stopped: a lower bound, or
// the range between it and a proven upper bound); then the float arithmetic's state as above.
struct ExactPlanCheck {
  const std::int32_t* plan;
  long double value;  // the given plan's exact value, rounded
  const ExactArithmeticResult* optimum;
  PlanCount better;
  bool better_proven;
  const PlanCount* better_most;  // not proven: an upper bound on the count (nullptr: none)
};
void print_exact_plan_check_report(ExactProblem problem, const ExactPlanCheck& check,
                                   const FloatModeMet& float_met, const PlanCount& plan_count,
                                   double seconds);

// The same check as CSV, in the columns of the float check's CSV (the plan's float figures, the
// exact gap, the exact count and its upper bound) and then those of the exact optimum's CSV
// (OPTIMUM_ARITHMETIC_COLUMNS); `given` is the given plan's exact figures. Stopped, the gap is
// the one to the best plan met and limite_superior bounds the optimum.
void print_exact_plan_check_csv(ExactProblem problem, const ExactPlanCheck& check,
                                const ExactFigures& given, CsvStyle style);
