/*
 * Runs the exact searches a run needs and gathers their answers in one ExactResults. The arguments
 * choose which of three searches run and in what order, all of them under the same request. Plans
 * and values are written to the caller's buffers, and the results keep pointers into them, so the
 * buffers must outlive the results. A search that did not complete still leaves what it found,
 * marked as not proven.
 */
#include "programs/exato/search_results.h"

#include "exact/best_plan_count.h"
#include "exact/exact_search.h"
#include "search/objective.h"

namespace {

void search_optimum(const ExactProblem& problem, ResultBuffers buffers, const ExactRequest* request,
                    ExactResults* results) {
  ExactSummary summary;
  results->has_optimum = true;
  results->optimum =
      exact_optimum(problem, ExactBounds{}, 0, buffers.optimum_plan, request, &summary);
  results->optimum_plan = buffers.optimum_plan;
  results->optimum_proven = summary.completed;
  results->upper_bound = summary.upper_bound;
}

void search_best(const ExactProblem& problem, int count, ResultBuffers buffers,
                 const ExactRequest* request, ExactResults* results) {
  ExactSummary summary;
  results->has_best = true;
  results->best_count = best_plans(problem, ExactBounds{}, 0, count, buffers.best_plans,
                                   buffers.best_values, request, &summary);
  results->best_plans = buffers.best_plans;
  results->best_values = buffers.best_values;
  results->best_proven = summary.completed;
  results->best_bound = summary.upper_bound;
}

void search_better(const ExactProblem& problem, const std::int32_t* given,
                   const ExactRequest* request, ExactResults* results) {
  ExactSummary summary;
  // The given plan is valued by `objective` on the same tables, target and weights, and that value
  // is the mark the other plans are counted against.
  const float value = objective(given, problem.production, problem.npv, problem.n, problem.target,
                                problem.shortfall_weight, problem.excess_weight);
  results->has_better = true;
  results->better = count_better_plans(problem, ExactBounds{}, 0, value, request, &summary);
  results->better_proven = summary.completed;
  // A ceiling on the count is of use only when the search stopped; a completed one has the count
  // itself.
  results->has_better_most = !summary.completed && summary.has_better_bound;
  results->better_most = summary.better_at_most;
  // Stopped, the plans counted are only some of the better ones; the optimum's search may have
  // met more plans above the given one, all of its value, and the larger of two lower bounds is
  // one too.
  if (!results->better_proven && results->has_optimum && results->optimum.value > value &&
      results->better < results->optimum.count) {
    results->better = results->optimum.count;
  }
}

}  // namespace

int listed_best_plans(const ExactArguments& arguments, const PlanCount& allowed_plans) {
  if (arguments.best_count > 0) {
    return best_plan_count(arguments.best_count, allowed_plans);
  }
  // An HTML report without a number asked for starts from REPORT_BEST_PLANS, 10.
  return arguments.html_path != nullptr ? best_plan_count(REPORT_BEST_PLANS, allowed_plans) : 0;
}

ExactResults search_results(const ExactProblem& problem, const ExactArguments& arguments,
                            ResultBuffers buffers, const ExactRequest* request) {
  // Starts empty; each search sets its own has_ flag, which tells a result from a search that was
  // not run.
  ExactResults results{};
  const bool report = arguments.html_path != nullptr;
  // The workbook's first sheet is the optimum, whatever the console shows.
  const bool optimum_in_files = report || arguments.xlsx_path != nullptr;
  // The caller sizes the buffers by listed_best_plans from these same arguments, so this is both
  // the number to find and the room there is.
  const int best = buffers.best_room;
  if (shows_trade_off(arguments)) {
    if (optimum_in_files) {
      search_optimum(problem, buffers, request, &results);
    }
    if (report) {
      search_best(problem, best, buffers, request, &results);
    }
    return results;
  }
  // In this view, as in the one above, check_plan is not looked at: better plans are counted only
  // on the path below.
  if (arguments.best_count > 0) {
    search_best(problem, best, buffers, request, &results);
    if (optimum_in_files) {
      search_optimum(problem, buffers, request, &results);
    }
    return results;
  }
  // The optimum comes first here because search_better may raise its count from it.
  search_optimum(problem, buffers, request, &results);
  if (arguments.check_plan) {
    search_better(problem, arguments.plan, request, &results);
  }
  if (report) {
    search_best(problem, best, buffers, request, &results);
  }
  return results;
}
