/*
 * Builds the integer-sum tables of a problem, searches them for the optimum and turns its sum into
 * the report's figures. A refusal to build the tables prints its reason and ends the search before
 * plan or result is written.
 */
#include "programs/exato/exact_arithmetic.h"

#include <cstdio>

bool reports_exact_arithmetic(const ExactArguments& arguments) {
  return arguments.arithmetic != Arithmetic::lavra_float && !shows_trade_off(arguments) &&
         arguments.best_count == 0 && !arguments.check_plan;
}

bool exact_tables_built(const ExactProblem& problem, ExactTables* tables) {
  const ExactRefusal refusal = build_exact_tables(problem, tables);
  if (refusal != ExactRefusal::none) {
    std::fprintf(stderr, "lavra-exato: %s.\n", exact_refusal_text(refusal));
    return false;
  }
  return true;
}

bool search_exact_arithmetic(const ExactProblem& problem, const ExactRequest* request,
                             ExactTables* tables, std::int32_t* plan,
                             ExactArithmeticResult* result) {
  if (!exact_tables_built(problem, tables)) {
    return false;
  }
  result->optimum = exact_arithmetic_optimum(problem, *tables, plan, request, &result->summary);
  // The result keeps the caller's array, not a copy of it, so plan must outlive every use of the
  // result.
  result->plan = plan;
  const ExactFigures figures = exact_figures(*tables, result->optimum.value);
  result->value = figures.value;
  result->npv = figures.npv;
  result->production = figures.production;
  result->penalty = figures.penalty;
  result->float_room = float_room(problem);
  return true;
}
