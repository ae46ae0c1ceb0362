/*
 * Sums the plan's production and NPV once, then derives the penalty and the value from those same
 * totals, with the problem's target and weights, so the figures agree.
 */
#include "reports/plan_figures.h"

PlanFigures plan_figures(const ExactProblem& problem, const std::int32_t* plan) {
  PlanFigures figures{};
  figures.totals = selection_totals(plan, problem.production, problem.npv, problem.n);
  figures.penalty = production_penalty(figures.totals.production, problem.target,
                                       problem.shortfall_weight, problem.excess_weight);
  figures.value = value_less_penalty(figures.totals.npv, figures.totals.production, problem.target,
                                     problem.shortfall_weight, problem.excess_weight);
  return figures;
}
