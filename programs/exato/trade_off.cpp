#include "programs/exato/trade_off.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "driver/run_parameters.h"
#include "exact/best_plan_count.h"
#include "exact/exact_search.h"
#include "exact/plan_constraints.h"
#include "exact/plan_count.h"
#include "programs/exato/seconds_since.h"
#include "reports/csv_style.h"
#include "reports/frontier_report.h"
#include "reports/html_report.h"
#include "reports/svg_chart.h"
#include "search/objective.h"
#include "tradeoff/frontier.h"
#include "tradeoff/sensitivity.h"

namespace {

Frontier built_frontier(ExactProblem problem, const unsigned char* allowed) {
  const FrontierResult built = build_frontier(problem.production, problem.npv, problem.n, problem.m,
                                              allowed, FRONTIER_PARTIAL_PLAN_LIMIT);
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

}  // namespace

namespace {
void write_files(ExactProblem problem, const ExactArguments& arguments, const std::int32_t* given,
                 const Frontier& frontier);
}  // namespace

void report_trade_off(ExactProblem problem, const ExactArguments& arguments,
                      std::chrono::steady_clock::time_point started) {
  const Frontier frontier = built_frontier(problem, problem.allowed);
  write_files(problem, arguments, nullptr, frontier);
  const auto shortfall = static_cast<float>(problem.shortfall_weight);
  const auto excess = static_cast<float>(problem.excess_weight);
  const bool csv = arguments.csv || arguments.csv_comma;
  const CsvStyle style = arguments.csv_comma ? CSV_COMMA : CSV_POINT;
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
  free_frontier(frontier);
}

namespace {

ChartPlan chart_plan(const std::int32_t* plan, float production, float npv, float target,
                     float shortfall_weight, float excess_weight) {
  const float penalty = production_penalty(production, target, shortfall_weight, excess_weight);
  return {plan, production, npv, penalty, npv - penalty};
}

std::FILE* open_for_writing(const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "lavra-exato: o arquivo %s nao pode ser gravado.\n", path);
    std::exit(1);
  }
  return file;
}

void close_written(std::FILE* file, const char* path) {
  const bool failed = std::ferror(file) != 0;
  if (std::fclose(file) != 0 || failed) {
    std::fprintf(stderr, "lavra-exato: o arquivo %s nao pode ser gravado.\n", path);
    std::exit(1);
  }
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

// Best plans the report lists when --melhores does not say.
constexpr int REPORT_BEST_PLANS = 10;

}  // namespace

namespace {

void write_files(ExactProblem problem, const ExactArguments& arguments, const std::int32_t* given,
                 const Frontier& frontier) {
  const auto shortfall = static_cast<float>(problem.shortfall_weight);
  const auto excess = static_cast<float>(problem.excess_weight);
  const int optimum_point = best_frontier_point(frontier, problem.target, shortfall, excess);
  ChartInput chart{};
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
  if (arguments.chart_path != nullptr) {
    std::FILE* file = open_for_writing(arguments.chart_path);
    write_svg_chart(file, chart, true);
    close_written(file, arguments.chart_path);
  }
  if (arguments.html_path != nullptr) {
    HtmlReportInput report{};
    report.production_file = PRODUCTION_FILE;
    report.npv_file = NPV_FILE;
    report.production = problem.production;
    report.npv = problem.npv;
    report.n = problem.n;
    report.m = problem.m;
    report.allowed = problem.allowed;
    if (problem.allowed == nullptr) {
      count_all_plans(problem.n, problem.m, &report.plan_count);
    } else {
      report.plan_count = allowed_plan_count(problem.allowed, problem.n, problem.m);
    }
    std::vector<std::int32_t> optimum_plan(static_cast<std::size_t>(problem.n));
    report.optimum = exact_optimum(problem, ExactBounds{}, 0, optimum_plan.data());
    const int wanted = arguments.best_count > 0 ? arguments.best_count : REPORT_BEST_PLANS;
    const int count = best_plan_count(wanted, report.plan_count);
    std::vector<std::int32_t> plans(static_cast<std::size_t>(count) * problem.n);
    std::vector<float> values(static_cast<std::size_t>(count));
    report.best_count =
        best_selections(problem, ExactBounds{}, 0, count, plans.data(), values.data());
    report.best_plans = plans.data();
    report.best_values = values.data();
    std::vector<float> targets;
    report.target_count = report_targets(arguments, problem.target, targets);
    std::vector<int> points(static_cast<std::size_t>(report.target_count));
    best_points_for_targets(frontier, targets.data(), report.target_count, shortfall, excess,
                            points.data());
    report.targets = targets.data();
    report.target_points = points.data();
    if (given != nullptr) {
      report.better_than_given =
          count_better_selections(problem, ExactBounds{}, 0, chart.given.value);
    }
    report.chart = chart;
    std::FILE* file = open_for_writing(arguments.html_path);
    write_html_report(file, report);
    close_written(file, arguments.html_path);
  }
}

}  // namespace

void write_trade_off_files(ExactProblem problem, const ExactArguments& arguments,
                           const std::int32_t* given) {
  if (arguments.chart_path == nullptr && arguments.html_path == nullptr) {
    return;
  }
  const Frontier frontier = built_frontier(problem, problem.allowed);
  write_files(problem, arguments, given, frontier);
  free_frontier(frontier);
}
