#include "exact/completion_sums.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "exact/exact_request.h"

namespace {

// Twin options are looked for where the previous layer has this many sums or more, and the
// dominance test's order is kept for the index where the new one has: below, either costs more
// than it saves.
constexpr std::size_t TWIN_LAYER_LEAST = 64;
constexpr std::size_t ORDER_KEPT_LEAST = 64;

// A look at the clock every this many sums of the previous layer, the first of each option's.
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
                                   double floor_double, std::size_t limit,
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
  std::size_t slots = sums_table_slots(layer.size());
  std::vector<std::uint32_t> table(slots, EMPTY_SLOT);
  int shift = shift_for(slots);
  std::vector<std::uint64_t> parent_hash(layer.size());
  for (std::size_t s = 0; s < layer.size(); ++s) {
    parent_hash[s] = additive_hash(layer[s].npv, layer[s].production);
  }
  // Every plan through a completion c is worth at most npv_c + lambda (production_c - target)
  // + G(lambda), G the sum over mines 0 ... mine - 1 of their best npv + lambda production, which
  // is F_0 - F_mine of the Lagrangian table; at the lambda nearest the root's best, which bounds
  // most completions of a realistic table near their least. It is formed as the parent's
  // npv + lambda production plus the option's, each rounded apart: with F_0's and F_mine's
  // rounding and their difference, a few dozen roundings of values below the table's size,
  // inside the margin of the whole table (arithmetic_bound.h).
  const bool bounded = bounds.bounded;
  double lambda = 0.0;
  double rest = 0.0;  // G(lambda) - lambda target + the margin
  std::vector<double> reach;
  if (bounded) {
    const LagrangianTable& lagrangian = bounds.table;
    const auto at =
        std::lower_bound(lagrangian.lambda.begin(), lagrangian.lambda.end(), bounds.focus) -
        lagrangian.lambda.begin();
    const auto q = static_cast<std::size_t>(std::min<std::ptrdiff_t>(at, lagrangian.count - 1));
    lambda = lagrangian.lambda[q];
    rest = lagrangian.value[q] -
           lagrangian.value[static_cast<std::size_t>(mine) * lagrangian.count + q] -
           lambda * bounds.target + bounds.margin[0];
    reach.resize(layer.size());
    for (std::size_t s = 0; s < layer.size(); ++s) {
      reach[s] = sum128_approximation(layer[s].npv) * bounds.npv_unit +
                 lambda * (sum128_approximation(layer[s].production) * bounds.production_unit);
    }
  }
  // An option whose sums equal an earlier one's makes the very children that one made, each
  // merged where its twin's went (or bounded out with it, their bounds the same): only their
  // counts are added. Options repeat often on tables typed in tenths; on a short layer, finding
  // the twins costs more than they save.
  const bool twins = layer.size() >= TWIN_LAYER_LEAST;
  std::vector<int> twin_of(twins ? static_cast<std::size_t>(m) : 0, -1);
  std::vector<int> landing_row(twins ? static_cast<std::size_t>(m) : 0, -1);
  std::vector<int> by_sums;
  for (int k = 0; k < m && twins; ++k) {
    if (row[k] != 0) {
      by_sums.push_back(k);
    }
  }
  const Sum128* option_npv = tables.npv.data() + static_cast<std::size_t>(mine) * m;
  const Sum128* option_production = tables.production.data() + static_cast<std::size_t>(mine) * m;
  std::sort(by_sums.begin(), by_sums.end(), [&](int a, int b) {
    if (!(option_production[a] == option_production[b])) {
      return sum128_less(option_production[a], option_production[b]);
    }
    if (!(option_npv[a] == option_npv[b])) {
      return sum128_less(option_npv[a], option_npv[b]);
    }
    return a < b;
  });
  int landing_rows = 0;
  for (std::size_t i = 1; i < by_sums.size(); ++i) {
    const int first = twin_of[static_cast<std::size_t>(by_sums[i - 1])] >= 0
                          ? twin_of[static_cast<std::size_t>(by_sums[i - 1])]
                          : by_sums[i - 1];
    const int k = by_sums[i];
    if (option_production[first] == option_production[k] && option_npv[first] == option_npv[k]) {
      twin_of[static_cast<std::size_t>(k)] = first;
      if (landing_row[static_cast<std::size_t>(first)] < 0) {
        landing_row[static_cast<std::size_t>(first)] = landing_rows++;
      }
    }
  }
  // Where each child of an option with twins went: its sum's place, or no place where bounded out.
  std::vector<std::uint32_t> landed(static_cast<std::size_t>(landing_rows) * layer.size(),
                                    EMPTY_SLOT);
  for (int k = 0; k < m; ++k) {
    if (row[k] == 0) {
      continue;
    }
    const int twin = twins ? twin_of[static_cast<std::size_t>(k)] : -1;
    if (twin >= 0) {
      const std::uint32_t* went =
          landed.data() +
          static_cast<std::size_t>(landing_row[static_cast<std::size_t>(twin)]) * layer.size();
      for (std::size_t s = 0; s < layer.size(); ++s) {
        if (went[s] != EMPTY_SLOT) {
          next[went[s]].count += layer[s].count;
        }
      }
      continue;
    }
    std::uint32_t* landing =
        !twins || landing_row[static_cast<std::size_t>(k)] < 0
            ? nullptr
            : landed.data() +
                  static_cast<std::size_t>(landing_row[static_cast<std::size_t>(k)]) * layer.size();
    const std::size_t cell = static_cast<std::size_t>(mine) * m + k;
    const Sum128 npv = tables.npv[cell];
    const Sum128 production = tables.production[cell];
    const double gain = static_cast<double>(problem.npv[mine][k]) +
                        lambda * static_cast<double>(problem.production[mine][k]) + rest;
    const std::uint64_t option_hash = additive_hash(npv, production);
    const Sums* from = layer.data();
    const std::size_t size = layer.size();
    for (std::size_t s = 0; s < size; ++s) {
      if (s % STOP_CHECK_SUMS == 0 && stop_is_due(interrupted, deadline)) {
        return CompletionStep::stopped;
      }
      // By halves: the two words stay in registers, where the 128-bit form goes through memory.
      const Sum128 child_npv = sum128_add_by_halves(from[s].npv, npv);
      const Sum128 child_production = sum128_add_by_halves(from[s].production, production);
      const std::uint64_t hash = parent_hash[s] + option_hash;
      const std::size_t mask = slots - 1;
      std::uint32_t* slots_at = table.data();
      Sums* made_sums = next.data();
      std::size_t slot = slot_of(hash, shift);
      std::uint32_t held = slots_at[slot];
      while (held != EMPTY_SLOT && !(made_sums[held].production == child_production &&
                                     made_sums[held].npv == child_npv)) {
        slot = (slot + 1) & mask;
        held = slots_at[slot];
      }
      // The first made is the smallest completion; the counts stay below `plans`.
      if (held != EMPTY_SLOT) {
        made_sums[held].count += from[s].count;
        if (landing != nullptr) {
          landing[s] = held;
        }
        continue;
      }
      // Bounded only where no earlier child passed with its sums: a sum's bounds from its
      // several parents differ by their rounding alone, and any of them holds.
      if (bounded && reach[s] + gain < floor_double) {
        continue;
      }
      if (landing != nullptr) {
        landing[s] = static_cast<std::uint32_t>(next.size());
      }
      const Sums child = {child_npv, child_production, from[s].count, -1, 0};
      slots_at[slot] = static_cast<std::uint32_t>(next.size());
      next.push_back(child);
      made.push_back({static_cast<std::int32_t>(s), k});
      if (2 * next.size() > slots) {
        grow_sums_table(next, &table, &slots, &shift);
      }
    }
  }
  std::vector<unsigned char> kept(next.size(), 1);
  std::vector<std::uint32_t> by_production;
  if (bounds.bounded) {
    // The index sorts a short layer itself as cheaply.
    drop_dominated(problem, bounds, next, &kept,
                   next.size() >= ORDER_KEPT_LEAST ? &by_production : nullptr);
  }
  // Kept in place: the sums and steps that stay move up over those dropped, in order.
  std::size_t kept_count = 0;
  for (std::size_t i = 0; i < next.size(); ++i) {
    if (kept[i] != 0) {
      next[kept_count] = next[i];
      made[kept_count] = made[i];
      ++kept_count;
    }
  }
  next.resize(kept_count);
  made.resize(kept_count);
  // The places the dominance test sorted, renumbered as the sums kept moved up.
  if (kept_count < kept.size()) {
    std::vector<std::uint32_t> moved_to(kept.size());
    std::uint32_t place = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      moved_to[i] = place;
      place += kept[i] != 0 ? 1 : 0;
    }
    for (std::uint32_t& at : by_production) {
      at = moved_to[at];
    }
  }
  completions->by_production = std::move(by_production);
  completions->sums = std::move(next);
  completions->steps.push_back(std::move(made));
  completions->plans *= options;
  ++completions->mines;
  return CompletionStep::made;
}

CompletionIndex index_completions(const ExactTables& tables, const ArithmeticBounds& bounds,
                                  const CompletionSums& completions) {
  const std::vector<Sums>& sums = completions.sums;
  const std::size_t size = sums.size();
  std::vector<std::uint32_t> sorted_here;
  if (completions.by_production.size() != size) {
    sorted_here.resize(size);
    std::iota(sorted_here.begin(), sorted_here.end(), 0u);
    std::sort(sorted_here.begin(), sorted_here.end(), [&](std::uint32_t a, std::uint32_t b) {
      return sum128_less(sums[a].production, sums[b].production);
    });
  }
  const std::vector<std::uint32_t>& order =
      completions.by_production.size() == size ? completions.by_production : sorted_here;
  CompletionIndex index;
  index.production.resize(size);
  index.below.resize(size);
  index.above.resize(size);
  for (std::size_t i = 0; i < size; ++i) {
    index.production[i] = sums[order[i]].production;
  }
  // The keys are the values of a plan of no other mines: ordered as npv_c + s production_c and
  // npv_c - e production_c, and every distance from the target below 2^127. Where the bounds
  // hold, two keys whose doubles differ by more than the doubles' rounding (as dominance has
  // it, exact/distinct_sums_layer.h) are in that order; the rest are compared exactly.
  const double room = bounds.bounded ? bounds.margin.back() : INFINITY;
  auto side = [&](std::size_t place, bool below) {
    const Sums& completion = sums[order[place]];
    return below ? key_of(completion, sum128_subtract(tables.target, index.production[place]),
                          tables.shortfall_weight)
                 : key_of(completion, sum128_subtract(index.production[place], tables.target),
                          tables.excess_weight);
  };
  auto key_in_double = [&](std::size_t place, bool below) {
    if (!bounds.bounded) {
      return 0.0;
    }
    const Sums& completion = sums[order[place]];
    const double npv = sum128_approximation(completion.npv) * bounds.npv_unit;
    const double production = sum128_approximation(completion.production) * bounds.production_unit;
    return below ? npv + static_cast<double>(bounds.problem->shortfall_weight) * production
                 : npv - static_cast<double>(bounds.problem->excess_weight) * production;
  };
  auto walk = [&](bool below) {
    std::vector<CompletionBest>& bests = below ? index.below : index.above;
    const std::size_t first = below ? 0 : size - 1;
    std::size_t best_place = first;
    double best_double = key_in_double(first, below);
    CompletionBest best = {order[first], sums[order[first]].count};
    bests[first] = best;
    for (std::size_t step = 1; step < size; ++step) {
      const std::size_t place = below ? step : size - 1 - step;
      const std::uint32_t rank = order[place];
      const double key_double = key_in_double(place, below);
      int key_order = 0;
      if (key_double < best_double - room) {
        key_order = -1;
      } else if (key_double > best_double + room) {
        key_order = 1;
      } else {
        key_order = compare_exact(tables, side(place, below), side(best_place, below));
      }
      if (key_order > 0) {
        best = {rank, sums[rank].count};
        best_place = place;
        best_double = key_double;
      } else if (key_order == 0) {
        best.rank = std::min(best.rank, rank);
        best.count += sums[rank].count;
      }
      bests[place] = best;
    }
  };
  walk(true);
  walk(false);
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
