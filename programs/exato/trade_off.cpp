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
#include "tradeoff/target_reach.h"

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

namespace {

// A partial curve starts from the productions this far either side of the target, and is widened
// by doubling while the estimate allows, at most this many times.
constexpr double FIRST_HALF_WIDTH = 10.0;
constexpr int MOST_WIDENINGS = 16;
// A widening is built only while the estimate of its partial plans made and of its points'
// options stays within these: a second or two of work and some tens of megabytes more, where the
// whole curve was already found past the limits.
constexpr double WIDENING_PLAN_BUDGET = 4e6;
constexpr double WIDENING_OPTION_BUDGET = 8e6;
// A window of the targets wider than this share of the plans' productions is too wide for the
// bounds to pay.
constexpr double WIDE_WINDOW_SHARE = 0.5;

// The summary's targets (print_frontier_summary's): the target and ten steps of 1 either side.
constexpr int SUMMARY_TARGETS = 21;
int summary_targets(float target, float* targets) {
  return std::min(
      targets_in_range(static_cast<double>(target) - 10.0, static_cast<double>(target) + 10.0, 1.0,
                       targets, SUMMARY_TARGETS),
      SUMMARY_TARGETS);
}

// Where not even the points around the target can be formed: the points that are the optimum
// at some target of the summary, which a build of their reach gives (sharpened_reach), apart
// from the other points that build keeps.
FrontierResult optima_around_target(const ExactProblem& problem, const float* targets, int count,
                                    const FrontierStop& stop, CurvePart* part) {
  const auto shortfall = static_cast<float>(problem.shortfall_weight);
  const auto excess = static_cast<float>(problem.excess_weight);
  const FrontierReach reach =
      sharpened_reach(problem.production, problem.npv, problem.n, problem.m, problem.allowed,
                      targets, count, shortfall, excess, stop);
  FrontierResult built = build_frontier(problem.production, problem.npv, problem.n, problem.m,
                                        problem.allowed, FRONTIER_PARTIAL_PLAN_LIMIT, stop, &reach);
  if (built.status != FrontierStatus::built) {
    return built;
  }
  std::vector<int> points(static_cast<std::size_t>(count));
  best_points_for_targets(built.frontier, targets, count, shortfall, excess, points.data());
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  const Frontier& whole = built.frontier;
  Frontier optima{static_cast<int>(points.size()), problem.n, nullptr, nullptr, nullptr};
  optima.production = static_cast<float*>(std::malloc(sizeof(float) * points.size()));
  optima.npv = static_cast<float*>(std::malloc(sizeof(float) * points.size()));
  optima.plans = static_cast<std::int32_t*>(
      std::malloc(sizeof(std::int32_t) * points.size() * static_cast<std::size_t>(problem.n)));
  if (optima.production == nullptr || optima.npv == nullptr || optima.plans == nullptr) {
    free_frontier(optima);
    free_frontier(whole);
    built.status = FrontierStatus::no_memory;
    return built;
  }
  // The points keep the curve's order, by increasing production.
  for (std::size_t k = 0; k < points.size(); ++k) {
    optima.production[k] = whole.production[points[k]];
    optima.npv[k] = whole.npv[points[k]];
    std::copy(frontier_plan(whole, points[k]), frontier_plan(whole, points[k]) + problem.n,
              optima.plans + k * static_cast<std::size_t>(problem.n));
  }
  free_frontier(whole);
  built.frontier = optima;
  *part = CurvePart{true, true, targets[0], targets[count - 1], false};
  return built;
}

// The curve around the target, after the whole one was found too large: the widest window of
// doubling widths whose build the estimate from the one before lets in (the plans made and the
// points' options growing by the ratio they grew by last, at least doubling), never failing
// where a narrower one was built. The first build's failure is the result.
FrontierResult curve_around_target(const ExactProblem& problem, const FrontierStop& stop,
                                   CurvePart* part) {
  float targets[SUMMARY_TARGETS];
  const int count = summary_targets(problem.target, targets);
  const auto shortfall = static_cast<float>(problem.shortfall_weight);
  const auto excess = static_cast<float>(problem.excess_weight);
  FrontierResult kept{};
  bool have_one = false;
  double half = FIRST_HALF_WIDTH;
  std::int64_t made_before = 0;
  for (int widening = 0; widening <= MOST_WIDENINGS; ++widening) {
    const double target = static_cast<double>(problem.target);
    const FrontierReach reach = window_reach(
        problem.production, problem.npv, problem.n, problem.m, problem.allowed, targets, count,
        shortfall, excess, static_cast<float>(target - half), static_cast<float>(target + half));
    const FrontierResult built =
        build_frontier(problem.production, problem.npv, problem.n, problem.m, problem.allowed,
                       FRONTIER_PARTIAL_PLAN_LIMIT, stop, &reach);
    if (built.status != FrontierStatus::built) {
      if (!have_one) {
        return built.status == FrontierStatus::too_large
                   ? optima_around_target(problem, targets, count, stop, part)
                   : built;
      }
      break;
    }
    if (have_one) {
      free_frontier(kept.frontier);
    }
    kept = built;
    have_one = true;
    *part = CurvePart{true, false, reach.low, reach.high, false};
    const double growth = made_before > 0 ? std::max(2.0, static_cast<double>(built.partial_plans) /
                                                              static_cast<double>(made_before))
                                          : 2.0;
    made_before = built.partial_plans;
    const bool fits =
        static_cast<double>(built.partial_plans) * growth <= WIDENING_PLAN_BUDGET &&
        static_cast<double>(built.frontier.count) * growth * problem.n <= WIDENING_OPTION_BUDGET;
    if (!fits || frontier_stop_came(stop)) {
      break;
    }
    half *= 2.0;
  }
  return kept;
}

}  // namespace

Frontier built_frontier(const ExactProblem& problem, const ExactArguments& arguments,
                        const FrontierStop& stop, int* stopped_at_mine, CurvePart* part) {
  *stopped_at_mine = -1;
  *part = CurvePart{false, false, 0.0f, 0.0f, false};
  const bool files = arguments.chart_path != nullptr || arguments.html_path != nullptr;
  FrontierResult built{};
  bool pruned = false;
  if (arguments.sensitivity && !files) {
    pruned = true;
    std::vector<float> targets(MAX_TARGETS);
    const int count =
        std::min(targets_in_range(arguments.targets_first, arguments.targets_last,
                                  arguments.targets_step, targets.data(), MAX_TARGETS),
                 MAX_TARGETS);
    const auto shortfall = static_cast<float>(problem.shortfall_weight);
    const auto excess = static_cast<float>(problem.excess_weight);
    // Where the targets' window spans most of the plans' productions the bounds leave out
    // little and cost more than they save: the whole curve is built first, as it always was,
    // and the part only when the whole one is too large.
    const FrontierReach plain =
        target_reach(problem.production, problem.npv, problem.n, problem.m, problem.allowed,
                     targets.data(), count, shortfall, excess);
    const bool wide = static_cast<double>(plain.high) - static_cast<double>(plain.low) >
                      WIDE_WINDOW_SHARE * (static_cast<double>(plain.largest_total) -
                                           static_cast<double>(plain.least_total));
    built.status = FrontierStatus::too_large;
    if (wide) {
      built = build_frontier(problem.production, problem.npv, problem.n, problem.m, problem.allowed,
                             FRONTIER_PARTIAL_PLAN_LIMIT, stop);
    }
    if (built.status == FrontierStatus::too_large) {
      const FrontierReach reach =
          sharpened_reach(problem.production, problem.npv, problem.n, problem.m, problem.allowed,
                          targets.data(), count, shortfall, excess, stop);
      built = build_frontier(problem.production, problem.npv, problem.n, problem.m, problem.allowed,
                             FRONTIER_PARTIAL_PLAN_LIMIT, stop, &reach);
    }
  } else {
    built = build_frontier(problem.production, problem.npv, problem.n, problem.m, problem.allowed,
                           FRONTIER_PARTIAL_PLAN_LIMIT, stop);
    if (built.status == FrontierStatus::too_large && arguments.frontier && !files &&
        arguments.xlsx_path == nullptr) {
      built = curve_around_target(problem, stop, part);
      pruned = true;
    }
  }
  switch (built.status) {
    case FrontierStatus::built:
      break;
    case FrontierStatus::stopped:
      *stopped_at_mine = built.mine;
      return Frontier{0, problem.n, nullptr, nullptr, nullptr};
    case FrontierStatus::too_large:
      // The console's or the CSV's targets need no curve: the exact arithmetic answers them,
      // whose sums do not part where float rounding parts them. The files draw the curve.
      if (pruned && arguments.xlsx_path == nullptr) {
        *part = CurvePart{false, false, 0.0f, 0.0f, true};
        return Frontier{0, problem.n, nullptr, nullptr, nullptr};
      }
      std::fprintf(stderr,
                   "lavra-exato: a curva de producao e VPL passaria de %lld planos parciais na "
                   "mina %d: as tabelas tem producoes distintas demais (casas decimais ou minas "
                   "demais) para a curva inteira%s.\n",
                   static_cast<long long>(FRONTIER_PARTIAL_PLAN_LIMIT), built.mine + 1,
                   pruned ? arguments.sensitivity ? ", mesmo so a parte que as metas pedem"
                                                  : ", mesmo so perto da meta"
                          : "");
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
                          const Frontier& frontier, const CurvePart& part,
                          const TargetOptima& optima,
                          std::chrono::steady_clock::time_point started) {
  const auto shortfall = static_cast<float>(problem.shortfall_weight);
  const auto excess = static_cast<float>(problem.excess_weight);
  const bool csv = writes_csv(arguments);
  const CsvStyle style = csv_style(arguments);
  if (arguments.frontier) {
    if (csv) {
      print_frontier_csv(frontier, problem.target, shortfall, excess, style);
    } else {
      print_frontier_summary(frontier, problem.target, shortfall, excess, seconds_since(started),
                             part);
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
  if (first_result_is_exact(results)) {
    // The views' first result is the exact optimum where the float one is not proven.
    const ExactArithmeticResult& exact = *results.exact;
    const SelectionTotals totals =
        selection_totals(exact.plan, problem.production, problem.npv, problem.n);
    chart.optimum =
        chart_plan(exact.plan, totals.production, totals.npv, problem.target, shortfall, excess);
    chart.optimum_exact = true;
    chart.exact_value = static_cast<double>(exact.value);
    chart.float_room = exact.float_room;
  }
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
