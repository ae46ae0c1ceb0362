#include "exact/exhaustive_search.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "search/objective.h"

namespace {

struct Instance {
  const float* const* production;
  const float* const* npv;
  int n;
  int m;
  float target;
  int shortfall_weight;
  int excess_weight;
};

struct TaskOptimum {
  float value = -INFINITY;
  std::int64_t count = 0;
  std::vector<std::int32_t> selection;
};

// Completes `selection` from mine `level` on, in lexicographic order, so that the first
// selection found with a value is also the lexicographically smallest one with it.
void search_from(const Instance& instance, int level, float npv_sum, float production_sum,
                 std::int32_t* selection, TaskOptimum* best) {
  const float* npv_row = instance.npv[level];
  const float* production_row = instance.production[level];
  if (level == instance.n - 1) {
    for (std::int32_t k = 0; k < instance.m; ++k) {
      const float value =
          value_less_penalty(npv_sum + npv_row[k], production_sum + production_row[k],
                             instance.target, instance.shortfall_weight, instance.excess_weight);
      if (value > best->value) {
        best->value = value;
        best->count = 1;
        selection[level] = k;
        best->selection.assign(selection, selection + instance.n);
      } else if (value == best->value) {
        ++best->count;
      }
    }
    return;
  }
  for (std::int32_t k = 0; k < instance.m; ++k) {
    selection[level] = k;
    search_from(instance, level + 1, npv_sum + npv_row[k], production_sum + production_row[k],
                selection, best);
  }
}

// One task per choice of the first `split` mines; its number, written in base m, is that choice.
void search_task(const Instance& instance, int split, int task, TaskOptimum* best) {
  std::vector<std::int32_t> selection(static_cast<std::size_t>(instance.n), 0);
  for (int i = split - 1, rest = task; i >= 0; --i, rest /= instance.m) {
    selection[static_cast<std::size_t>(i)] = rest % instance.m;
  }
  float npv_sum = 0.0f;
  float production_sum = 0.0f;
  for (int i = 0; i < split; ++i) {
    npv_sum += instance.npv[i][selection[static_cast<std::size_t>(i)]];
    production_sum += instance.production[i][selection[static_cast<std::size_t>(i)]];
  }
  search_from(instance, split, npv_sum, production_sum, selection.data(), best);
}

}  // namespace

Optimum exhaustive_search(const float* const* production, const float* const* npv, int n, int m,
                          float target, int shortfall_weight, int excess_weight, int threads,
                          std::int32_t* best_selection) {
  const Instance instance{production, npv, n, m, target, shortfall_weight, excess_weight};
  // Splitting on two mines gives m^2 tasks, enough to keep every processor busy to the end.
  const int split = n > 2 ? 2 : n - 1;
  int tasks = 1;
  for (int i = 0; i < split; ++i) {
    tasks *= m;
  }
  std::vector<TaskOptimum> optima(static_cast<std::size_t>(tasks));
  std::atomic<int> next_task{0};
  auto work = [&] {
    for (int task = next_task++; task < tasks; task = next_task++) {
      search_task(instance, split, task, &optima[static_cast<std::size_t>(task)]);
    }
  };
  if (threads <= 0) {
    threads = static_cast<int>(std::thread::hardware_concurrency());
  }
  threads = threads < 1 ? 1 : (threads > tasks ? tasks : threads);
  std::vector<std::thread> workers;
  for (int t = 1; t < threads; ++t) {
    workers.emplace_back(work);
  }
  work();
  for (auto& worker : workers) {
    worker.join();
  }

  // Tasks are numbered in lexicographic order of their selections, so among equal values the
  // earliest task holds the smallest selection.
  Optimum optimum{-INFINITY, 0};
  const TaskOptimum* winner = nullptr;
  for (const auto& task : optima) {
    if (task.value > optimum.value) {
      optimum = {task.value, task.count};
      winner = &task;
    } else if (task.value == optimum.value) {
      optimum.count += task.count;
    }
  }
  if (winner != nullptr) {
    for (int i = 0; i < n; ++i) {
      best_selection[i] = winner->selection[static_cast<std::size_t>(i)];
    }
  }
  return optimum;
}
