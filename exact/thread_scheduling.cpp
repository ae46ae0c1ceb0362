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

// The threads return as at Ctrl-C once the deadline has passed.
void enforce_deadline(std::chrono::steady_clock::time_point deadline,
                      std::chrono::steady_clock::time_point now, Shared* shared) {
  if (now >= deadline) {
    shared->deadline_passed.store(true);
  }
}

// The progress line once *next_progress has come, and the next one half a second later.
void print_due_progress(const Shared& shared, std::chrono::steady_clock::time_point started,
                        bool optimum, std::chrono::steady_clock::time_point now,
                        std::chrono::steady_clock::time_point* next_progress) {
  if (now >= *next_progress) {
    *next_progress = now + std::chrono::milliseconds(500);
    print_progress(shared, started, optimum);
  }
}

template <Goal goal>
void run_task(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
              Worker* worker, std::int64_t task) {
  float npv = 0.0f;
  float production = 0.0f;
  if (task_prefix(problem, tables, shared->split, task, worker->path.data(), &npv, &production)) {
    search_subtree<goal>(problem, tables, shared, worker, shared->split, npv, production);
  }
}

// What the calling thread and the watcher share, under `lock`.
struct Watch {
  std::mutex lock;
  std::condition_variable finished_signal;
  bool calling_thread_done = false;  // no helper is started once the calling thread has no task
  bool finished = false;             // every thread has ended
};

// One thread for each worker after the first, which is the calling thread's.
template <Goal goal>
void work(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
          Worker* worker) {
  // In the thread that uses it, so that a helper never started costs nothing.
  if ((goal == Goal::optimum || goal == Goal::count) && tables.memo_remaining > 0) {
    worker->memo.entries.assign(SUBTREE_MEMO_ENTRIES, SubtreeEntry{});
  }
  for (std::int64_t task = shared->next_task++; task < shared->tasks; task = shared->next_task++) {
    run_task<goal>(problem, tables, shared, worker, task);
    if (!must_return(*shared)) {
      shared->task_done[task].store(true);
    }
    if (shared->unwatched != nullptr) {
      keep_unwatched_request(shared, *worker, goal == Goal::optimum);
    }
  }
}

template <Goal goal>
void start_helpers(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
                   std::vector<Worker>* workers, std::vector<std::thread>* helpers) {
  try {
    for (std::size_t i = 1; i < workers->size(); ++i) {
      helpers->emplace_back(work<goal>, std::cref(problem), std::cref(tables), shared,
                            &(*workers)[i]);
    }
  } catch (const std::system_error&) {
    // Fewer threads give the same results, only later.
  }
}

// The watcher's thread: wakes to start the helpers once HELPERS_AFTER has passed (when
// `helpers_due`), and, when `watched`, at the deadline and every 100 ms to enforce it and to
// print the progress line, after about a second and then twice a second. It returns once every
// thread has ended, or as soon as it has nothing left to do.
template <Goal goal>
void watch(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
           std::vector<Worker>* workers, std::vector<std::thread>* helpers, bool helpers_due,
           bool watched, const ExactRequest& request, Watch* state) {
  using clock = std::chrono::steady_clock;
  const auto begun = clock::now();
  auto next_progress = request.started + std::chrono::seconds(1);
  std::unique_lock<std::mutex> lock(state->lock);
  for (;;) {
    auto wake = helpers_due ? begun + HELPERS_AFTER : clock::time_point::max();
    if (watched) {
      wake = std::min({wake, request.deadline, clock::now() + std::chrono::milliseconds(100)});
    }
    if (state->finished_signal.wait_until(lock, wake, [&] { return state->finished; })) {
      return;
    }
    const auto now = clock::now();
    if (helpers_due && (state->calling_thread_done || now >= begun + HELPERS_AFTER)) {
      helpers_due = false;
      if (!state->calling_thread_done) {
        start_helpers<goal>(problem, tables, shared, workers, helpers);
      }
    }
    enforce_deadline(request.deadline, now, shared);
    if (request.progress) {
      print_due_progress(*shared, request.started, goal == Goal::optimum, now, &next_progress);
    }
    if (!helpers_due && !watched) {
      return;
    }
  }
}

}  // namespace

// With threads chosen automatically (`adaptive`), the watcher waits HELPERS_AFTER before it
// starts the helpers.
template <Goal goal>
bool run_tasks(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
               std::vector<Worker>* workers, int threads, const ExactRequest& request) {
  const bool adaptive = threads <= 0;
  threads = adaptive ? usable_processors() : threads;
  shared->split = 0;
  shared->tasks = 1;
  while (shared->split < problem.n - 1 && shared->tasks < TASK_TARGET) {
    ++shared->split;
    shared->tasks *= problem.m;
  }
  shared->interrupted = &request.interrupted;
  shared->task_done =
      std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(shared->tasks));
  const bool watched =
      request.progress || request.deadline != std::chrono::steady_clock::time_point::max();
  if (watched) {
    bound_tasks(problem, tables, shared);
  }
  // A deadline already past ends the search before it starts, whatever the table.
  enforce_deadline(request.deadline, std::chrono::steady_clock::now(), shared);
  if (threads > shared->tasks) {
    threads = static_cast<int>(shared->tasks);
  }
  workers->assign(static_cast<std::size_t>(threads), Worker{});
  for (Worker& worker : *workers) {
    worker.path.assign(static_cast<std::size_t>(problem.n), 0);
  }
  std::vector<std::thread> helpers;
  if (threads > 1 && !adaptive) {
    start_helpers<goal>(problem, tables, shared, workers, &helpers);
  }
  Watch state;
  std::thread watcher;
  const bool helpers_due = threads > 1 && adaptive;
  if (helpers_due || watched) {
    try {
      watcher = std::thread(watch<goal>, std::cref(problem), std::cref(tables), shared, workers,
                            &helpers, helpers_due, watched, std::cref(request), &state);
    } catch (const std::system_error&) {
      // One thread gives the same results, only later.
    }
  }
  // A system of one thread has no watcher: the one thread keeps the deadline and progress.
  if (watched && !watcher.joinable()) {
    shared->unwatched = &request;
    shared->next_progress = request.started + std::chrono::seconds(1);
  }
  work<goal>(problem, tables, shared, &(*workers)[0]);
  shared->unwatched = nullptr;
  // The helpers may still hold long tasks: the watcher goes on enforcing the deadline and
  // printing the progress until they end too. Under the lock, once the flag is set, it starts no
  // helper, so the list is no longer written.
  {
    const std::lock_guard<std::mutex> lock(state.lock);
    state.calling_thread_done = true;
  }
  for (auto& helper : helpers) {
    helper.join();
  }
  if (watcher.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(state.lock);
      state.finished = true;
    }
    state.finished_signal.notify_one();
    watcher.join();
  }
  bool completed = true;
  for (std::int64_t task = 0; task < shared->tasks; ++task) {
    completed = completed && shared->task_done[task].load();
  }
  if (!completed && shared->task_bound.empty()) {
    bound_tasks(problem, tables, shared);
  }
  return completed;
}

template bool run_tasks<Goal::optimum>(const ExactProblem&, const PreparedTables&, Shared*,
                                       std::vector<Worker>*, int, const ExactRequest&);
template bool run_tasks<Goal::k_best>(const ExactProblem&, const PreparedTables&, Shared*,
                                      std::vector<Worker>*, int, const ExactRequest&);
template bool run_tasks<Goal::count>(const ExactProblem&, const PreparedTables&, Shared*,
                                     std::vector<Worker>*, int, const ExactRequest&);
