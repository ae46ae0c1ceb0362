#include "exact/thread_scheduling.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "exact/progress.h"
#include "exact/tree_walk.h"
#include "platform/usable_processors.h"

namespace {

// The work is cut into at least this many tasks (choices of the first mines), so that several
// threads stay busy to the end.
constexpr std::int64_t TASK_TARGET = 64;
// With threads left to choose, helpers start only once one thread has worked this long: below
// it starting them costs more than they save.
constexpr std::chrono::microseconds HELPERS_AFTER{5000};

template <Goal goal>
void run_task(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
              Worker* worker, std::int64_t task) {
  float npv = 0.0f;
  float production = 0.0f;
  if (task_prefix(problem, tables, shared->split, task, worker->path.data(), &npv, &production)) {
    search_subtree<goal>(problem, tables, shared, worker, shared->split, npv, production);
  }
}

template <Goal goal>
void work(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
          Worker* worker) {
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

}  // namespace

// With threads chosen automatically (`adaptive`), a starter thread waits HELPERS_AFTER before it
// starts the helpers.
template <Goal goal>
void run_tasks(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
               std::vector<Worker>* workers, int threads, ExactStop* stop) {
  const bool adaptive = threads <= 0;
  threads = adaptive ? usable_processors() : threads;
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
  bool calling_thread_done = false;  // no helper is started once the calling thread has no task
  bool finished = false;             // every thread has ended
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
          if (helpers_due && (calling_thread_done || now >= begun + HELPERS_AFTER)) {
            helpers_due = false;
            if (!calling_thread_done) {
              start_helpers();
            }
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
  // The helpers may still hold long tasks: the starter goes on watching the deadline and printing
  // the progress until they end too. Under the lock, once the flag is set, it starts no helper,
  // so the list is no longer written.
  {
    const std::lock_guard<std::mutex> lock(start_mutex);
    calling_thread_done = true;
  }
  for (auto& helper : helpers) {
    helper.join();
  }
  if (starter.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(start_mutex);
      finished = true;
    }
    finished_signal.notify_one();
    starter.join();
  }
  stop->completed = true;
  for (std::int64_t task = 0; task < shared->tasks; ++task) {
    stop->completed = stop->completed && shared->task_done[task].load();
  }
  if (!stop->completed && shared->task_bound.empty()) {
    bound_tasks(problem, tables, shared);
  }
}

template void run_tasks<Goal::optimum>(const ExactProblem&, const PreparedTables&, Shared*,
                                       std::vector<Worker>*, int, ExactStop*);
template void run_tasks<Goal::k_best>(const ExactProblem&, const PreparedTables&, Shared*,
                                      std::vector<Worker>*, int, ExactStop*);
template void run_tasks<Goal::count>(const ExactProblem&, const PreparedTables&, Shared*,
                                     std::vector<Worker>*, int, ExactStop*);
