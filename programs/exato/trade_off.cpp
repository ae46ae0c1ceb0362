#include "programs/exato/trade_off.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "driver/run_parameters.h"
#include "platform/seconds_since.h"
#include "reports/csv_style.h"
#include "reports/exact_report.h"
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

TableSources table_sources(const ExactArguments& arguments) {
  // A spreadsheet export's one file or two, or the two tables.
  TableSources sources{};
  sources.production = arguments.sheet_count > 0 ? arguments.sheet_paths[0] : PRODUCTION_FILE;
  sources.npv = arguments.sheet_count == 2   ? arguments.sheet_paths[1]
                : arguments.sheet_count == 1 ? arguments.sheet_paths[0]
                                             : NPV_FILE;
  return sources;
}

TargetOptima target_optima(const ExactProblem& problem, const ExactArguments& arguments,
                           const Frontier& frontier, const FrontierStop& stop) {
  TargetOptima optima;
  optima.targets.resize(MAX_TARGETS);
  const double target = problem.target;
  const int count =
      arguments.sensitivity
          ? targets_in_range(arguments.targets_first, arguments.targets_last,
                             arguments.targets_step, optima.targets.data(), MAX_TARGETS)
          : targets_in_range(target - 10.0, target + 10.0, 1.0, optima.targets.data(), MAX_TARGETS);
  // The arguments were refused past MAX_TARGETS targets; the bound keeps to what was written.
  optima.asked = std::min(count, MAX_TARGETS);
  optima.points.resize(static_cast<std::size_t>(optima.asked));
  optima.count = frontier.count == 0
                     ? 0
                     : best_points_for_targets(frontier, optima.targets.data(), optima.asked,
                                               problem.shortfall_weight, problem.excess_weight,
                                               optima.points.data(), stop);
  return optima;
}

Frontier built_frontier(const ExactProblem& problem, const FrontierStop& stop,
                        int* stopped_at_mine) {
  *stopped_at_mine = -1;
  const FrontierResult built = build_frontier(problem.production, problem.npv, problem.n, problem.m,
                                              problem.allowed, FRONTIER_PARTIAL_PLAN_LIMIT, stop);
  switch (built.status) {
    case FrontierStatus::built:
      break;
    case FrontierStatus::stopped:
      *stopped_at_mine = built.mine;
      return Frontier{0, problem.n, nullptr, nullptr, nullptr};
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
                               optima.asked, shortfall, excess, seconds_since(started));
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
  const TableSources sources = table_sources(arguments);
  chart.production_source = sources.production;
  chart.npv_source = sources.npv;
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

void print_stopped_trade_off_view(const ExactProblem& problem, const ExactArguments& arguments,
                                  int stopped_at_mine, double seconds) {
  // A CSV keeps its header and no rows: its reader learns of the stop from the status and the
  // line on standard error, as for a stopped search.
  if (writes_csv(arguments)) {
    const Frontier none{0, problem.n, nullptr, nullptr, nullptr};
    const auto shortfall = static_cast<float>(problem.shortfall_weight);
    const auto excess = static_cast<float>(problem.excess_weight);
    if (arguments.frontier) {
      print_frontier_csv(none, problem.target, shortfall, excess, csv_style(arguments));
    } else {
      print_sensitivity_csv(none, nullptr, nullptr, 0, shortfall, excess, csv_style(arguments));
    }
    return;
  }
  std::printf(
      "%s INTERROMPIDA (pelo limite de tempo ou por Ctrl-C) na mina %d de %d: nenhum plano "
      "completo foi formado, %s \n",
      arguments.frontier ? "CURVA DE PRODUCAO E VPL" : "CURVA DO OTIMO DE CADA META",
      stopped_at_mine + 1, problem.n,
      arguments.frontier ? "nenhum ponto da curva e dado" : "nenhuma meta e dada");
  print_seconds(seconds);
}
