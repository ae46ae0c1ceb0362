#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "exact/better_completions.h"
#include "exact/equal_sums.h"
#include "exact/exact_problem.h"
#include "exact/exact_request.h"
#include "exact/plan_count.h"
#include "exact/prepared_tables.h"

// What each thread of the exact search holds, what the threads share, and how a plan met
// ranks against those already found. The search's tree walk, its threads and its progress read
// and write these; nothing here walks the tree.

// What a search is for: the optimum and its ties, the k best plans, or a count of better plans.
enum class Goal { optimum, k_best, count };

// A plan met by the search with its value.
struct Ranked {
  float value;
  std::vector<std::int32_t> plan;
};

// Better value first, and among equal values the lexicographically smaller plan.
inline bool ranks_before(const Ranked& a, const Ranked& b) {
  return a.value > b.value || (a.value == b.value && a.plan < b.plan);
}

// What one thread has found. It takes tasks in increasing order, so within a thread the
// plans are met in lexicographic order. Each on its own cache line, as each thread writes
// its own often.
struct alignas(64) Worker {
  std::vector<std::int32_t> path;  // the options of the partial plan being visited
  float best_value = -INFINITY;    // optimum: best value met, how many reach it, the first of them
  PlanCount count;
  std::vector<std::int32_t> best_plan;
  std::uint64_t raised = 0;  // optimum: how often best_value rose
  std::uint64_t noted = 0;   // and count's last word (for the subtrees' notes)
  SubtreeMemo memo;          // optimum: what the subtrees of equal sums hold; count: the counts
                             // of equal sums where the last mines are keyed
  std::vector<Ranked> kept;  // k best: the k best met, worst on top of the heap
  PlanCount better;          // count: plans met above the threshold
  std::uint32_t visits = 0;  // the partial plans visited, counted only when the search is unwatched
};

struct Shared {
  int k = 0;                            // k best: how many to keep
  float threshold = 0.0f;               // count: the value to beat
  std::atomic<float> floor{-INFINITY};  // optimum: best value of any thread (or of a guess);
                                        // k best: largest k-th best of any thread
  int split = 0;                        // a task fixes mines 0 ... split-1
  std::int64_t tasks = 1;
  // Either set, every thread returns as soon as it sees it: the caller's flag of Ctrl-C, and the
  // deadline's, which the watcher sets once the deadline has passed.
  const std::atomic<bool>* interrupted = nullptr;
  std::atomic<bool> deadline_passed{false};
  // For each task, set once all its plans are settled, and an upper bound on their values.
  std::unique_ptr<std::atomic<bool>[]> task_done;
  std::vector<double> task_bound;
  // count: the completions of the last mines, keyed to count them a partial plan at a time
  BetterCompletions* better_completions = nullptr;
  alignas(64) std::atomic<std::int64_t> next_task{0};  // apart from the often read floor
  // With no watcher thread beside the search (a system of one thread, the page's), the request
  // whose deadline and progress line the one working thread keeps itself, every so many visits
  // and between its tasks; nullptr when a watcher keeps them or none is asked.
  const ExactRequest* unwatched = nullptr;
  std::chrono::steady_clock::time_point next_progress{};
  // optimum: the plan the floor started at (the starting plan), the best known until a thread
  // meets one of its value
  Ranked start{-INFINITY, {}};
};

// Task `task` fixes mines 0 ... split-1 to the digits of `task` in base m, mine split-1 the
// lowest: writes those options to options[0 ... split-1] and their float sums, formed as
// `objective` forms them, to *npv and *production. False, the sums unset, when one of the
// options is not allowed: the task holds no plan.
inline bool task_prefix(const ExactProblem& problem, const PreparedTables& tables, int split,
                        std::int64_t task, std::int32_t* options, float* npv, float* production) {
  for (int i = split - 1; i >= 0; --i) {
    const auto option = static_cast<std::int32_t>(task % problem.m);
    task /= problem.m;
    if (tables.allowed[static_cast<std::size_t>(i) * problem.m + option] == 0) {
      return false;
    }
    options[i] = option;
  }
  *npv = 0.0f;
  *production = 0.0f;
  for (int i = 0; i < split; ++i) {
    *npv += problem.npv[i][options[i]];
    *production += problem.production[i][options[i]];
  }
  return true;
}

// Whether the threads must return at once: the search was interrupted or its deadline passed.
// Once true it stays true, so a thread that returned for it sees it again after.
inline bool must_return(const Shared& shared) {
  return shared.interrupted->load(std::memory_order_relaxed) ||
         shared.deadline_passed.load(std::memory_order_relaxed);
}

// Every value published is the objective of a real plan (or, for the k best, the k-th best
// of k real plans), so no thread prunes a subtree holding a result of the whole search.
inline void raise_floor(std::atomic<float>* floor, float value) {
  float seen = floor->load(std::memory_order_relaxed);
  while (seen < value && !floor->compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
  }
}

// A subtree whose upper bound is below this value holds nothing the search needs. For the
// optimum ties must all be counted, so only values strictly below the best found are dropped.
// For the k best a full heap also drops values equal to its worst, since a later plan of
// the same value comes after it in lexicographic order; another thread's k-th best drops only
// strictly lower values, as its plans may come later than this one's.
template <Goal goal>
double pruning_value(const Shared& shared, const Worker& worker) {
  if constexpr (goal == Goal::optimum) {
    return std::max(worker.best_value, shared.floor.load(std::memory_order_relaxed));
  } else if constexpr (goal == Goal::k_best) {
    double pruning = shared.floor.load(std::memory_order_relaxed);
    if (static_cast<int>(worker.kept.size()) == shared.k) {
      pruning = std::max(pruning,
                         std::nextafter(static_cast<double>(worker.kept.front().value), INFINITY));
    }
    return pruning;
  } else {
    return std::nextafter(static_cast<double>(shared.threshold), INFINITY);
  }
}

// `count` plans of value `value`, the first of them in worker->path, which the caller has
// completed to all n mines. A thread meets plans in lexicographic order, so an equal value
// met later only adds to the count.
template <typename Count>
void note_optimum(Worker* worker, Shared* shared, float value, const Count& count) {
  if (value > worker->best_value) {
    worker->best_value = value;
    worker->count = PlanCount{};
    add_plans(&worker->count, count);
    worker->best_plan = worker->path;
    ++worker->raised;
    raise_floor(&shared->floor, value);
  } else if (value == worker->best_value) {
    add_plans(&worker->count, count);
  }
  worker->noted = worker->count.word[0];
}

// The plan in worker->path, completed to all n mines. A full heap takes it only for a
// value above its worst: an equal value comes after every plan this thread met before.
inline void keep_plan(Worker* worker, Shared* shared, float value) {
  auto& kept = worker->kept;
  const auto k = static_cast<std::size_t>(shared->k);
  if (kept.size() == k && value <= kept.front().value) {
    return;
  }
  kept.push_back({value, worker->path});
  std::push_heap(kept.begin(), kept.end(), ranks_before);
  if (kept.size() > k) {
    std::pop_heap(kept.begin(), kept.end(), ranks_before);
    kept.pop_back();
  }
  if (kept.size() == k) {
    raise_floor(&shared->floor, kept.front().value);
  }
}
