/*
 * Solves the problem once per production target in the exact arithmetic and prints the optima
 * reached as a CSV or a console report. One request serves each search in turn, so the run's stop
 * covers them together. Plans, float totals and exact rows sit in parallel arrays under the same
 * target index, and the loop's count of finished targets decides how much is printed and which
 * status is returned.
 */
#include "programs/exato/exact_targets.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/seconds_since.h"
#include "platform/standard_output.h"
#include "programs/exato/exact_arithmetic.h"
#include "reports/csv_style.h"
#include "reports/exact_targets_report.h"
#include "tradeoff/sensitivity.h"

namespace {

// --fronteira's summary has the target and ten steps of 1 either side.
constexpr int SUMMARY_TARGETS = 21;

// The count of ties is not shown here, only the plan; a table whose optimum ties by the
// trillion would count them at every target.
constexpr std::chrono::seconds TIE_COUNT_LIMIT{1};

}  // namespace

int answer_targets_in_exact_arithmetic(const ExactProblem& problem, const ExactArguments& arguments,
                                       ExactRequest* request,
                                       std::chrono::steady_clock::time_point started) {
  const bool curve = !arguments.sensitivity;
  const bool by_name = arguments.arithmetic == Arithmetic::exact;
  std::vector<float> targets(MAX_TARGETS + 1);
  const double target = problem.target;
  const int capacity = curve ? SUMMARY_TARGETS : MAX_TARGETS;
  // The clamp keeps the count within the capacity passed, since it sizes the arrays below and
  // bounds the loop.
  const int asked =
      std::min(curve ? targets_in_range(target - 10.0, target + 10.0, 1.0, targets.data(), capacity)
                     : targets_in_range(arguments.targets_first, arguments.targets_last,
                                        arguments.targets_step, targets.data(), capacity),
               capacity);
  const int n = problem.n;
  // Borrows the vectors below through its pointers, so it must not go to free_frontier or outlive
  // them.
  Frontier plans{0, n, nullptr, nullptr, nullptr};
  std::vector<float> production(static_cast<std::size_t>(asked));
  std::vector<float> npv(static_cast<std::size_t>(asked));
  std::vector<std::int32_t> options(static_cast<std::size_t>(asked) * n);
  std::vector<ExactTargetRow> rows(static_cast<std::size_t>(asked) + 1);
  // A progress line per target would interleave with the next target's.
  request->progress = false;
  request->tie_count_limit =
      std::min(request->tie_count_limit, std::chrono::steady_clock::duration(TIE_COUNT_LIMIT));
  int done = 0;
  for (; done < asked; ++done) {
    ExactProblem at = problem;
    at.target = targets[static_cast<std::size_t>(done)];
    rows[static_cast<std::size_t>(done)].target = at.target;
    // Plans lie end to end, n options each: with n = 3, target index 2 starts at element 6.
    std::int32_t* plan = options.data() + static_cast<std::size_t>(done) * n;
    ExactTables tables;
    ExactArithmeticResult result{};
    if (!search_exact_arithmetic(at, request, &tables, plan, &result)) {
      return 1;
    }
    // An unfinished count of ties does not end the loop; an unproven optimum does, and its row
    // keeps just the target set above.
    if (!result.summary.optimum_proven) {
      break;
    }
    const SelectionTotals totals = selection_totals(plan, problem.production, problem.npv, n);
    production[static_cast<std::size_t>(done)] = totals.production;
    npv[static_cast<std::size_t>(done)] = totals.npv;
    rows[static_cast<std::size_t>(done)] = {at.target,  result.value,   result.production,
                                            result.npv, result.penalty, result.optimum.float_value};
  }
  // Counts finished targets alone, which hides the plan slot a stopped search may have partly
  // filled.
  plans.count = done;
  plans.production = production.data();
  plans.npv = npv.data();
  plans.plans = options.data();
  if (writes_csv(arguments)) {
    print_exact_targets_csv(plans, rows.data(), done, csv_style(arguments));
  } else {
    print_exact_targets_report(plans, rows.data(), done, asked, curve, by_name,
                               seconds_since(started));
  }
  std::fflush(stdout);  // the report's lines first, where both streams reach one terminal
  // A stop outranks the arithmetic's own status: stopped in the fifth of 21 targets, done is 4,
  // four rows are printed and the run ends as not proven.
  if (done < asked) {
    std::fprintf(stderr,
                 "lavra-exato: as metas foram interrompidas antes do fim; o que foi mostrado e so "
                 "a parte alcancada.\n");
    return standard_output_written() ? EXIT_NOT_PROVEN : 1;
  }
  if (!by_name) {
    std::fprintf(stderr,
                 "lavra-exato: a curva na aritmetica float passaria dos limites de memoria; os "
                 "otimos mostrados sao os da aritmetica exata, nao os da float%s.\n",
                 curve ? ", e nenhum ponto da curva e dado" : "");
  }
  if (!standard_output_written()) {
    return 1;
  }
  // Without the exact arithmetic asked for by name, proven optima still leave the float request
  // unanswered, so the status is not 0.
  return by_name ? 0 : curve ? EXIT_NOT_PROVEN : EXIT_PARTLY_PROVEN;
}
