#include "programs/exato/trade_off.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "driver/run_parameters.h"
#include "platform/seconds_since.h"
#include "reports/csv_style.h"
#include "reports/frontier_report.h"
#include "reports/html_report.h"
#include "reports/svg_chart.h"
#include "search/objective.h"
#include "tradeoff/sensitivity.h"

namespace {

ChartPlan chart_plan(const std::int32_t* plan, float production, float npv, float target,
                     float shortfall_weight, float excess_weight) {
  const float penalty = production_penalty(production, target, shortfall_weight, excess_weight);
  return {plan, production, npv, penalty, npv - penalty};
}

}  // namespace

TargetOptima target_optima(const ExactProblem& problem, const ExactArguments& arguments,
                           const Frontier& frontier) {
  TargetOptima optima;
  optima.targets.resize(MAX_TARGETS);
  const double target = problem.target;
  const int count =
      arguments.sensitivity
          ? targets_in_range(arguments.targets_first, arguments.targets_last,
                             arguments.targets_step, optima.targets.data(), MAX_TARGETS)
          : targets_in_range(target - 10.0, target + 10.0, 1.0, optima.targets.data(), MAX_TARGETS);
  // The arguments were refused past MAX_TARGETS targets; the bound keeps to what was written.
  optima.count = std::min(count, MAX_TARGETS);
  optima.points.resize(static_cast<std::size_t>(optima.count));
  best_points_for_targets(frontier, optima.targets.data(), optima.count, problem.shortfall_weight,
                          problem.excess_weight, optima.points.data());
  return optima;
}

Frontier built_frontier(const ExactProblem& problem) {
  const FrontierResult built = build_frontier(problem.production, problem.npv, problem.n, problem.m,
                                              problem.allowed, FRONTIER_PARTIAL_PLAN_LIMIT);
  switch (built.status) {
    case FrontierStatus::built:
      break;
    case FrontierStatus::too_large:
      std::fprintf(stderr,
                   "lavra-exato: a curva de producao e VPL passaria de %lld planos parciais na "
                   "mina %d: as tabelas tem producoes distintas demais (casas decimais ou minas "
                   "demais) para a curva inteira.\n",
                   static_cast<long long>(FRONTIER_PARTIAL_PLAN_LIMIT), built.mine + 1);
      std::exit(1);
    case FrontierStatus::no_plan:
      std::fprintf(stderr, "lavra-exato: a mina %d nao tem nenhuma opcao permitida.\n",
                   built.mine + 1);
      std::exit(1);
    case FrontierStatus::no_memory:
      std::fprintf(stderr, "Falta memoria para a curva de producao e VPL\n");
      std::exit(1);
  }
  return built.frontier;
}

void print_trade_off_view(const ExactProblem& problem, const ExactArguments& arguments,
                          const Frontier& frontier, const TargetOptima& optima,
                          std::chrono::steady_clock::time_point started) {
  const auto shortfall = static_cast<float>(problem.shortfall_weight);
  const auto excess = static_cast<float>(problem.excess_weight);
  const bool csv = writes_csv(arguments);
  const CsvStyle style = csv_style(arguments);
  if (arguments.frontier) {
    if (csv) {
      print_frontier_csv(frontier, problem.target, shortfall, excess, style);
    } else {
      print_frontier_summary(frontier, problem.target, shortfall, excess, seconds_since(started));
    }
  } else if (arguments.sensitivity) {
    if (csv) {
      print_sensitivity_csv(frontier, optima.targets.data(), optima.points.data(), optima.count,
                            shortfall, excess, style);
    } else {
      print_sensitivity_report(frontier, optima.targets.data(), optima.points.data(), optima.count,
                               shortfall, excess, seconds_since(started));
    }
  }
}

void write_trade_off_files(const ExactProblem& problem, const ExactArguments& arguments,
                           const Frontier& frontier, const std::int32_t* given,
                           const PlanCount& allowed_plans, const ExactResults& results,
                           const TargetOptima& optima, std::FILE* chart_file,
                           std::FILE* page_file) {
  const auto shortfall = static_cast<float>(problem.shortfall_weight);
  const auto excess = static_cast<float>(problem.excess_weight);
  const int optimum_point = best_frontier_point(frontier, problem.target, shortfall, excess);
  ChartInput chart{};
  // The files the tables came from: a spreadsheet export's one file or two, or the two tables.
  chart.production_source = arguments.sheet_count > 0 ? arguments.sheet_paths[0] : PRODUCTION_FILE;
  chart.npv_source = arguments.sheet_count == 2   ? arguments.sheet_paths[1]
                     : arguments.sheet_count == 1 ? arguments.sheet_paths[0]
                                                  : NPV_FILE;
  chart.frontier = &frontier;
  chart.target = problem.target;
  chart.shortfall_weight = shortfall;
  chart.excess_weight = excess;
  chart.optimum =
      chart_plan(frontier_plan(frontier, optimum_point), frontier.production[optimum_point],
                 frontier.npv[optimum_point], problem.target, shortfall, excess);
  chart.has_given = given != nullptr;
  if (chart.has_given) {
    const SelectionTotals totals =
        selection_totals(given, problem.production, problem.npv, problem.n);
    chart.given =
        chart_plan(given, totals.production, totals.npv, problem.target, shortfall, excess);
  }
  if (chart_file != nullptr) {
    write_svg_chart(chart_file, chart, true);
  }
  if (page_file == nullptr) {
    return;
  }
  HtmlReportInput report{};
  report.production = problem.production;
  report.npv = problem.npv;
  report.n = problem.n;
  report.m = problem.m;
  report.allowed = problem.allowed;
  report.plan_count = allowed_plans;
  report.results = results;
  report.target_count = optima.count;
  report.targets = optima.targets.data();
  report.target_points = optima.points.data();
  report.chart = chart;
  write_html_report(page_file, report);
}
