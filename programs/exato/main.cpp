// lavra-exato: the proven optimum of the two tables in the working directory, the best plans
// after it, or a check of a given plan (lavra's, say) against it.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/problem_storage.h"
#include "data/table_warnings.h"
#include "driver/run_parameters.h"
#include "exact/best_plan_count.h"
#include "exact/exact_search.h"
#include "exact/plan_constraints.h"
#include "platform/console_ownership.h"
#include "platform/interrupt.h"
#include "platform/standard_output.h"
#include "programs/exato/arguments.h"
#include "programs/exato/report_plan.h"
#include "programs/exato/seconds_since.h"
#include "programs/exato/trade_off.h"
#include "reports/exact_report.h"
#include "reports/problem_description.h"
#include "search/objective.h"
#include "spreadsheet/table_export.h"

namespace {

// Every path that printed ends here: a report that never arrived must not pass for success.
int status_after_output() {
  return standard_output_written() ? 0 : 1;
}

// A run whose search stopped before its proof says so, and ends with its own status. A report
// that does not say it itself (those of --plano and --melhores) gets a last line saying it.
int status_after_search(const ExactStop& stop, bool report_says_it, bool csv) {
  if (stop.completed) {
    return status_after_output();
  }
  if (!report_says_it && !csv) {
    std::printf(
        "Busca interrompida antes do fim: o otimo, os planos e as contagens acima nao "
        "estao comprovados \n");
  }
  std::fprintf(stderr,
               "lavra-exato: a busca foi interrompida antes do fim; os resultados nao estao "
               "comprovados.\n");
  return standard_output_written() ? EXIT_NOT_PROVEN : 1;
}

void report_best_plans(const ExactProblem& problem, int k, const PlanCount& plan_count, bool csv,
                       CsvStyle style, std::chrono::steady_clock::time_point started,
                       ExactStop* stop) {
  const int count = best_plan_count(k, plan_count);
  auto* plans = static_cast<std::int32_t*>(
      std::malloc(sizeof(std::int32_t) * static_cast<std::size_t>(count) * problem.n));
  auto* values = static_cast<float*>(std::malloc(sizeof(float) * static_cast<std::size_t>(count)));
  if (plans == nullptr || values == nullptr) {
    std::fprintf(stderr, "Falta memoria para alocar os melhores planos\n");
    std::exit(1);
  }
  const int found = best_selections(problem, ExactBounds{}, 0, count, plans, values, stop);
  if (csv) {
    print_best_plans_csv(problem, plans, found, style);
  } else {
    print_best_plans_report(problem, plans, values, found, plan_count, seconds_since(started));
  }
  std::free(values);
  std::free(plans);
}

// The usage error's three lines, on standard error.
int refuse_arguments(const ExactArguments& arguments) {
  std::fprintf(stderr, "lavra-exato: %s.\n", arguments.error);
  print_usage(stderr);
  std::fprintf(stderr, "lavra-exato --help lista todas as opcoes.\n");
  return 1;
}

// The tables of a spreadsheet export in the program's storage; what was found out about the
// files goes to standard error, beside the warnings, so that a CSV on standard output stays
// clean.
bool load_export(ExactArguments* arguments, ProblemStorage* storage) {
  ExportedTables tables{};
  std::string error;
  const bool read = arguments->sheet_count == 1
                        ? read_long_export(arguments->sheet_paths[0], &tables, &error)
                        : read_wide_exports(arguments->sheet_paths[0], arguments->sheet_paths[1],
                                            &tables, &error);
  if (!read) {
    std::fprintf(stderr, "lavra-exato: %s.\n", error.c_str());
    return false;
  }
  *arguments = with_table_size(*arguments, tables.mines, tables.options);
  if (arguments->status == ArgumentsStatus::usage_error) {
    refuse_arguments(*arguments);
    return false;
  }
  for (const std::string& line : tables.found) {
    std::fprintf(stderr, "%s.\n", line.c_str());
  }
  const int n = tables.mines;
  const int m = tables.options;
  storage->selection = alloc_selection(n, stderr);
  storage->production = alloc_matrix(n, m, stderr);
  storage->npv = alloc_matrix(n, m, stderr);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      storage->production[i][j] = tables.production[static_cast<std::size_t>(i * m + j)];
      storage->npv[i][j] = tables.npv[static_cast<std::size_t>(i * m + j)];
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  ExactArguments arguments = parse_exact_arguments(argc, argv, MINE_COUNT, OPTION_COUNT);
  switch (arguments.status) {
    case ArgumentsStatus::help:
      print_help(MINE_COUNT, OPTION_COUNT);
      return status_after_output();
    case ArgumentsStatus::version:
      std::printf("lavra-exato %s\n", LAVRA_VERSION);
      return status_after_output();
    case ArgumentsStatus::usage_error:
      return refuse_arguments(arguments);
    case ArgumentsStatus::run:
      break;
  }

  // From here every end, a failure's too, waits on a console of its own (a double-click), so that
  // its report or message can be read.
  std::atexit(wait_for_enter_if_console_is_own);
  ProblemStorage storage{};
  if (arguments.sheet_count > 0) {
    if (!load_export(&arguments, &storage)) {
      return 1;
    }
  } else {
    // A script reads the messages on standard error and no one waits at a console for them.
    storage = alloc_and_load_problem(PRODUCTION_FILE, NPV_FILE, arguments.mines, arguments.options,
                                     TableMessages{stderr, false});
    warn_about_table_layout(PRODUCTION_FILE, arguments.mines, arguments.options);
    warn_about_table_layout(NPV_FILE, arguments.mines, arguments.options);
  }
  const int n = arguments.mines;
  const int m = arguments.options;
  ReportPlan report{};
  if (arguments.plan_report != nullptr) {
    report = load_report_plan(arguments.plan_report, n, m, arguments.plan);
  }

  // The options the constraints leave each mine; none given, every option of every mine.
  unsigned char* allowed = nullptr;
  if (arguments.constraint_count > 0) {
    allowed = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(n) * m));
    if (allowed == nullptr) {
      std::fprintf(stderr, "Falta memoria para alocar as restricoes\n");
      std::exit(1);
    }
    // The arguments were checked against this size, so no contradiction is left.
    char unused[ARGUMENTS_ERROR_CAPACITY];
    fill_allowed_options(arguments.constraints, arguments.constraint_count, n, m, allowed, unused,
                         sizeof unused);
  }
  const ExactProblem problem{
      storage.production,      storage.npv, n, m, arguments.target, arguments.shortfall_weight,
      arguments.excess_weight, allowed};
  PlanCount plans;
  if (allowed == nullptr) {
    count_all_plans(n, m, &plans);  // the arguments were checked against the limit
  } else {
    plans = allowed_plan_count(allowed, n, m);
  }
  const bool csv = arguments.csv || arguments.csv_comma;
  const CsvStyle style = arguments.csv_comma ? CSV_COMMA : CSV_POINT;
  if (arguments.plan_report != nullptr) {
    // The report is lavra's, whose fo is always at lavra's own target and weights.
    check_report_fo(report, arguments.plan_report,
                    objective(arguments.plan, storage.production, storage.npv, n, PRODUCTION_TARGET,
                              SHORTFALL_WEIGHT, EXCESS_WEIGHT));
  }
  if (!csv) {
    const ExactProblem usual{nullptr,          nullptr,       n,      m, PRODUCTION_TARGET,
                             SHORTFALL_WEIGHT, EXCESS_WEIGHT, nullptr};
    print_problem_description(problem, usual);
  }
  if (arguments.frontier || arguments.sensitivity) {
    report_trade_off(problem, arguments, started);
    std::free(allowed);
    free_problem(storage, n);
    return status_after_output();
  }
  write_trade_off_files(problem, arguments, arguments.check_plan ? arguments.plan : nullptr);
  ExactStop stop;
  stop.started = started;
  stop.progress = true;
  // Beyond a billion seconds there is no deadline to keep.
  if (arguments.time_limit >= 0.0f && arguments.time_limit < 1e9f) {
    stop.deadline = started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(arguments.time_limit));
  }
  stop_on_interrupt(&stop.requested);
  if (arguments.best_count > 0) {
    report_best_plans(problem, arguments.best_count, plans, csv, style, started, &stop);
    std::free(allowed);
    free_problem(storage, n);
    return status_after_search(stop, false, csv);
  }

  const Optimum optimum = exact_optimum(problem, ExactBounds{}, 0, storage.selection, &stop);
  if (!stop.completed && !arguments.check_plan && !csv) {
    print_stopped_optimum_report(problem, storage.selection, optimum, stop.upper_bound, plans,
                                 seconds_since(started));
    std::free(allowed);
    free_problem(storage, n);
    return status_after_search(stop, true, false);
  }
  if (arguments.check_plan) {
    const float value = objective(arguments.plan, storage.production, storage.npv, n,
                                  problem.target, problem.shortfall_weight, problem.excess_weight);
    const bool optimum_completed = stop.completed;
    const PlanCount better = count_better_selections(problem, ExactBounds{}, 0, value, &stop);
    stop.completed = stop.completed && optimum_completed;
    if (csv) {
      print_plan_check_csv(problem, arguments.plan, storage.selection, optimum, better, style);
    } else {
      print_plan_check_report(problem, arguments.plan, storage.selection, optimum, better, plans,
                              seconds_since(started));
    }
  } else if (csv) {
    print_optimum_csv(problem, storage.selection, optimum, plans, style);
  } else {
    print_optimum_report(problem, storage.selection, optimum, plans, seconds_since(started));
  }
  std::free(allowed);
  free_problem(storage, n);
  return status_after_search(stop, false, csv);
}
