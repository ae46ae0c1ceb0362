#pragma once

#include <cstdint>
#include <string>

#include "exact/exact_search.h"
#include "reports/exact_results.h"
#include "tradeoff/frontier.h"

// What lavra-exato's workbook shows: the problem, the files its tables came from, the count of
// allowed plans, the searches' results (the optimum always, the best plans when listed), and the
// curve and the optimum at each target when the run shows them.
struct WorkbookInput {
  ExactProblem problem;
  const char* production_source;  // the files the tables were read from, as in the chart
  const char* npv_source;
  PlanCount plan_count;
  ExactResults results;
  const Frontier* frontier;  // the curve, for the sheets below; nullptr without one
  bool shows_curve;          // the curve's sheet and its chart
  int target_count;          // targets of the optimum-at-each-target sheet; 0 without one
  const float* targets;
  const int* target_points;  // the curve's best point at each target
};

// The sheets' names, in the workbook's order; a sheet whose results the run does not show is
// left out.
inline constexpr const char* PLAN_SHEET = "Plano";
inline constexpr const char* PARAMETERS_SHEET = "Parametros";
inline constexpr const char* BEST_PLANS_SHEET = "Melhores";
inline constexpr const char* CURVE_SHEET = "Curva";
inline constexpr const char* TARGETS_SHEET = "Metas";

// The .xlsx workbook's bytes (workbook/workbook_file.h): "Plano", the optimal plan mine by mine
// with its totals, penalty and fo, the count of plans of that value and whether it is proven;
// "Parametros", the tables' files, their size, the target, the weights and the constraints;
// "Melhores", the best plans, when listed; "Curva", the curve with its chart, when given; "Metas",
// the optimum at each target, when given. Every figure is the float the console prints.
std::string results_workbook(const WorkbookInput& input);
