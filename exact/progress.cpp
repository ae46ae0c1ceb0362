/*
 * Turns the state the search threads share into an upper bound, a share of work done and lines on
 * standard error. bound_tasks has to fill task_bound before settled runs, because settled takes
 * the largest bound among the tasks not yet done. The printing functions build on settled, and
 * keep_unwatched_request calls them from inside a worker's own thread, where it also checks the
 * deadline. The floor, the best value so far, goes through as one loaded number, so the gap, the
 * bound and the chosen plan of a report all refer to the same fo.
 */
#include "exact/progress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "exact/bounds/box_bound.h"
#include "platform/progress_plan.h"
#include "platform/seconds_since.h"

namespace {

// An upper bound on every allowed completion of the partial plan of mines 0 ... depth-1
// with float sums npv and production: the box bound and the Lagrangian bound with its rounding
// margin, as visit uses them; infinity when neither holds (a negative weight).
double subtree_bound(const ExactProblem& problem, const PreparedTables& tables, int depth,
                     float npv, float production) {
  // Each bound holds by itself, so the smaller one holds too; starting from infinity lets either
  // be switched off without a special case.
  double bound = INFINITY;
  if (tables.box) {
    const BoxSums sums =
        box_sums(npv, production, tables.npv_low.data(), tables.npv_high.data(),
                 tables.production_low.data(), tables.production_high.data(), depth, problem.n);
    bound = box_upper(sums.npv_high, sums.production_low, sums.production_high, problem.target,
                      problem.shortfall_weight, problem.excess_weight);
  }
  if (tables.lagrangian) {
    bound = std::min(bound, proven_lagrangian_bound(problem, tables, depth, npv, production));
  }
  return bound;
}

}  // namespace

void bound_tasks(const ExactProblem& problem, const PreparedTables& tables, Shared* shared) {
  // A task whose prefix is not allowed keeps minus infinity, which can never raise the maximum
  // settled takes.
  shared->task_bound.assign(static_cast<std::size_t>(shared->tasks), -INFINITY);
  std::vector<std::int32_t> options(static_cast<std::size_t>(shared->split));
  for (std::int64_t task = 0; task < shared->tasks; ++task) {
    float npv = 0.0f;
    float production = 0.0f;
    if (task_prefix(problem, tables, shared->split, task, options.data(), &npv, &production)) {
      shared->task_bound[static_cast<std::size_t>(task)] =
          subtree_bound(problem, tables, shared->split, npv, production);
    }
  }
}

// Starts from `found`, so with all tasks done the bound equals the best value and the gap is 0.
// With 4 tasks, 3 of them done, `found` 100 and an open task bounded by 104, it returns a share of
// 0.75 and a bound of 104.
Settled settled(const Shared& shared, double found) {
  std::int64_t done = 0;
  double bound = found;
  for (std::int64_t task = 0; task < shared.tasks; ++task) {
    if (shared.task_done[task].load()) {
      ++done;
    } else {
      bound = std::max(bound, shared.task_bound[static_cast<std::size_t>(task)]);
    }
  }
  return {static_cast<double>(done) / static_cast<double>(shared.tasks), bound};
}

namespace {

// The progress line of the optimum's search, its best fo `found`.
void print_optimum_progress(const Shared& shared, std::chrono::steady_clock::time_point started,
                            double found) {
  const Settled now = settled(shared, found);
  const double elapsed = seconds_since(started);
  // The gap is relative to |found|, so it stays positive for a negative fo: found -200 and bound
  // -190 print 5.00 %. A found of 0 prints 0.00 instead of dividing by zero.
  std::fprintf(stderr,
               "lavra-exato: %.1f s; melhor fo ate agora %f; limite superior %f; diferenca %.2f "
               "%%; %.1f %% da arvore resolvida\n",
               elapsed, found, now.upper_bound,
               found != 0.0 ? 100.0 * (now.upper_bound - found) / std::fabs(found) : 0.0,
               100.0 * now.share);
}

}  // namespace

void print_progress(const Shared& shared, std::chrono::steady_clock::time_point started,
                    bool optimum) {
  if (!optimum) {
    print_share_progress(started, settled(shared, shared.floor.load()).share);
    return;
  }
  print_optimum_progress(shared, started, shared.floor.load());
}

void keep_unwatched_request(Shared* shared, const Worker& worker, bool optimum) {
  const auto now = std::chrono::steady_clock::now();
  // Checked before the early return below, so the deadline holds even when progress is off or no
  // line is due.
  if (now >= shared->unwatched->deadline) {
    shared->deadline_passed.store(true);
  }
  if (!shared->unwatched->progress || now < shared->next_progress) {
    return;
  }
  // Counted from now and not from the time the line was due, so a late call prints one line and
  // not a burst of overdue ones.
  shared->next_progress = now + std::chrono::milliseconds(500);
  if (!optimum) {
    print_progress(*shared, shared->unwatched->started, false);
    return;
  }
  // One load of the floor for both lines, so that the plan is the one of the fo printed.
  const double found = shared->floor.load();
  print_optimum_progress(*shared, shared->unwatched->started, found);
  if (progress_carries_plan()) {
    const std::vector<std::int32_t>* plan = progress_plan(*shared, worker, found);
    if (plan != nullptr) {
      print_plan_progress(stderr, plan->data(), static_cast<int>(plan->size()));
    }
  }
}

const std::vector<std::int32_t>* progress_plan(const Shared& shared, const Worker& worker,
                                               double found) {
  // Widening a float to double is exact, so equality here means the very value that was loaded
  // from the floor.
  if (worker.count.used != 0 && static_cast<double>(worker.best_value) == found) {
    return &worker.best_plan;
  }
  if (!shared.start.plan.empty() && static_cast<double>(shared.start.value) == found) {
    return &shared.start.plan;
  }
  return nullptr;
}

void print_plan_progress(std::FILE* stream, const std::int32_t* plan, int n) {
  std::fputs("lavra-exato: melhor plano ate agora:", stream);
  for (int i = 0; i < n; ++i) {
    std::fprintf(stream, " %d", static_cast<int>(plan[i]));
  }
  std::fputc('\n', stream);
}

void print_share_progress(std::chrono::steady_clock::time_point started, double share) {
  std::fprintf(stderr, "lavra-exato: %.1f s; %.1f %% da arvore resolvida\n", seconds_since(started),
               100.0 * share);
}
