/*
 * Builds the curve of production and NPV once, then prints either the curve itself or the best
 * point on it for each of a range of targets, as CSV or as a text report. A curve that cannot be
 * built ends the process with a message on standard error and exit status 1, so the printing code
 * only ever receives a built one. The curve is held from its building to the free_frontier at the
 * end, and everything printed is read from it in between.
 */
#include "exact/trade_off.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "exact/csv_style.h"
#include "exact/frontier.h"
#include "exact/frontier_report.h"
#include "exact/sensitivity.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point started) {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
  return elapsed.count();
}

Frontier built_frontier(ExactProblem problem, const unsigned char* allowed) {
  const FrontierResult built = build_frontier(problem.production, problem.npv, problem.n, problem.m,
                                              allowed, FRONTIER_PARTIAL_PLAN_LIMIT);
  // Each status but built exits, so the return below is reached only with a usable frontier.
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
      // Mines are numbered from 0 in the code and from 1 in messages: built.mine 0 is printed as
      // mine 1.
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

void report_trade_off(ExactProblem problem, const ExactArguments& arguments,
                      std::chrono::steady_clock::time_point started) {
  const Frontier frontier = built_frontier(problem, nullptr);
  const auto shortfall = static_cast<float>(problem.shortfall_weight);
  const auto excess = static_cast<float>(problem.excess_weight);
  // csv_comma alone is enough to ask for CSV, and it decides the style when both flags are set.
  const bool csv = arguments.csv || arguments.csv_comma;
  const CsvStyle style = arguments.csv_comma ? CSV_COMMA : CSV_POINT;
  if (arguments.frontier) {
    if (csv) {
      print_frontier_csv(frontier, problem.target, shortfall, excess, style);
    } else {
      print_frontier_summary(frontier, problem.target, shortfall, excess, seconds_since(started));
    }
  } else if (arguments.sensitivity) {
    // The capacity passed below is this vector's whole size; count then sizes best, which runs
    // parallel to targets.
    std::vector<float> targets(MAX_TARGETS + 1);
    const int count = targets_in_range(arguments.targets_first, arguments.targets_last,
                                       arguments.targets_step, targets.data(), MAX_TARGETS + 1);
    std::vector<int> best(static_cast<std::size_t>(count));
    best_points_for_targets(frontier, targets.data(), count, shortfall, excess, best.data());
    if (csv) {
      print_sensitivity_csv(frontier, targets.data(), best.data(), count, shortfall, excess, style);
    } else {
      print_sensitivity_report(frontier, targets.data(), best.data(), count, shortfall, excess,
                               seconds_since(started));
    }
  }
  free_frontier(frontier);
}
