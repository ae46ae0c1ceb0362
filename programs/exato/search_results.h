#pragma once

#include <cstdint>

#include "exact/exact_search.h"
#include "programs/exato/arguments.h"
#include "reports/exact_results.h"

// Best plans the HTML report lists when --melhores does not say.
inline constexpr int REPORT_BEST_PLANS = 10;

// How many best plans a run lists (0 when it shows none): --melhores K, or the report's, of the
// allowed plans.
int listed_best_plans(const ExactArguments& arguments, const PlanCount& allowed_plans);

// The buffers the results are written to: the optimum's plan (n options) and the best plans and
// their values, with room for `best_room` of them (listed_best_plans).
struct ResultBuffers {
  std::int32_t* optimum_plan;
  std::int32_t* best_plans;
  float* best_values;
  int best_room;
};

// Searches, each once and under `request`, what the run shows: the optimum unless the console shows
// only the best plans or the curve and there is no report or workbook; the best plans; the count of
// plans better than the given one. The console view's results come first, so that a time limit
// spent on them leaves the report's extra results unproven rather than the console's.
ExactResults search_results(const ExactProblem& problem, const ExactArguments& arguments,
                            ResultBuffers buffers, const ExactRequest* request);
