#include "exact/tree_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "exact/bounds/box_bound.h"
#include "exact/bounds/lagrangian_bound.h"
#include "exact/bounds/last_mines_bound.h"
#include "exact/equal_sums.h"
#include "exact/group_valuation.h"
#include "exact/progress.h"
#include "search/objective.h"

namespace {

template <Goal goal>
void explore(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
             Worker* worker, int depth, float npv, float production);

// Whether the partial plan of mines 0 ... depth-1 in worker->path, with float sums npv and
// production, is settled without its children: bounded, then dropped or counted whole (or a
// group or keyed table of completions at a time). False: nothing noted, its children are next.
template <Goal goal>
bool settle_without_children(const ExactProblem& problem, const PreparedTables& tables,
                             Shared* shared, Worker* worker, int depth, float npv,
                             float production) {
  const int n = problem.n;
  const int remaining = n - depth;
  const double pruning = pruning_value<goal>(*shared, *worker);
  // The Lagrangian bound first: it costs a binary search where the box costs four sums over the
  // remaining mines, and on large tables it drops most subtrees alone.
  if (tables.lagrangian &&
      proven_lagrangian_bound(problem, tables, depth, npv, production) < pruning) {
    return true;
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
    if (upper < pruning) {
      return true;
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
          return true;
        }
      } else {
        // count: every completion beats the threshold.
        if (lower > shared->threshold) {
          add_plans(&worker->better, tables.count[remaining]);
          return true;
        }
      }
    }
  }
  if (remaining <= tables.last_mines &&
      last_mines_bound(tables.completions[remaining], npv, production, problem.target,
                       problem.shortfall_weight, problem.excess_weight) +
              completion_margin(problem, tables, depth, npv, production) <
          pruning) {
    return true;
  }
  if constexpr (goal == Goal::count) {
    std::uint64_t better = 0;
    if (shared->better_completions != nullptr && remaining <= shared->better_completions->mines &&
        count_better_completions(problem, tables, shared->better_completions, &worker->memo, depth,
                                 npv, production, shared->threshold, &better)) {
      add_plans(&worker->better, better);
      return true;
    }
  }
  if constexpr (goal != Goal::k_best) {
    if (remaining == tables.last_mines && !tables.groups.empty()) {
      value_groups<goal>(problem, tables, shared, worker, npv, production);
      return true;
    }
  }
  return false;
}

// The same partial plan: bounded, then counted whole, dropped or explored.
template <Goal goal>
void settle(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
            Worker* worker, int depth, float npv, float production) {
  if (!settle_without_children<goal>(problem, tables, shared, worker, depth, npv, production)) {
    explore<goal>(problem, tables, shared, worker, depth, npv, production);
  }
}

// The same, through what an earlier partial plan of equal sums found (see equal_sums.h).
template <Goal goal>
void visit(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
           Worker* worker, int depth, float npv, float production) {
  // Unwatched, the one thread reads the clock every 2^16 visits, a few milliseconds apart.
  if (shared->unwatched != nullptr && (++worker->visits & 0xFFFFu) == 0) {
    keep_unwatched_request(shared, *worker, goal == Goal::optimum);
  }
  if (must_return(*shared)) {
    return;
  }
  if constexpr (goal == Goal::optimum) {
    if (!worker->memo.entries.empty() && problem.n - depth <= tables.memo_remaining) {
      SubtreeEntry& entry = subtree_entry(&worker->memo, depth, npv, production);
      if (holds_sums(entry, depth, npv, production)) {
        // The entry's value was this thread's best when it was made and the best only rises,
        // so a value not below the pruning value is the best still.
        if (entry.count != 0 && entry.value >= pruning_value<goal>(*shared, *worker)) {
          add_plans(&worker->count, entry.count);
          worker->noted = worker->count.word[0];
        }
        return;
      }
      const std::uint64_t raised_before = worker->raised;
      const std::uint64_t noted_before = worker->noted;
      // Once the threads must return, an unfinished subtree's entry is never read: every visit
      // returns at once.
      settle<goal>(problem, tables, shared, worker, depth, npv, production);
      entry = subtree_found(
          depth, npv, production, worker->best_value,
          worker->raised != raised_before ? worker->noted : worker->noted - noted_before);
      return;
    }
  }
  settle<goal>(problem, tables, shared, worker, depth, npv, production);
}

template <Goal goal>
void explore(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
             Worker* worker, int depth, float npv, float production) {
  const float* npv_row = problem.npv[depth];
  const float* production_row = problem.production[depth];
  const unsigned char* allowed_row =
      tables.allowed.data() + static_cast<std::size_t>(depth) * problem.m;
  if (depth + 1 < problem.n) {
    // Most children fall to the Lagrangian bound at this node's own lambda.
    const ChildScreen screen = child_screen(problem, tables, depth, npv, production);
    for (int k = 0; k < problem.m; ++k) {
      if (allowed_row[k] != 0) {
        const float child_npv = npv + npv_row[k];
        const float child_production = production + production_row[k];
        if (screened_below(problem, tables, screen, depth, child_npv, child_production,
                           pruning_value<goal>(*shared, *worker))) {
          continue;
        }
        worker->path[static_cast<std::size_t>(depth)] = k;
        visit<goal>(problem, tables, shared, worker, depth + 1, child_npv, child_production);
      }
    }
    return;
  }
  double pruning = pruning_value<goal>(*shared, *worker);
  for (int k = 0; k < problem.m; ++k) {
    if (allowed_row[k] == 0) {
      continue;
    }
    const float value =
        value_less_penalty(npv + npv_row[k], production + production_row[k], problem.target,
                           problem.shortfall_weight, problem.excess_weight);
    if (value < pruning) {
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
      keep_plan(worker, shared, value);
    } else {
      // Not only value >= pruning value: an overflowing plan's infinite value does not beat an
      // infinite threshold, nor does a value that is not a number beat any.
      if (shared->threshold < value) {
        add_one_plan(&worker->better);
      }
      continue;
    }
    pruning = pruning_value<goal>(*shared, *worker);
  }
}

}  // namespace

// Outside this file the walk is entered here alone, so that the compiler sees every call of
// visit and explore and may shape their recursion freely.
template <Goal goal>
void search_subtree(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
                    Worker* worker, int depth, float npv, float production) {
  visit<goal>(problem, tables, shared, worker, depth, npv, production);
}

bool count_without_children(const ExactProblem& problem, const PreparedTables& tables,
                            Shared* shared, Worker* worker, int depth, float npv,
                            float production) {
  return settle_without_children<Goal::count>(problem, tables, shared, worker, depth, npv,
                                              production);
}

template void search_subtree<Goal::optimum>(const ExactProblem&, const PreparedTables&, Shared*,
                                            Worker*, int, float, float);
template void search_subtree<Goal::k_best>(const ExactProblem&, const PreparedTables&, Shared*,
                                           Worker*, int, float, float);
template void search_subtree<Goal::count>(const ExactProblem&, const PreparedTables&, Shared*,
                                          Worker*, int, float, float);
