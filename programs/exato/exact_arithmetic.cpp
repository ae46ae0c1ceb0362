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
  result->plan = plan;
  const ExactValue& value = result->optimum.value;
  result->value = exact_value_approximation(*tables, value);
  result->npv = wide_approximation(wide_of(value.npv), tables->npv_digit);
  result->production = wide_approximation(wide_of(value.production), tables->production_digit);
  result->penalty =
      wide_approximation(value.penalty, tables->production_digit + tables->weight_digit);
  result->float_room = float_room(problem);
  return true;
}
