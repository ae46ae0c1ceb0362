#include "exact/completion_sums.h"

#include <algorithm>
#include <numeric>

#include "exact/exact_request.h"

namespace {

// A look at the clock every this many sums of the previous layer.
constexpr std::size_t STOP_CHECK_SUMS = 1024;

// A key of a completion as a value to compare exactly: its NPV less a weight times a distance.
ExactValue key_of(const Sums& sums, Sum128 penalised, std::int64_t weight) {
  return {sums.npv, sums.production, wide_product(penalised, weight)};
}

}  // namespace

CompletionSums no_completion() {
  CompletionSums completions;
  completions.sums = {{sum128_of(0), sum128_of(0), 1, -1, 0}};
  return completions;
}

CompletionStep add_completion_mine(const ExactProblem& problem, const ExactTables& tables,
                                   const ArithmeticBounds& bounds, const unsigned char* allowed,
                                   std::size_t limit,
                                   std::chrono::steady_clock::time_point deadline,
                                   const std::atomic<bool>* interrupted,
                                   CompletionSums* completions) {
  const int m = problem.m;
  const int mine = problem.n - 1 - completions->mines;
  const std::vector<Sums>& layer = completions->sums;
  const unsigned char* row = allowed + static_cast<std::size_t>(mine) * m;
  const auto options = static_cast<std::uint64_t>(std::count(row, row + m, 1));
  if (options == 0 || completions->plans > (COMPLETION_PLAN_LIMIT - 1) / options ||
      layer.size() > limit / options) {
    return CompletionStep::too_large;
  }
  std::vector<Sums> next;
  std::vector<Step> made;
  next.reserve(4 * layer.size());
  made.reserve(4 * layer.size());
  std::size_t slots = 16;
  while (slots < 4 * layer.size()) {
    slots *= 2;
  }
  constexpr std::uint32_t EMPTY = 0xFFFFFFFFu;
  std::vector<std::uint32_t> table(slots, EMPTY);
  std::size_t looked = 0;
  for (int k = 0; k < m; ++k) {
    const std::size_t cell = static_cast<std::size_t>(mine) * m + k;
    if (row[k] == 0) {
      continue;
    }
    for (std::size_t s = 0; s < layer.size(); ++s) {
      if (looked++ % STOP_CHECK_SUMS == 0 && stop_is_due(interrupted, deadline)) {
        return CompletionStep::stopped;
      }
      const Sums child = {sum128_add(layer[s].npv, tables.npv[cell]),
                          sum128_add(layer[s].production, tables.production[cell]), layer[s].count,
                          -1, 0};
      std::size_t slot = static_cast<std::size_t>(hash_of(child)) & (slots - 1);
      for (;;) {
        const std::uint32_t held = table[slot];
        if (held == EMPTY) {
          table[slot] = static_cast<std::uint32_t>(next.size());
          next.push_back(child);
          made.push_back({static_cast<std::int32_t>(s), k});
          break;
        }
        // The first made is the smallest completion; the counts stay below `plans`.
        if (next[held].npv == child.npv && next[held].production == child.production) {
          next[held].count += child.count;
          break;
        }
        slot = (slot + 1) & (slots - 1);
      }
      // Half full at most, so that a probe ends soon.
      if (2 * next.size() > slots) {
        slots *= 2;
        table.assign(slots, EMPTY);
        for (std::size_t i = 0; i < next.size(); ++i) {
          std::size_t at = static_cast<std::size_t>(hash_of(next[i])) & (slots - 1);
          while (table[at] != EMPTY) {
            at = (at + 1) & (slots - 1);
          }
          table[at] = static_cast<std::uint32_t>(i);
        }
      }
    }
  }
  std::vector<unsigned char> kept(next.size(), 1);
  if (bounds.bounded) {
    std::vector<std::uint32_t> all(next.size());
    std::iota(all.begin(), all.end(), 0u);
    drop_dominated(problem, bounds, next, std::move(all), &kept);
  }
  std::vector<Sums> sums;
  std::vector<Step> steps;
  for (std::size_t i = 0; i < next.size(); ++i) {
    if (kept[i] != 0) {
      sums.push_back(next[i]);
      steps.push_back(made[i]);
    }
  }
  completions->sums = std::move(sums);
  completions->steps.push_back(std::move(steps));
  completions->plans *= options;
  ++completions->mines;
  return CompletionStep::made;
}

CompletionIndex index_completions(const ExactTables& tables, const CompletionSums& completions) {
  const std::vector<Sums>& sums = completions.sums;
  const std::size_t size = sums.size();
  std::vector<std::uint32_t> order(size);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return sum128_less(sums[a].production, sums[b].production);
  });
  CompletionIndex index;
  index.production.resize(size);
  index.below.resize(size);
  index.above.resize(size);
  for (std::size_t i = 0; i < size; ++i) {
    index.production[i] = sums[order[i]].production;
  }
  // The keys are the values of a plan of no other mines: ordered as npv_c + s production_c and
  // npv_c - e production_c, and every distance from the target below 2^127.
  auto take = [&](CompletionBest* best, ExactValue* best_key, std::uint32_t rank,
                  const ExactValue& key) {
    const int order_of_key = compare_exact(tables, key, *best_key);
    if (order_of_key > 0) {
      *best = {rank, sums[rank].count};
      *best_key = key;
    } else if (order_of_key == 0) {
      best->rank = std::min(best->rank, rank);
      best->count += sums[rank].count;
    }
  };
  auto below_key = [&](std::size_t place) {
    return key_of(sums[order[place]], sum128_subtract(tables.target, index.production[place]),
                  tables.shortfall_weight);
  };
  auto above_key = [&](std::size_t place) {
    return key_of(sums[order[place]], sum128_subtract(index.production[place], tables.target),
                  tables.excess_weight);
  };
  CompletionBest best = {order[0], sums[order[0]].count};
  ExactValue best_key = below_key(0);
  index.below[0] = best;
  for (std::size_t i = 1; i < size; ++i) {
    take(&best, &best_key, order[i], below_key(i));
    index.below[i] = best;
  }
  best = {order[size - 1], sums[order[size - 1]].count};
  best_key = above_key(size - 1);
  index.above[size - 1] = best;
  for (std::size_t i = size - 1; i-- > 0;) {
    take(&best, &best_key, order[i], above_key(i));
    index.above[i] = best;
  }
  return index;
}

BestCompletion best_completion(const ExactTables& tables, const ArithmeticBounds& bounds,
                               const CompletionSums& completions, const CompletionIndex& index,
                               Sum128 npv, Sum128 production, double floor_double) {
  const std::vector<Sums>& sums = completions.sums;
  // The completions up to `place` leave the plan at or below the target.
  const Sum128 room = sum128_subtract(tables.target, production);
  const auto place = static_cast<std::size_t>(
      std::upper_bound(index.production.begin(), index.production.end(), room, sum128_less) -
      index.production.begin());
  BestCompletion best;
  auto consider = [&](const CompletionBest& side) {
    const Sums& completion = sums[side.rank];
    const Sum128 npv_total = sum128_add(npv, completion.npv);
    const Sum128 production_total = sum128_add(production, completion.production);
    if (bounds.bounded &&
        arithmetic_bound(bounds, bounds.mines, npv_total, production_total) < floor_double) {
      return;
    }
    const ExactValue value = exact_value_of_sums(tables, npv_total, production_total);
    const int order = best.found ? compare_exact(tables, value, best.value) : 1;
    if (order > 0) {
      best = {true, value, side.rank, side.count};
    } else if (order == 0) {
      best.rank = std::min(best.rank, side.rank);
      best.count += side.count;
    }
  };
  if (place > 0) {
    consider(index.below[place - 1]);
  }
  if (place < sums.size()) {
    consider(index.above[place]);
  }
  return best;
}

void write_completion(const CompletionSums& completions, std::uint32_t rank, int n,
                      std::int32_t* plan) {
  std::size_t at = rank;
  for (int j = completions.mines; j >= 1; --j) {
    const Step step = completions.steps[static_cast<std::size_t>(j) - 1][at];
    plan[n - j] = step.option;
    at = static_cast<std::size_t>(step.parent);
  }
}
