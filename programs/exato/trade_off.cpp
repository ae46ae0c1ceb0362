#include "programs/exato/trade_off.h"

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

// The sensitivity of the report: the targets asked for, or ten steps of 1 either side of the
// target.
int report_targets(const ExactArguments& arguments, float target, std::vector<float>& targets) {
  targets.resize(MAX_TARGETS + 1);
  if (arguments.sensitivity) {
    return targets_in_range(arguments.targets_first, arguments.targets_last, arguments.targets_step,
                            targets.data(), MAX_TARGETS + 1);
  }
  return targets_in_range(static_cast<double>(target) - 10.0, static_cast<double>(target) + 10.0,
                          1.0, targets.data(), MAX_TARGETS + 1);
}

}  // namespace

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
                          const Frontier& frontier, std::chrono::steady_clock::time_point started) {
  const auto shortfall = static_cast<float>(problem.shortfall_weight);
  const auto excess = static_cast<float>(problem.excess_weight);
  const bool csv = arguments.csv || arguments.csv_semicolons_decimal_commas;
  const CsvStyle style = arguments.csv_semicolons_decimal_commas ? CSV_SEMICOLONS_DECIMAL_COMMAS
                                                                 : CSV_COMMAS_DECIMAL_POINTS;
  if (arguments.frontier) {
    if (csv) {
      print_frontier_csv(frontier, problem.target, shortfall, excess, style);
    } else {
      print_frontier_summary(frontier, problem.target, shortfall, excess, seconds_since(started));
    }
  } else if (arguments.sensitivity) {
    std::vector<float> targets(MAX_TARGETS + 1);
    const int count = targets_in_range(arguments.targets_first, arguments.targets_last,
                                       arguments.targets_step, targets.data(), MAX_TARGETS + 1);
    std::vector<int> target_points(static_cast<std::size_t>(count));
    best_points_for_targets(frontier, targets.data(), count, shortfall, excess,
                            target_points.data());
    if (csv) {
      print_sensitivity_csv(frontier, targets.data(), target_points.data(), count, shortfall,
                            excess, style);
    } else {
      print_sensitivity_report(frontier, targets.data(), target_points.data(), count, shortfall,
                               excess, seconds_since(started));
    }
  }
}

void write_trade_off_files(const ExactProblem& problem, const ExactArguments& arguments,
                           const Frontier& frontier, const std::int32_t* given,
                           const PlanCount& allowed_plans, const ExactResults& results,
                           std::FILE* chart_file, std::FILE* page_file) {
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
  chart.optimum = chart_plan(frontier.plans + static_cast<std::size_t>(optimum_point) * problem.n,
                             frontier.production[optimum_point], frontier.npv[optimum_point],
                             problem.target, shortfall, excess);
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
  std::vector<float> targets;
  report.target_count = report_targets(arguments, problem.target, targets);
  std::vector<int> points(static_cast<std::size_t>(report.target_count));
  best_points_for_targets(frontier, targets.data(), report.target_count, shortfall, excess,
                          points.data());
  report.targets = targets.data();
  report.target_points = points.data();
  report.chart = chart;
  write_html_report(page_file, report);
}
