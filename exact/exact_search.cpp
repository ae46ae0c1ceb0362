#include "exact/exact_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "exact/best_plan_count.h"
#include "exact/better_by_sums.h"
#include "exact/better_completions.h"
#include "exact/bound_dive.h"
#include "exact/prepared_tables.h"
#include "exact/progress.h"
#include "exact/starting_plan.h"
#include "exact/thread_findings.h"
#include "exact/thread_scheduling.h"
#include "search/objective.h"

namespace {

// One search of the problem: its tables, what its threads share and what each found. Each entry
// point builds it, sets what its goal shares, runs it and merges the workers' findings.
struct SearchRun {
  SearchRun(const ExactProblem& problem, ExactBounds bounds, const ExactRequest* caller_request,
            ExactSummary* caller_summary)
      : request(caller_request != nullptr ? caller_request : &unlimited),
        summary(caller_summary != nullptr ? caller_summary : &unread),
        tables(build_prepared_tables(problem, bounds)) {}
  ExactRequest unlimited;  // the request of a caller that gave none
  ExactSummary unread;     // the summary of a caller that asked for none
  const ExactRequest* request;
  ExactSummary* summary;
  const PreparedTables tables;
  Shared shared;
  std::vector<Worker> workers;
};

template <Goal goal>
void run_search(const ExactProblem& problem, int threads, SearchRun* run) {
  run->summary->completed =
      run_tasks<goal>(problem, run->tables, &run->shared, &run->workers, threads, *run->request);
}

void write_plan(const std::vector<std::int32_t>& plan, std::int32_t* to) {
  std::copy(plan.begin(), plan.end(), to);
}

}  // namespace

Optimum exact_optimum(const ExactProblem& problem, ExactBounds bounds, int threads,
                      std::int32_t* optimum_plan, const ExactRequest* request,
                      ExactSummary* summary) {
  require_exact_limits(problem.n, problem.m);
  SearchRun run(problem, bounds, request, summary);
  std::vector<std::int32_t> start(run.tables.first_option);
  const float start_value =
      bounds.improve_first_plan
          ? starting_plan(problem, run.tables, &start)
          : objective(start.data(), problem.production, problem.npv, problem.n, problem.target,
                      problem.shortfall_weight, problem.excess_weight);
  run.shared.floor = start_value;
  run.shared.start = {start_value, start};
  run_search<Goal::optimum>(problem, threads, &run);

  // Among equal values each thread's first plan competes for the lexicographically smallest.
  Optimum optimum{-INFINITY, {}};
  const std::vector<std::int32_t>* plan = nullptr;
  for (const Worker& worker : run.workers) {
    if (worker.count.used == 0) {
      continue;
    }
    if (plan == nullptr || worker.best_value > optimum.value) {
      optimum = {worker.best_value, worker.count};
      plan = &worker.best_plan;
    } else if (worker.best_value == optimum.value) {
      add_plans(&optimum.count, worker.count);
      plan =
          std::min(plan, &worker.best_plan, [](const auto* a, const auto* b) { return *a < *b; });
    }
  }
  if (plan == nullptr) {
    // Ended before any thread met the starting plan's value: that plan, met once.
    optimum = {start_value, plan_count_of(1)};
    plan = &start;
  }
  write_plan(*plan, optimum_plan);
  if (!run.summary->completed) {
    run.summary->upper_bound = settled(run.shared, optimum.value).upper_bound;
  }
  return optimum;
}

int best_plans(const ExactProblem& problem, ExactBounds bounds, int threads, int k,
               std::int32_t* plans, float* values, const ExactRequest* request,
               ExactSummary* summary) {
  require_exact_limits(problem.n, problem.m);
  if (k <= 0) {
    return 0;
  }
  SearchRun run(problem, bounds, request, summary);
  const PlanCount& allowed_plans = run.tables.count[problem.n];
  run.shared.k = best_plan_count(k, allowed_plans);
  if (bounds.improve_first_plan && run.tables.lagrangian_table.count > 0) {
    run.shared.floor = dive_for_kth_best_value(problem, run.tables, run.shared.k);
  }
  run_search<Goal::k_best>(problem, threads, &run);

  std::vector<Ranked> all;
  for (const Worker& worker : run.workers) {
    all.insert(all.end(), worker.kept.begin(), worker.kept.end());
  }
  std::sort(all.begin(), all.end(), ranks_before);
  const int written = std::min(run.shared.k, static_cast<int>(all.size()));
  for (int j = 0; j < written; ++j) {
    values[j] = all[static_cast<std::size_t>(j)].value;
    write_plan(all[static_cast<std::size_t>(j)].plan,
               plans + static_cast<std::ptrdiff_t>(j) * problem.n);
  }
  if (!run.summary->completed) {
    // A plan not written lies in a task not settled, or was pruned or dropped below the floor
    // (the k-th best of k real plans), or was kept by a thread yet ranked after the k written.
    const double below_written =
        written == run.shared.k ? static_cast<double>(values[written - 1]) : -INFINITY;
    run.summary->upper_bound =
        std::max(settled(run.shared, run.shared.floor.load()).upper_bound, below_written);
  }
  return written;
}

PlanCount count_better_plans(const ExactProblem& problem, ExactBounds bounds, int threads,
                             float value, const ExactRequest* request, ExactSummary* summary) {
  require_exact_limits(problem.n, problem.m);
  if (std::isnan(value)) {
    return {};  // nothing compares greater
  }
  SearchRun run(problem, bounds, request, summary);
  run.shared.threshold = value;
  BetterCompletions completions =
      bounds.last_mines ? better_completions_for(problem, run.tables) : BetterCompletions{};
  run.shared.better_completions = completions.mines > 0 ? &completions : nullptr;
  if (bounds.distinct_sums) {
    PlanCount better;
    int walked_from = -1;
    const SumsOutcome outcome = count_better_by_sums(
        problem, run.tables, run.shared.better_completions, value, *run.request, threads,
        sum_limit_for(run.tables.count[static_cast<std::size_t>(problem.n)].used), &better,
        &run.summary->better_at_most, &walked_from);
    run.summary->completed = outcome == SumsOutcome::counted;
    run.summary->has_better_bound = true;
    return better;
  }
  run_search<Goal::count>(problem, threads, &run);
  PlanCount better;
  for (const Worker& worker : run.workers) {
    add_plans(&better, worker.better);
  }
  return better;
}
