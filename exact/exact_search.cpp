#include "exact/exact_search.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "exact/better_completions.h"
#include "exact/box_bound.h"
#include "exact/equal_sums.h"
#include "exact/exact_completions.h"
#include "exact/exact_problem.h"
#include "exact/lagrangian_bound.h"
#include "exact/last_mines_bound.h"
#include "exact/search_tables.h"
#include "exact/starting_plan.h"
#include "exact/usable_processors.h"
#include "search/objective.h"

namespace {

// What a search is for: the optimum and its ties, the k best plans, or a count of better plans.
enum class Goal { optimum, k_best, count };

// threads stay busy to the end.
constexpr std::int64_t TASK_TARGET = 64;
// With threads left to choose, helpers start only once one thread has worked this long: below
// it starting them costs more than they save.
constexpr std::chrono::microseconds HELPERS_AFTER{5000};

// A selection met by the search with its value.
struct Ranked {
  float value;
  std::vector<std::int32_t> plan;
};

// Better value first, and among equal values the lexicographically smaller selection.
bool ranks_before(const Ranked& a, const Ranked& b) {
  return a.value > b.value || (a.value == b.value && a.plan < b.plan);
}

// What one thread has found. It takes tasks in increasing order, so within a thread the
// selections are met in lexicographic order. Each on its own cache line, as each thread writes
// its own often.
struct alignas(64) Worker {
  std::vector<std::int32_t> path;  // the options of the partial selection being visited
  float best_value = -INFINITY;    // optimum: best value met, how many reach it, the first of them
  PlanCount count;
  std::vector<std::int32_t> best_plan;
  std::uint64_t raised = 0;  // optimum: how often best_value rose
  std::uint64_t noted = 0;   // and count's last word (for the subtrees' notes)
  SubtreeMemo memo;          // optimum: what the subtrees of equal sums hold; count: the counts
                             // of equal sums where the last mines are keyed
  std::vector<Ranked> kept;  // best: the k best met, worst on top of the heap
  PlanCount better;          // count: selections met above the threshold
};

struct Shared {
  int k = 0;                            // best: how many to keep
  float threshold = 0.0f;               // count: the value to beat
  std::atomic<float> floor{-INFINITY};  // optimum: best value of any thread (or of a guess);
                                        // best: largest k-th best of any thread
  int split = 0;                        // a task fixes mines 0 ... split-1
  std::int64_t tasks = 1;
  std::atomic<bool>* stop = nullptr;  // set: every thread returns as soon as it sees it
  // For each task, set once all its plans are settled, and an upper bound on their values.
  std::unique_ptr<std::atomic<bool>[]> task_done;
  std::vector<double> task_bound;
  // count: the completions of the last mines, keyed to count them a partial plan at a time
  BetterCompletions* better_completions = nullptr;
  alignas(64) std::atomic<std::int64_t> next_task{0};  // apart from the often read floor
};

// Every value published is the objective of a real selection (or, for the k best, the k-th best
// of k real selections), so no thread prunes a subtree holding a result of the whole search.
void raise_floor(std::atomic<float>* floor, float value) {
  float seen = floor->load(std::memory_order_relaxed);
  while (seen < value && !floor->compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
  }
}

// A subtree whose upper bound is below this value holds nothing the search needs. For the
// optimum ties must all be counted, so only values strictly below the best found are dropped.
// For the k best a full heap also drops values equal to its worst, since a later selection of
// the same value comes after it in lexicographic order; another thread's k-th best drops only
// strictly lower values, as its selections may come later than this one's.
template <Goal goal>
double stop_value(const Shared& shared, const Worker& worker) {
  if constexpr (goal == Goal::optimum) {
    return std::max(worker.best_value, shared.floor.load(std::memory_order_relaxed));
  } else if constexpr (goal == Goal::k_best) {
    double stop = shared.floor.load(std::memory_order_relaxed);
    if (static_cast<int>(worker.kept.size()) == shared.k) {
      stop =
          std::max(stop, std::nextafter(static_cast<double>(worker.kept.front().value), INFINITY));
    }
    return stop;
  } else {
    return std::nextafter(static_cast<double>(shared.threshold), INFINITY);
  }
}

// `count` selections of value `value`, the first of them in worker->path, which the caller has
// completed to all n mines. A thread meets selections in lexicographic order, so an equal value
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

// The selection in worker->path, completed to all n mines. A full heap takes it only for a
// value above its worst: an equal value comes after every selection this thread met before.
void keep_selection(Worker* worker, Shared* shared, float value) {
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

template <Goal goal>
void explore(const ExactProblem& problem, const SearchTables& tables, Shared* shared,
             Worker* worker, int depth, float npv, float production);

// A subtree over the grouped last mines in which no sum is rounded (see exact_completions.h):
// each group's value, formed in double without rounding, is the float objective of every
// completion in it.
template <Goal goal>
void value_groups(const ExactProblem& problem, const SearchTables& tables, Shared* shared,
                  Worker* worker, float npv, float production) {
  const double target = problem.target;
  double group_best = -INFINITY;
  std::int64_t count = 0;
  std::int64_t first = 0;
  for (const CompletionGroup& group : tables.groups) {
    const double total = production + group.production;
    const double penalty = total < target   ? (target - total) * problem.shortfall_weight
                           : total > target ? (total - target) * problem.excess_weight
                                            : 0.0;
    const double value = npv + group.npv - penalty;
    if constexpr (goal == Goal::optimum) {
      if (value > group_best) {
        group_best = value;
        count = group.count;
        first = group.first_rank;
      } else if (value == group_best) {
        count += group.count;
        first = std::min(first, group.first_rank);
      }
    } else {
      if (value > shared->threshold) {
        add_plans(&worker->better, static_cast<std::uint64_t>(group.count));
      }
    }
  }
  if constexpr (goal == Goal::optimum) {
    const auto value = static_cast<float>(group_best);
    if (group_best >= stop_value<goal>(*shared, *worker)) {
      if (value > worker->best_value) {
        // The first completion's options are the digits of its rank in base m.
        for (int j = problem.n - 1; j >= problem.n - tables.last_mines; --j) {
          worker->path[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(first % problem.m);
          first /= problem.m;
        }
      }
      note_optimum(worker, shared, value, static_cast<std::uint64_t>(count));
    }
  }
}

// The partial selection of mines 0 ... depth-1 in worker->path, with float sums npv and
// production (formed as `objective` forms them): bounded, then counted whole, dropped or explored.
template <Goal goal>
void settle(const ExactProblem& problem, const SearchTables& tables, Shared* shared, Worker* worker,
            int depth, float npv, float production) {
  const int n = problem.n;
  const int remaining = n - depth;
  const double stop = stop_value<goal>(*shared, *worker);
  // The Lagrangian bound first: it costs a binary search where the box costs four sums over the
  // remaining mines, and on large tables it drops most subtrees alone.
  if (tables.lagrangian &&
      proven_lagrangian_bound(problem, tables, depth, npv, production) < stop) {
    return;
  }
  if (tables.box) {
    const BoxSums sums =
        box_sums(npv, production, tables.npv_low.data(), tables.npv_high.data(),
                 tables.production_low.data(), tables.production_high.data(), depth, n);
    const float production_low = sums.production_low;
    const float production_high = sums.production_high;
    const float npv_high = sums.npv_high;
    const float upper = box_upper(npv_high, production_low, production_high, problem.target,
                                  problem.shortfall_weight, problem.excess_weight);
    if (upper < stop) {
      return;
    }
    if constexpr (goal != Goal::k_best) {
      const float lower = box_lower(sums.npv_low, production_low, production_high, problem.target,
                                    problem.shortfall_weight, problem.excess_weight);
      if constexpr (goal == Goal::optimum) {
        if (lower == upper) {
          // Every completion has this value; the first of them stands for all.
          float first_npv = npv;
          float first_production = production;
          for (int j = depth; j < n; ++j) {
            first_npv += problem.npv[j][tables.first_option[j]];
            first_production += problem.production[j][tables.first_option[j]];
          }
          const float value = value_less_penalty(first_npv, first_production, problem.target,
                                                 problem.shortfall_weight, problem.excess_weight);
          if (value > worker->best_value) {
            std::copy(tables.first_option.begin() + depth, tables.first_option.end(),
                      worker->path.begin() + depth);
          }
          note_optimum(worker, shared, value, tables.count[remaining]);
          return;
        }
      } else {
        if (lower > shared->threshold) {
          add_plans(&worker->better, tables.count[remaining]);
          return;
        }
      }
    }
  }
  if (remaining <= tables.last_mines &&
      last_mines_bound(tables.completions[remaining], npv, production, problem.target,
                       problem.shortfall_weight, problem.excess_weight) +
              completion_margin(problem, tables, depth, npv, production) <
          stop) {
    return;
  }
  if constexpr (goal == Goal::count) {
    std::uint64_t better = 0;
    if (shared->better_completions != nullptr && remaining <= shared->better_completions->mines &&
        count_better_completions(problem, tables, shared->better_completions, &worker->memo, depth,
                                 npv, production, shared->threshold, &better)) {
      add_plans(&worker->better, better);
      return;
    }
  }
  if constexpr (goal != Goal::k_best) {
    if (remaining == tables.last_mines && !tables.groups.empty()) {
      value_groups<goal>(problem, tables, shared, worker, npv, production);
      return;
    }
  }
  explore<goal>(problem, tables, shared, worker, depth, npv, production);
}

// The same, through what an earlier partial plan of equal sums found (see equal_sums.h).
template <Goal goal>
void visit(const ExactProblem& problem, const SearchTables& tables, Shared* shared, Worker* worker,
           int depth, float npv, float production) {
  if (shared->stop->load(std::memory_order_relaxed)) {
    return;
  }
  if constexpr (goal == Goal::optimum) {
    if (!worker->memo.entries.empty() && problem.n - depth <= tables.memo_remaining) {
      const auto npv_bits = std::bit_cast<std::uint32_t>(npv);
      const auto production_bits = std::bit_cast<std::uint32_t>(production);
      SubtreeEntry& entry =
          worker->memo.entries[subtree_slot(worker->memo, depth, npv_bits, production_bits)];
      if (entry.depth == depth && entry.npv_bits == npv_bits &&
          entry.production_bits == production_bits) {
        // The entry's value was this thread's best when it was made and the best only rises,
        // so a value not below the pruning value is the best still.
        if (entry.count != 0 && entry.value >= stop_value<goal>(*shared, *worker)) {
          add_plans(&worker->count, entry.count);
          worker->noted = worker->count.word[0];
        }
        return;
      }
      const std::uint64_t raised_before = worker->raised;
      const std::uint64_t noted_before = worker->noted;
      // Once the search is stopped, an unfinished subtree's entry is never read: every visit
      // returns at once.
      settle<goal>(problem, tables, shared, worker, depth, npv, production);
      entry = {npv_bits, production_bits, depth, worker->best_value,
               worker->raised != raised_before ? worker->noted : worker->noted - noted_before};
      return;
    }
  }
  settle<goal>(problem, tables, shared, worker, depth, npv, production);
}

template <Goal goal>
void explore(const ExactProblem& problem, const SearchTables& tables, Shared* shared,
             Worker* worker, int depth, float npv, float production) {
  const float* npv_row = problem.npv[depth];
  const float* production_row = problem.production[depth];
  const unsigned char* allowed_row =
      tables.allowed.data() + static_cast<std::size_t>(depth) * problem.m;
  if (depth + 1 < problem.n) {
    // Most children fall to the Lagrangian bound; at this node's own lambda it costs no search
    // of the table, and a child it drops would drop itself at its least bound.
    int screen = -1;
    double screen_weight = 0.0;
    if (tables.lagrangian) {
      const LagrangianValue own =
          lagrangian_bound(tables.lagrangian_table, depth, npv, production, problem.target);
      screen = own.index;
      screen_weight = std::fabs(own.lambda);
    }
    for (int k = 0; k < problem.m; ++k) {
      if (allowed_row[k] != 0) {
        const float child_npv = npv + npv_row[k];
        const float child_production = production + production_row[k];
        if (screen >= 0 && lagrangian_bound_at(tables.lagrangian_table, screen, depth + 1,
                                               child_npv, child_production, problem.target) +
                                   completion_margin(problem, tables, depth + 1, child_npv,
                                                     child_production, screen_weight) <
                               stop_value<goal>(*shared, *worker)) {
          continue;
        }
        worker->path[static_cast<std::size_t>(depth)] = k;
        visit<goal>(problem, tables, shared, worker, depth + 1, child_npv, child_production);
      }
    }
    return;
  }
  double stop = stop_value<goal>(*shared, *worker);
  for (int k = 0; k < problem.m; ++k) {
    if (allowed_row[k] == 0) {
      continue;
    }
    const float value =
        value_less_penalty(npv + npv_row[k], production + production_row[k], problem.target,
                           problem.shortfall_weight, problem.excess_weight);
    if (value < stop) {
      continue;
    }
    if constexpr (goal == Goal::optimum) {
      if (value == worker->best_value) {
        add_one_plan(&worker->count);
        ++worker->noted;
        continue;
      }
      worker->path[static_cast<std::size_t>(depth)] = k;
      note_optimum(worker, shared, value, std::uint64_t{1});
    } else if constexpr (goal == Goal::k_best) {
      worker->path[static_cast<std::size_t>(depth)] = k;
      keep_selection(worker, shared, value);
    } else {
      // Not only value >= stop: an overflowing plan's infinite value does not beat an infinite
      // threshold, nor does a value that is not a number beat any.
      if (shared->threshold < value) {
        add_one_plan(&worker->better);
      }
      continue;
    }
    stop = stop_value<goal>(*shared, *worker);
  }
}

// Task `task` fixes mines 0 ... split-1 to the digits of `task` in base m.
template <Goal goal>
void run_task(const ExactProblem& problem, const SearchTables& tables, Shared* shared,
              Worker* worker, std::int64_t task) {
  for (int i = shared->split - 1; i >= 0; --i) {
    const auto option = static_cast<std::int32_t>(task % problem.m);
    task /= problem.m;
    if (tables.allowed[static_cast<std::size_t>(i) * problem.m + option] == 0) {
      return;
    }
    worker->path[static_cast<std::size_t>(i)] = option;
  }
  float npv = 0.0f;
  float production = 0.0f;
  for (int i = 0; i < shared->split; ++i) {
    npv += problem.npv[i][worker->path[static_cast<std::size_t>(i)]];
    production += problem.production[i][worker->path[static_cast<std::size_t>(i)]];
  }
  visit<goal>(problem, tables, shared, worker, shared->split, npv, production);
}

template <Goal goal>
void work(const ExactProblem& problem, const SearchTables& tables, Shared* shared, Worker* worker) {
  // In the thread that uses it, so that a helper never started costs nothing.
  if ((goal == Goal::optimum || goal == Goal::count) && tables.memo_remaining > 0) {
    worker->memo.entries.assign(SUBTREE_MEMO_ENTRIES, SubtreeEntry{});
  }
  for (std::int64_t task = shared->next_task++; task < shared->tasks; task = shared->next_task++) {
    run_task<goal>(problem, tables, shared, worker, task);
    if (!shared->stop->load()) {
      shared->task_done[task].store(true);
    }
  }
}

// An upper bound on every allowed completion of the partial selection of mines 0 ... depth-1
// with float sums npv and production: the box bound and the Lagrangian bound with its rounding
// margin, as visit uses them; infinity when neither holds (a negative weight).
double subtree_bound(const ExactProblem& problem, const SearchTables& tables, int depth, float npv,
                     float production) {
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

// The bound of each task's subtree; a task whose first options are not allowed holds no plan.
void bound_tasks(const ExactProblem& problem, const SearchTables& tables, Shared* shared) {
  shared->task_bound.assign(static_cast<std::size_t>(shared->tasks), -INFINITY);
  std::vector<std::int32_t> options(static_cast<std::size_t>(shared->split));
  for (std::int64_t task = 0; task < shared->tasks; ++task) {
    std::int64_t rest = task;
    bool allowed = true;
    for (int i = shared->split - 1; i >= 0; --i) {
      options[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(rest % problem.m);
      rest /= problem.m;
      allowed = allowed && tables.allowed[static_cast<std::size_t>(i) * problem.m +
                                          options[static_cast<std::size_t>(i)]] != 0;
    }
    if (!allowed) {
      continue;
    }
    float npv = 0.0f;
    float production = 0.0f;
    for (int i = 0; i < shared->split; ++i) {
      npv += problem.npv[i][options[static_cast<std::size_t>(i)]];
      production += problem.production[i][options[static_cast<std::size_t>(i)]];
    }
    shared->task_bound[static_cast<std::size_t>(task)] =
        subtree_bound(problem, tables, shared->split, npv, production);
  }
}

// What the search has settled: the share of the tasks done and the least upper bound it can
// prove on the plans of the others, at least `found`, the best value met.
struct Settled {
  double share;
  double upper_bound;
};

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

// The progress line on standard error: the best fo so far, the bound, the gap and the share of
// the tree settled.
void print_progress(const Shared& shared, const SearchStop& stop, bool optimum) {
  const double found = shared.floor.load();
  const Settled now = settled(shared, found);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - stop.started;
  if (!optimum) {
    std::fprintf(stderr, "lavra-exato: %.1f s; %.1f %% da arvore resolvida\n", elapsed.count(),
                 100.0 * now.share);
    return;
  }
  std::fprintf(stderr,
               "lavra-exato: %.1f s; melhor fo ate agora %f; limite superior %f; diferenca %.2f "
               "%%; %.1f %% da arvore resolvida\n",
               elapsed.count(), found, now.upper_bound,
               found != 0.0 ? 100.0 * (now.upper_bound - found) / std::fabs(found) : 0.0,
               100.0 * now.share);
}

// Runs every task on `threads` threads and leaves each thread's findings in workers. With
// threads chosen automatically (`adaptive`), a starter thread waits HELPERS_AFTER and starts the
// helpers only if the search is still running then, even in the middle of the calling thread's
// first task; the results do not depend on how many ran.
template <Goal goal>
void run_tasks(const ExactProblem& problem, const SearchTables& tables, Shared* shared,
               std::vector<Worker>* workers, int threads, bool adaptive, SearchStop* stop) {
  shared->split = 0;
  shared->tasks = 1;
  while (shared->split < problem.n - 1 && shared->tasks < TASK_TARGET) {
    ++shared->split;
    shared->tasks *= problem.m;
  }
  shared->stop = &stop->requested;
  shared->task_done =
      std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(shared->tasks));
  const bool watched =
      stop->progress || stop->deadline != std::chrono::steady_clock::time_point::max();
  if (watched) {
    bound_tasks(problem, tables, shared);
  }
  // A deadline already past stops the search before it starts, whatever the table.
  if (std::chrono::steady_clock::now() >= stop->deadline) {
    stop->requested.store(true);
  }
  if (threads > shared->tasks) {
    threads = static_cast<int>(shared->tasks);
  }
  workers->assign(static_cast<std::size_t>(threads), Worker{});
  for (Worker& worker : *workers) {
    worker.path.assign(static_cast<std::size_t>(problem.n), 0);
  }
  std::vector<std::thread> helpers;
  auto start_helpers = [&] {
    try {
      for (int i = 1; i < threads; ++i) {
        helpers.emplace_back(work<goal>, std::cref(problem), std::cref(tables), shared,
                             &(*workers)[i]);
      }
    } catch (const std::system_error&) {
      // Fewer threads give the same results, only later.
    }
  };
  if (threads > 1 && !adaptive) {
    start_helpers();
  }
  std::mutex start_mutex;
  std::condition_variable finished_signal;
  bool finished = false;
  std::thread starter;
  if ((threads > 1 && adaptive) || watched) {
    try {
      // Wakes to start the helpers, to stop at the deadline and to print the progress line,
      // after about a second and then twice a second.
      starter = std::thread([&] {
        using clock = std::chrono::steady_clock;
        const auto begun = clock::now();
        bool helpers_due = threads > 1 && adaptive;
        auto next_progress = stop->started + std::chrono::seconds(1);
        std::unique_lock<std::mutex> lock(start_mutex);
        for (;;) {
          auto wake = helpers_due ? begun + HELPERS_AFTER : clock::time_point::max();
          if (watched) {
            wake = std::min({wake, stop->deadline, clock::now() + std::chrono::milliseconds(100)});
          }
          if (finished_signal.wait_until(lock, wake, [&] { return finished; })) {
            return;
          }
          const auto now = clock::now();
          if (helpers_due && now >= begun + HELPERS_AFTER) {
            helpers_due = false;
            start_helpers();
          }
          if (now >= stop->deadline) {
            stop->requested.store(true);
          }
          if (stop->progress && now >= next_progress) {
            next_progress = now + std::chrono::milliseconds(500);
            print_progress(*shared, *stop, goal == Goal::optimum);
          }
          if (!helpers_due && !watched) {
            return;
          }
        }
      });
    } catch (const std::system_error&) {
      // One thread gives the same results, only later.
    }
  }
  work<goal>(problem, tables, shared, &(*workers)[0]);
  if (starter.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(start_mutex);
      finished = true;
    }
    finished_signal.notify_one();
    starter.join();
  }
  for (auto& helper : helpers) {
    helper.join();
  }
  stop->completed = true;
  for (std::int64_t task = 0; task < shared->tasks; ++task) {
    stop->completed = stop->completed && shared->task_done[task].load();
  }
  if (!stop->completed && shared->task_bound.empty()) {
    bound_tasks(problem, tables, shared);
  }
}

int thread_count(int threads) {
  return threads > 0 ? threads : usable_processors();
}

void write_selection(const std::vector<std::int32_t>& plan, std::int32_t* selection) {
  std::copy(plan.begin(), plan.end(), selection);
}

}  // namespace

Optimum exact_optimum(const ExactProblem& problem, SearchBounds bounds, int threads,
                      std::int32_t* best_selection, SearchStop* stop) {
  SearchStop never;
  stop = stop != nullptr ? stop : &never;
  const SearchTables tables = build_search_tables(problem, bounds);
  Shared shared;
  std::vector<std::int32_t> start(tables.first_option);
  const float start_value =
      bounds.improve_first_plan
          ? starting_plan(problem, tables, &start)
          : objective(start.data(), problem.production, problem.npv, problem.n, problem.target,
                      problem.shortfall_weight, problem.excess_weight);
  shared.floor = start_value;
  std::vector<Worker> workers;
  run_tasks<Goal::optimum>(problem, tables, &shared, &workers, thread_count(threads), threads <= 0,
                           stop);

  // Among equal values each thread's first plan competes for the lexicographically smallest.
  Optimum optimum{-INFINITY, {}};
  const std::vector<std::int32_t>* plan = nullptr;
  for (const Worker& worker : workers) {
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
    // Stopped before any thread met the starting plan's value: that plan, met once.
    optimum = {start_value, plan_count_of(1)};
    plan = &start;
  }
  write_selection(*plan, best_selection);
  if (!stop->completed) {
    stop->upper_bound = settled(shared, optimum.value).upper_bound;
  }
  return optimum;
}

int best_selections(const ExactProblem& problem, SearchBounds bounds, int threads, int k,
                    std::int32_t* plans, float* values, SearchStop* stop) {
  if (k <= 0) {
    return 0;
  }
  SearchStop never;
  stop = stop != nullptr ? stop : &never;
  const SearchTables tables = build_search_tables(problem, bounds);
  Shared shared;
  shared.k = tables.count[problem.n] < plan_count_of(static_cast<std::uint64_t>(k))
                 ? static_cast<int>(tables.count[problem.n].word[0])
                 : k;
  std::vector<Worker> workers;
  run_tasks<Goal::k_best>(problem, tables, &shared, &workers, thread_count(threads), threads <= 0,
                          stop);

  std::vector<Ranked> all;
  for (const Worker& worker : workers) {
    all.insert(all.end(), worker.kept.begin(), worker.kept.end());
  }
  std::sort(all.begin(), all.end(), ranks_before);
  const int written = std::min(shared.k, static_cast<int>(all.size()));
  for (int j = 0; j < written; ++j) {
    values[j] = all[static_cast<std::size_t>(j)].value;
    write_selection(all[static_cast<std::size_t>(j)].plan,
                    plans + static_cast<std::ptrdiff_t>(j) * problem.n);
  }
  return written;
}

PlanCount count_better_selections(const ExactProblem& problem, SearchBounds bounds, int threads,
                                  float value, SearchStop* stop) {
  if (std::isnan(value)) {
    return {};  // nothing compares greater
  }
  SearchStop never;
  stop = stop != nullptr ? stop : &never;
  const SearchTables tables = build_search_tables(problem, bounds);
  Shared shared;
  shared.threshold = value;
  BetterCompletions completions =
      bounds.last_mines ? better_completions_for(problem, tables) : BetterCompletions{};
  shared.better_completions = completions.mines > 0 ? &completions : nullptr;
  std::vector<Worker> workers;
  run_tasks<Goal::count>(problem, tables, &shared, &workers, thread_count(threads), threads <= 0,
                         stop);
  PlanCount better;
  for (const Worker& worker : workers) {
    add_plans(&better, worker.better);
  }
  return better;
}
