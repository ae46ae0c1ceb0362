#pragma once

#include <cstdint>
#include <cstdio>

#include "exact/plan_count.h"
#include "reports/exact_results.h"
#include "reports/svg_chart.h"

// Everything the HTML report shows. The chart input holds the files the tables came from, the
// curve, the target and weights, the optimum and the given plan.
struct HtmlReportInput {
  const float* const* production;
  const float* const* npv;
  int n;
  int m;
  const unsigned char* allowed;  // nullptr: every option allowed
  PlanCount plan_count;
  ExactResults results;      // the optimum, the best plans and, with a given plan, the better ones
  const float* targets;      // the sensitivity around the target
  const int* target_points;  // the curve's point that is the optimum at each target
  int target_count;
  ChartInput chart;
};

// One self-contained page (styles inline, nothing fetched) that prints on A4 and reads on a
// phone: the tables, the parameters, the optimal plan mine by mine, the best plans, the check
// of the given plan, the optimum at each target and the chart. Results the search was stopped
// before proving are said to be so, first of all that the optimum is not proven.
void write_html_report(std::FILE* out, const HtmlReportInput& report);
