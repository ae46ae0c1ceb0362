#include "programs/exato/write_workbook.h"

#include <string>

#include "workbook/results_workbook.h"

bool write_results_workbook(const ExactProblem& problem, const ExactArguments& arguments,
                            const Frontier& frontier, const PlanCount& allowed_plans,
                            const ExactResults& results, const TargetOptima& optima,
                            std::FILE* file) {
  const TableSources sources = table_sources(arguments);
  WorkbookInput input{};
  input.problem = problem;
  input.production_source = sources.production;
  input.npv_source = sources.npv;
  input.plan_count = allowed_plans;
  input.results = results;
  // The report's best plans are the report's: the workbook lists those of --melhores alone.
  input.results.has_best = arguments.best_count > 0;
  input.frontier = shows_trade_off(arguments) ? &frontier : nullptr;
  input.shows_curve = arguments.frontier;
  input.target_count = arguments.sensitivity ? optima.count : 0;
  input.targets = optima.targets.data();
  input.target_points = optima.points.data();
  const std::string bytes = results_workbook(input);
  if (bytes.empty()) {
    std::fprintf(stderr,
                 "lavra-exato: a pasta de trabalho %s passaria de 4 GiB e nao foi gravada.\n",
                 arguments.xlsx_path);
    return false;
  }
  // A short write is found out when the file is closed, as for the chart and the report.
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  return true;
}
