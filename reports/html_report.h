#pragma once

#include <cstdint>
#include <cstdio>

#include "exact/optimum.h"
#include "exact/plan_count.h"
#include "reports/svg_chart.h"

// Everything the HTML report shows. The chart input holds the curve, the target and weights, the
// optimum and the given plan.
struct HtmlReportInput {
  const char* production_file;
  const char* npv_file;
  const float* const* production;
  const float* const* npv;
  int n;
  int m;
  const unsigned char* allowed;  // nullptr: every option allowed
  PlanCount plan_count;
  Optimum optimum;                 // the exact search's value and how many plans tie with it
  const std::int32_t* best_plans;  // best_count plans, best first (plan j at j * n)
  const float* best_values;
  int best_count;
  const float* targets;      // the sensitivity around the target
  const int* target_points;  // the curve's point that is the optimum at each target
  int target_count;
  PlanCount better_than_given;  // when the chart has a given plan
  ChartInput chart;
};

// One self-contained page (styles inline, nothing fetched) that prints on A4 and reads on a
// phone: the tables, the parameters, the optimal plan mine by mine, the best plans, the check
// of the given plan, the optimum at each target and the chart.
void write_html_report(std::FILE* out, const HtmlReportInput& report);
