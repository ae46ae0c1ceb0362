/*
 * Answers the best plans and the check of a given plan in the exact arithmetic. One search fills
 * an ExactModes, which the proof test and the report then read, so it has to return true before
 * either is called. True means the tables were built, not that the optimum was proven: a stop on
 * time shows only in the summaries. The same request serves each search in turn, and its deadline
 * is shortened and put back while better plans are counted.
 */
#include "programs/exato/exact_arithmetic_modes.h"

#include <chrono>
#include <cmath>

#include "exact/better_range.h"
#include "programs/exato/exact_arithmetic.h"

namespace {

// The exact count of --plano, then, where it stops with time left to share and a finite float
// room, the float counts that bracket it.
void count_better(const ExactProblem& problem, const std::int32_t* plan, ExactRequest* request,
                  ExactModes* modes) {
  using Clock = std::chrono::steady_clock;
  // The request belongs to the caller, so its own deadline is kept here and restored on both ways
  // out.
  const Clock::time_point deadline = request->deadline;
  const Clock::time_point now = Clock::now();
  Clock::time_point end = deadline;
  // Compared as a duration because now + tie_count_limit could overflow with a huge limit. With no
  // deadline, end stays at time_point::max() unless the limit is shorter than what is left.
  if (request->tie_count_limit < end - now) {
    end = now + request->tie_count_limit;
  }
  const double room = modes->optimum.float_room;
  const bool shared = end != Clock::time_point::max() && std::isfinite(room);
  // With 9 seconds left, the exact count gets 3; if it uses them all, the low threshold gets half
  // of the other 6 and the high one the last 3. With no end to share, or no finite room to set
  // thresholds from, the exact count keeps the whole deadline.
  if (shared) {
    request->deadline = now + (end - now) / 3;
  }
  modes->better =
      exact_arithmetic_count_better(problem, modes->tables, plan, request, &modes->better_summary);
  request->deadline = deadline;
  // Stopped, the plans counted are only some of the better ones; the optimum's search met plans
  // of its value, all better when it is above the given one, and the larger of two lower bounds
  // is one too.
  if (!modes->better_summary.proven &&
      compare_exact(modes->tables, modes->optimum.optimum.value, modes->given) > 0 &&
      modes->better < modes->optimum.optimum.count) {
    modes->better = modes->optimum.optimum.count;
  }
  // A proven count needs no bracket, and after an interrupt more counting would only delay the end
  // of the run.
  if (modes->better_summary.proven || !shared || request->interrupted.load()) {
    return;
  }
  const FloatThresholds thresholds = float_thresholds(problem, modes->tables, modes->given, room);
  const Clock::time_point low_start = Clock::now();
  // Time the low count leaves unused passes to the high one, which may run until end. If end has
  // already passed, it is used as it stands, since halving a negative remainder would mean
  // nothing.
  request->deadline = low_start < end ? low_start + (end - low_start) / 2 : end;
  const FloatCount low = float_count_above(problem, thresholds.low, 0, request);
  request->deadline = end;
  const FloatCount high = float_count_above(problem, thresholds.high, 0, request);
  request->deadline = deadline;
  const BetterRange range = better_range(modes->better, low, high);
  modes->better = range.least;
  modes->better_has_most = range.has_most;
  modes->better_most = range.most;
}

}  // namespace

bool runs_exact_modes(const ExactArguments& arguments) {
  // The CSV of the exact answer is asked for by name: the default's CSV of --melhores and --plano
  // keeps the float rows that callers read.
  const bool csv_allowed = !writes_csv(arguments) || arguments.arithmetic == Arithmetic::exact;
  // For example, --csv with `both` gives false here, and with `exact` it can give true. A chart,
  // HTML or workbook path turns these modes off in either arithmetic.
  return arguments.arithmetic != Arithmetic::lavra_float && csv_allowed &&
         !shows_trade_off(arguments) && arguments.chart_path == nullptr &&
         arguments.html_path == nullptr && arguments.xlsx_path == nullptr &&
         (arguments.best_count > 0 || arguments.check_plan);
}

bool search_exact_modes(const ExactProblem& problem, const ExactArguments& arguments, int best,
                        ExactRequest* request, ExactModes* modes) {
  const int n = problem.n;
  if (arguments.best_count > 0) {
    if (!exact_tables_built(problem, &modes->tables)) {
      return false;
    }
    // The plans lie in one flat array of n entries each, so 10 plans of 35 mines take 350. The
    // cast comes first so that the product is not computed in int.
    modes->best_plans.resize(static_cast<std::size_t>(best) * n);
    modes->best_values.resize(static_cast<std::size_t>(best));
    modes->best_floats.resize(static_cast<std::size_t>(best));
    modes->best_count = exact_arithmetic_best(problem, modes->tables, best,
                                              modes->best_plans.data(), modes->best_values.data(),
                                              modes->best_floats.data(), request, &modes->best);
    return true;
  }
  // The optimum comes first because count_better reads its float room, value and count, and
  // compares that value with modes->given, which must be set by then too.
  modes->optimum_plan.resize(static_cast<std::size_t>(n));
  if (!search_exact_arithmetic(problem, request, &modes->tables, modes->optimum_plan.data(),
                               &modes->optimum)) {
    return false;
  }
  modes->given = exact_value(modes->tables, arguments.plan);
  count_better(problem, arguments.plan, request, modes);
  return true;
}

bool exact_modes_proven(const ExactArguments& arguments, const ExactModes& modes) {
  if (arguments.best_count > 0) {
    return modes.best.proven;
  }
  // Float counts that bracket the number do not change better_summary, so a check that needed them
  // still counts as unproven.
  return modes.optimum.summary.optimum_proven && modes.better_summary.proven;
}

void print_exact_modes_report(const ExactProblem& problem, const ExactArguments& arguments,
                              const ExactModes& modes, const ExactResults* results,
                              const PlanCount& plan_count, double seconds) {
  // A null results leaves asked false and the other fields zero.
  FloatModeMet met{};
  met.asked = results != nullptr;
  if (results != nullptr && arguments.best_count > 0) {
    met.listed = results->best_count;
    // A search stopped early may have listed no plan, and then there is no first value to read.
    met.best_value = results->best_count > 0 ? results->best_values[0] : 0.0f;
    met.upper_bound = results->best_bound;
  } else if (results != nullptr) {
    met.best_value = results->optimum.value;
    // Once proven, the optimum is its own upper bound.
    met.upper_bound = results->optimum_proven ? static_cast<double>(results->optimum.value)
                                              : results->upper_bound;
    met.better_proven = results->better_proven;
    met.better = results->better;
    met.better_most = results->has_better_most ? &results->better_most : nullptr;
  }
  if (arguments.best_count > 0) {
    const ExactBestList list = {modes.best_plans.data(), modes.best_values.data(),
                                modes.best_floats.data(), modes.best_count, modes.best};
    if (writes_csv(arguments)) {
      print_exact_best_plans_csv(problem, modes.tables, list, float_room(problem),
                                 csv_style(arguments));
      return;
    }
    print_exact_best_plans_report(problem, modes.tables, list, float_room(problem), met, plan_count,
                                  seconds);
    return;
  }
  // The check holds pointers into modes and arguments, so it is good only while both live, which
  // covers the print calls below.
  const ExactPlanCheck check = {arguments.plan,
                                exact_value_approximation(modes.tables, modes.given),
                                &modes.optimum,
                                modes.better,
                                modes.better_summary.proven,
                                modes.better_has_most ? &modes.better_most : nullptr};
  if (writes_csv(arguments)) {
    print_exact_plan_check_csv(problem, check, exact_figures(modes.tables, modes.given),
                               csv_style(arguments));
    return;
  }
  print_exact_plan_check_report(problem, check, met, plan_count, seconds);
}
