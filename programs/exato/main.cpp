// lavra-exato: the proven optimum of the two tables in the working directory, the best plans
// after it, or a check of a given plan (lavra's, say) against it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/float_text.h"
#include "data/problem_storage.h"
#include "data/table_warnings.h"
#include "driver/run_parameters.h"
#include "exact/exact_search.h"
#include "exact/plan_constraints.h"
#include "platform/console_ownership.h"
#include "platform/interrupt.h"
#include "platform/seconds_since.h"
#include "platform/standard_output.h"
#include "programs/exato/arguments.h"
#include "programs/exato/exact_arithmetic.h"
#include "programs/exato/exact_arithmetic_modes.h"
#include "programs/exato/exact_targets.h"
#include "programs/exato/output_files.h"
#include "programs/exato/report_plan.h"
#include "programs/exato/search_results.h"
#include "programs/exato/trade_off.h"
#include "programs/exato/write_workbook.h"
#include "reports/exact_report.h"
#include "reports/problem_description.h"
#include "search/objective.h"
#include "spreadsheet/table_export.h"

namespace {

// Everything a run allocates and opens, owned by main and released at its one end.
struct RunStorage {
  int mines;  // the rows of `problem`; 0 until its tables are allocated
  ProblemStorage problem;
  unsigned char* allowed;  // nullptr: no constraints
  std::int32_t* best_plans;
  float* best_values;
  std::int32_t* exact_plan;  // the exact arithmetic's optimum, when the report shows it
  Frontier frontier;         // built for --fronteira, --metas and the files, else empty
  CurvePart part;            // the part of the curve `frontier` holds
  OutputFiles outputs;       // --grafico's, --relatorio's and --xlsx's
  bool outputs_opened;       // false: the run ended before the outputs' new files were made
  bool outputs_written;      // the outputs were written in full, to be put in place
};

// `seconds` as the steady clock counts time, for the deadlines of the searches.
std::chrono::steady_clock::duration steady_duration(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds));
}

// Every path that printed ends here: a report that never arrived must not pass for success.
int status_after_output() {
  return standard_output_written() ? 0 : 1;
}

// A run that proved nothing it was asked for says so on standard error, after its report's lines.
int status_nothing_proven() {
  std::fflush(stdout);  // the report's lines first, where both streams reach one terminal
  std::fprintf(stderr,
               "lavra-exato: a busca foi interrompida antes do fim; os resultados nao estao "
               "comprovados.\n");
  return standard_output_written() ? EXIT_NOT_PROVEN : 1;
}

// A run whose searches stopped before their proof says so, and ends with its own status. A
// console report of unproven results that does not say it itself gets a last line saying it.
int status_after_search(const ExactResults& results, bool console_proven, bool report_says_it,
                        bool csv) {
  if (all_proven(results)) {
    return status_after_output();
  }
  if (!console_proven && !report_says_it && !csv) {
    std::printf(
        "Busca interrompida antes do fim: o otimo, os planos e as contagens acima nao "
        "estao comprovados \n");
  }
  return status_nothing_proven();
}

// A report of the optimum in both arithmetics, or the exact one alone, ends with the status of
// what it proved: all it was asked for, part of it (the exact optimum without the float one or
// without its count of ties), or nothing.
int status_after_arithmetics(const ExactArithmeticSummary& exact, bool float_asked,
                             bool float_proven) {
  const bool all = exact.optimum_proven && exact.ties_proven && (!float_asked || float_proven);
  if (all) {
    return status_after_output();
  }
  if (!exact.optimum_proven && !float_proven) {
    return status_nothing_proven();
  }
  std::fflush(stdout);  // the report's lines first, where both streams reach one terminal
  std::fprintf(stderr, "lavra-exato: %s\n",
               !exact.optimum_proven
                   ? "o otimo na aritmetica float esta comprovado; o da aritmetica exata nao."
               : float_asked && !float_proven
                   ? "o otimo na aritmetica exata esta comprovado; o da aritmetica float nao."
                   : "o otimo na aritmetica exata esta comprovado; a contagem dos planos "
                     "empatados nao.");
  return standard_output_written() ? EXIT_PARTLY_PROVEN : 1;
}

// --melhores or --plano in the exact arithmetic, and in the float one when asked: the status of
// what was proven, all of it, part of it (one arithmetic, or the exact optimum of --plano without
// its count of better plans) or nothing, as for the optimum.
int status_after_modes(bool exact_proven, bool exact_optimum_proven, bool float_asked,
                       bool float_proven) {
  if (exact_proven && (!float_asked || float_proven)) {
    return status_after_output();
  }
  if (!exact_proven && !exact_optimum_proven && !float_proven) {
    return status_nothing_proven();
  }
  std::fflush(stdout);  // the report's lines first, where both streams reach one terminal
  std::fprintf(stderr, "lavra-exato: %s\n",
               exact_proven   ? "o resultado na aritmetica exata esta comprovado; o da aritmetica "
                                "float nao."
               : float_proven ? "o resultado na aritmetica float esta comprovado; o da aritmetica "
                                "exata nao."
                              : "o otimo na aritmetica exata esta comprovado; a contagem dos "
                                "planos melhores nao.");
  return standard_output_written() ? EXIT_PARTLY_PROVEN : 1;
}

// The exact arithmetic's --melhores or --plano, the count of ties of its optimum within the same
// share as the optimum's report gives it; false where its tables are refused, which leaves the
// report to the float arithmetic alone.
bool search_modes_first(const ExactProblem& problem, const ExactArguments& arguments, int best,
                        ExactRequest* request, ExactModes* modes) {
  if (arguments.time_limit < 0.0f) {
    request->tie_count_limit = steady_duration(FLOAT_PROOF_SECONDS);
  }
  if (search_exact_modes(problem, arguments, best, request, modes)) {
    return true;
  }
  if (arguments.arithmetic != Arithmetic::exact) {
    std::fprintf(stderr, "lavra-exato: aviso: o relatorio fica so na aritmetica float.\n");
  }
  return false;
}

// A curve or its targets that the stop cut short: the view said what was reached; the files
// need the whole curve and are left as they were.
int status_after_stopped_curve(bool files) {
  std::fflush(stdout);  // the report's lines first, where both streams reach one terminal
  std::fprintf(stderr,
               "lavra-exato: a curva foi interrompida antes do fim; o que foi mostrado e so a "
               "parte alcancada.\n");
  if (files) {
    std::fprintf(stderr,
                 "lavra-exato: o grafico e o relatorio nao foram gravados: pedem a curva "
                 "inteira.\n");
  }
  return standard_output_written() ? EXIT_NOT_PROVEN : 1;
}

// A curve too large for the limits of which only the part around the target was built: the view
// said so and from where to where; so does standard error, and the status is not success's.
int status_after_partial_curve(const CurvePart& part) {
  std::fflush(stdout);  // the report's lines first, where both streams reach one terminal
  if (part.optima_only) {
    std::fprintf(stderr,
                 "lavra-exato: a curva inteira passaria dos limites de memoria; o que foi "
                 "mostrado sao so os pontos otimos para as metas de %s a %s.\n",
                 float_text(part.low).text, float_text(part.high).text);
  } else {
    std::fprintf(stderr,
                 "lavra-exato: a curva inteira passaria dos limites de memoria; o que foi "
                 "mostrado e so a parte de producao de %s a %s.\n",
                 float_text(part.low).text, float_text(part.high).text);
  }
  return standard_output_written() ? EXIT_NOT_PROVEN : 1;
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
bool load_export(ExactArguments* arguments, RunStorage* storage) {
  ExportedTables tables{};
  std::string error;
  const bool read =
      arguments->sheet_count == 1
          ? read_long_export(arguments->sheet_paths[0], arguments->sheet_name, &tables, &error)
          : read_wide_exports(arguments->sheet_paths[0], arguments->sheet_paths[1],
                              arguments->sheet_name, &tables, &error);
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
  storage->problem.selection = alloc_selection(n, stderr);
  storage->problem.production = alloc_matrix(n, m, stderr);
  storage->problem.npv = alloc_matrix(n, m, stderr);
  storage->mines = n;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      storage->problem.production[i][j] = tables.production[static_cast<std::size_t>(i * m + j)];
      storage->problem.npv[i][j] = tables.npv[static_cast<std::size_t>(i * m + j)];
    }
  }
  return true;
}

// The tables, from the working directory or from a spreadsheet export.
bool load_tables(ExactArguments* arguments, RunStorage* storage) {
  if (arguments->sheet_count > 0) {
    return load_export(arguments, storage);
  }
  // A script reads the messages on standard error and no one waits at a console for them.
  storage->problem = alloc_and_load_problem(PRODUCTION_FILE, NPV_FILE, arguments->mines,
                                            arguments->options, TableMessages{stderr, false});
  storage->mines = arguments->mines;
  warn_about_table_layout(PRODUCTION_FILE, arguments->mines, arguments->options);
  warn_about_table_layout(NPV_FILE, arguments->mines, arguments->options);
  return true;
}

void* allocated(std::size_t bytes, const char* what) {
  void* memory = std::malloc(bytes == 0 ? 1 : bytes);
  if (memory == nullptr) {
    std::fprintf(stderr, "Falta memoria para alocar %s\n", what);
    std::exit(1);
  }
  return memory;
}

// The options the constraints leave each mine; none given, every option of every mine (nullptr).
unsigned char* allowed_options(const ExactArguments& arguments) {
  if (arguments.constraint_count == 0) {
    return nullptr;
  }
  const int n = arguments.mines;
  const int m = arguments.options;
  auto* allowed = static_cast<unsigned char*>(
      allocated(static_cast<std::size_t>(n) * static_cast<std::size_t>(m), "as restricoes"));
  // The arguments were checked against this size, so no contradiction is left.
  char unused[ARGUMENTS_ERROR_CAPACITY];
  fill_allowed_options(arguments.constraints, arguments.constraint_count, n, m, allowed, unused,
                       sizeof unused);
  return allowed;
}

// A target beyond the production of every plan leaves every plan paying for all the distance to
// it, the nearest plan as much as any: a planner who typed 500 for 50 would not see it in the
// report. The largest and the smallest production are those of the plans taking each mine's
// largest or smallest allowed option, summed as the objective sums them: a float sum grows with
// each of its terms, so no plan passes them.
void note_unreachable_target(const ExactProblem& problem) {
  std::vector<std::int32_t> largest(static_cast<std::size_t>(problem.n));
  std::vector<std::int32_t> smallest(static_cast<std::size_t>(problem.n));
  for (int i = 0; i < problem.n; ++i) {
    int high = -1;
    int low = -1;
    for (int j = 0; j < problem.m; ++j) {
      if (problem.allowed != nullptr && problem.allowed[i * problem.m + j] == 0) {
        continue;
      }
      if (high < 0 || problem.production[i][j] > problem.production[i][high]) {
        high = j;
      }
      if (low < 0 || problem.production[i][j] < problem.production[i][low]) {
        low = j;
      }
    }
    largest[static_cast<std::size_t>(i)] = high;
    smallest[static_cast<std::size_t>(i)] = low;
  }
  const float most =
      selection_totals(largest.data(), problem.production, problem.npv, problem.n).production;
  const float least =
      selection_totals(smallest.data(), problem.production, problem.npv, problem.n).production;
  if (problem.target > most) {
    std::fprintf(stderr,
                 "lavra-exato: aviso: a meta de %s passa da maior producao de um plano, %s; todo "
                 "plano fica abaixo dela.\n",
                 float_text(problem.target).text, float_text(most).text);
  } else if (problem.target < least) {
    std::fprintf(stderr,
                 "lavra-exato: aviso: a meta de %s fica abaixo da menor producao de um plano, %s; "
                 "todo plano passa dela.\n",
                 float_text(problem.target).text, float_text(least).text);
  }
}

// The console view of the results: the curve's, the best plans, the check of a given plan, the
// optimum, or the best plan met by a stopped search. Returns whether the view says itself that
// what it shows is not proven.
bool print_console_view(const ExactProblem& problem, const ExactArguments& arguments,
                        const RunStorage& storage, const TargetOptima& optima,
                        const PlanCount& plans, const ExactResults& results,
                        const ExactArithmeticResult* exact,
                        std::chrono::steady_clock::time_point started) {
  const bool csv = writes_csv(arguments);
  const CsvStyle style = csv_style(arguments);
  if (shows_trade_off(arguments)) {
    print_trade_off_view(problem, arguments, storage.frontier, storage.part, optima, started);
    return false;
  }
  if (arguments.best_count > 0) {
    if (csv) {
      print_best_plans_csv(problem, results.best_plans, results.best_count, style);
    } else if (!results.best_proven) {
      print_stopped_best_plans_report(problem, results.best_plans, results.best_values,
                                      results.best_count, results.best_bound, plans,
                                      seconds_since(started));
      return true;
    } else {
      print_best_plans_report(problem, results.best_plans, results.best_values, results.best_count,
                              plans, seconds_since(started));
    }
    return false;
  }
  if (arguments.check_plan) {
    if (csv) {
      const PlanCount* most = results.better_proven     ? &results.better
                              : results.has_better_most ? &results.better_most
                                                        : nullptr;
      print_plan_check_csv(problem, arguments.plan, results.optimum_plan, results.optimum,
                           results.better, most, style);
    } else if (!results.optimum_proven || !results.better_proven) {
      print_stopped_plan_check_report(
          problem, arguments.plan, results.optimum_plan, results.optimum, results.better,
          {results.optimum_proven, results.upper_bound, results.better_proven,
           results.has_better_most ? &results.better_most : nullptr},
          plans, seconds_since(started));
      return true;
    } else {
      print_plan_check_report(problem, arguments.plan, results.optimum_plan, results.optimum,
                              results.better, plans, seconds_since(started));
    }
    return false;
  }
  if (csv) {
    print_optimum_csv(problem, results, plans, style);
  } else if (exact != nullptr && !results.has_optimum) {
    print_exact_arithmetic_report(problem, *exact, nullptr, plans, seconds_since(started));
    return true;
  } else if (exact != nullptr && results.optimum_proven) {
    print_optimum_report_with_exact(problem, results.optimum_plan, results.optimum, *exact, plans,
                                    seconds_since(started));
  } else if (exact != nullptr) {
    const FloatSearchMet met = {results.optimum.value,
                                confined_float_bound(*exact, results.upper_bound)};
    print_exact_arithmetic_report(problem, *exact, &met, plans, seconds_since(started));
    return true;
  } else if (!results.optimum_proven) {
    print_stopped_optimum_report(problem, results.optimum_plan, results.optimum,
                                 results.upper_bound, plans, seconds_since(started));
    return true;
  } else {
    print_optimum_report(problem, results.optimum_plan, results.optimum, plans,
                         seconds_since(started));
  }
  return false;
}

// Whether the results the console view shows are proven.
bool console_proven(const ExactArguments& arguments, const ExactResults& results) {
  if (shows_trade_off(arguments)) {
    return true;
  }
  if (arguments.best_count > 0) {
    return results.best_proven;
  }
  return results.optimum_proven && (!arguments.check_plan || results.better_proven);
}

// The run from its tables to its status; what it allocates and opens goes into `storage`, for
// main to release.
int run(ExactArguments* arguments_read, std::chrono::steady_clock::time_point started,
        RunStorage* storage, ExactRequest* request) {
  storage->outputs = requested_outputs(*arguments_read);
  if (!outputs_allowed(storage->outputs, *arguments_read)) {
    return 1;
  }
  if (!load_tables(arguments_read, storage)) {
    return 1;
  }
  const ExactArguments& arguments = *arguments_read;
  const int n = arguments.mines;
  const int m = arguments.options;
  ReportPlan report{};
  if (arguments.plan_report != nullptr) {
    report = load_report_plan(arguments.plan_report, n, m, arguments_read->plan);
  }
  storage->allowed = allowed_options(arguments);
  const ExactProblem problem{storage->problem.production,
                             storage->problem.npv,
                             n,
                             m,
                             arguments.target,
                             arguments.shortfall_weight,
                             arguments.excess_weight,
                             storage->allowed};
  if (arguments.target_given) {
    note_unreachable_target(problem);
  }
  PlanCount plans;
  if (storage->allowed == nullptr) {
    count_all_plans(n, m, &plans);  // the arguments were checked against the limit
  } else {
    plans = allowed_plan_count(storage->allowed, n, m);
  }
  if (arguments.plan_report != nullptr) {
    // The report is lavra's, whose fo is always at lavra's own target and weights.
    check_report_fo(report, arguments.plan_report,
                    objective(arguments.plan, problem.production, problem.npv, n, PRODUCTION_TARGET,
                              SHORTFALL_WEIGHT, EXCESS_WEIGHT));
  }
  const bool csv = writes_csv(arguments);
  if (!csv) {
    const ExactProblem usual{nullptr,          nullptr,       n,      m, PRODUCTION_TARGET,
                             SHORTFALL_WEIGHT, EXCESS_WEIGHT, nullptr};
    print_problem_description(problem, usual);
  }
  const bool files = arguments.chart_path != nullptr || arguments.html_path != nullptr;
  request->started = started;
  request->progress = true;
  // Beyond a billion seconds there is no deadline to keep.
  if (arguments.time_limit >= 0.0f && arguments.time_limit < 1e9f) {
    request->deadline = started + steady_duration(arguments.time_limit);
  }
  stop_on_interrupt(&request->interrupted);
  // The curve of --fronteira and --metas is the run's answer and keeps the same stop as a
  // search; the curve of the files alone is drawn whole, as the page's searches are what stop.
  const FrontierStop stop = shows_trade_off(arguments)
                                ? FrontierStop{&request->interrupted, request->deadline}
                                : FrontierStop{};
  // Asked for by name, the targets' optima are the exact arithmetic's, with no float curve.
  if (arguments.sensitivity && arguments.arithmetic == Arithmetic::exact) {
    return answer_targets_in_exact_arithmetic(problem, arguments, request, started);
  }
  // The curve and its targets before the files: a curve refused or stopped ends the run, which
  // must leave a file of the same name as it was.
  int stopped_at_mine = -1;
  if (shows_trade_off(arguments) || files) {
    storage->frontier = built_frontier(problem, arguments, stop, &stopped_at_mine, &storage->part);
  }
  if (storage->part.exact_targets) {
    return answer_targets_in_exact_arithmetic(problem, arguments, request, started);
  }
  if (stopped_at_mine >= 0) {
    print_stopped_trade_off_view(problem, arguments, stopped_at_mine, seconds_since(started));
    return status_after_stopped_curve(files);
  }
  const TargetOptima optima = arguments.sensitivity || arguments.html_path != nullptr
                                  ? target_optima(problem, arguments, storage->frontier, stop)
                                  : TargetOptima{};
  if (optima.count < optima.asked) {
    print_trade_off_view(problem, arguments, storage->frontier, storage->part, optima, started);
    return status_after_stopped_curve(files);
  }
  // Memory that may end the run is had before the outputs' new files, which an exit would leave
  // in the folder.
  const int best = listed_best_plans(arguments, plans);
  storage->best_plans = static_cast<std::int32_t*>(
      allocated(sizeof(std::int32_t) * static_cast<std::size_t>(best) * n, "os melhores planos"));
  storage->best_values = static_cast<float*>(
      allocated(sizeof(float) * static_cast<std::size_t>(best), "os melhores planos"));
  const bool exact_asked = reports_exact_arithmetic(arguments);
  if (exact_asked) {
    storage->exact_plan = static_cast<std::int32_t*>(
        allocated(sizeof(std::int32_t) * static_cast<std::size_t>(n), "o plano otimo exato"));
  }
  if (!open_outputs(&storage->outputs)) {
    return 1;
  }
  storage->outputs_opened = true;
  // The exact arithmetic's proof first: it is within reach at every size, and the float proof
  // after it gets what time is left, or a bounded share when no limit was given.
  ExactTables exact_tables;
  ExactArithmeticResult exact{};
  bool exact_searched = false;
  if (exact_asked) {
    if (arguments.time_limit < 0.0f) {
      request->tie_count_limit = steady_duration(FLOAT_PROOF_SECONDS);
    }
    exact_searched =
        search_exact_arithmetic(problem, request, &exact_tables, storage->exact_plan, &exact);
    if (!exact_searched && arguments.arithmetic == Arithmetic::exact) {
      return 1;
    }
    if (!exact_searched) {
      std::fprintf(stderr, "lavra-exato: aviso: o relatorio fica so na aritmetica float.\n");
    }
  }
  // --melhores and --plano the same way: the exact arithmetic's answer first.
  ExactModes modes;
  const bool modes_searched =
      runs_exact_modes(arguments) && search_modes_first(problem, arguments, best, request, &modes);
  if (runs_exact_modes(arguments) && !modes_searched && arguments.arithmetic == Arithmetic::exact) {
    return 1;
  }
  if (modes_searched && arguments.arithmetic == Arithmetic::exact) {
    storage->outputs_written = true;
    print_exact_modes_report(problem, arguments, modes, nullptr, plans, seconds_since(started));
    return status_after_modes(exact_modes_proven(arguments, modes),
                              modes.optimum.summary.optimum_proven, false, false);
  }
  const bool float_asked = !exact_searched || arguments.arithmetic != Arithmetic::exact;
  // The CSV and files of --melhores and --plano are the float search's alone, and still get its
  // share: without a limit that search would run on for hours at a thousand mines.
  const bool float_modes_only = arguments.arithmetic == Arithmetic::both &&
                                !runs_exact_modes(arguments) &&
                                (arguments.best_count > 0 || arguments.check_plan);
  if ((exact_searched || modes_searched || float_modes_only) && float_asked &&
      arguments.time_limit < 0.0f) {
    request->deadline = std::chrono::steady_clock::now() + steady_duration(FLOAT_PROOF_SECONDS);
  }
  // With the exact arithmetic alone, the float search's results are absent and the views show
  // the exact optimum as their first result.
  ExactResults results{};
  if (float_asked) {
    results = search_results(
        problem, arguments,
        {storage->problem.selection, storage->best_plans, storage->best_values, best}, request);
  }
  results.exact = exact_searched ? &exact : nullptr;

  if (files) {
    write_trade_off_files(problem, arguments, storage->frontier,
                          arguments.check_plan ? arguments.plan : nullptr, plans, results, optima,
                          output_stream(storage->outputs, CHART_OUTPUT),
                          output_stream(storage->outputs, PAGE_OUTPUT));
  }
  std::FILE* book = output_stream(storage->outputs, WORKBOOK_OUTPUT);
  if (book != nullptr && !write_results_workbook(problem, arguments, storage->frontier, plans,
                                                 results, optima, book)) {
    return 1;
  }
  storage->outputs_written = true;
  if (modes_searched) {
    // The float view where its proof was reached, as before; else the exact answer first.
    const bool float_proven = console_proven(arguments, results);
    if (float_proven) {
      print_console_view(problem, arguments, *storage, optima, plans, results, nullptr, started);
    } else {
      print_exact_modes_report(problem, arguments, modes, &results, plans, seconds_since(started));
    }
    return status_after_modes(exact_modes_proven(arguments, modes),
                              modes.optimum.summary.optimum_proven, true, float_proven);
  }
  const bool says_it = print_console_view(problem, arguments, *storage, optima, plans, results,
                                          exact_searched ? &exact : nullptr, started);
  if (storage->part.partial) {
    return status_after_partial_curve(storage->part);
  }
  if (exact_searched) {
    return status_after_arithmetics(exact.summary, float_asked, float_asked && all_proven(results));
  }
  return status_after_search(results, console_proven(arguments, results), says_it, csv);
}

// Puts the files in place (or, for a run that did not write them, leaves the old ones), then
// releases the memory; a file that could not be written turns the status to 1.
int release(RunStorage* storage, int status) {
  const bool written = finish_outputs(&storage->outputs, storage->outputs_written);
  free_frontier(storage->frontier);
  std::free(storage->best_values);
  std::free(storage->best_plans);
  std::free(storage->exact_plan);
  std::free(storage->allowed);
  free_problem(storage->problem, storage->mines);
  // A run that ended before it made the outputs' new files, as a stopped curve does, has said so
  // with its own status.
  return written || !storage->outputs_opened ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  ExactArguments arguments = parse_exact_arguments(argc, argv);
  switch (arguments.status) {
    case ArgumentsStatus::help:
      print_help();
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
  RunStorage storage{};
  // Ctrl-C reaches the search through `request` until the process ends, so it lives here.
  ExactRequest request;
  const int status = run(&arguments, started, &storage, &request);
  return release(&storage, status);
}
