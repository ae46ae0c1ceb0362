#include "exact/distinct_sums.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "exact/exact_request.h"
#include "exact/mixed_bits.h"

namespace {

// A look at the clock every this many partial plans, the first of each layer among them.
constexpr std::size_t STOP_CHECK_SUMS = 1024;

// A partial plan's sums and how many partial plans reach them: a count below 2^64 in `count`,
// or a larger one as `count` words of the run's pool of count words from `large` on (-1: none),
// never changed once there, as the sums made from it share them. Only the words in use are
// kept: a table of many ties merges sums with large counts by the hundred thousand.
struct Sums {
  Sum128 npv;
  Sum128 production;
  std::uint64_t count;
  std::int32_t large;
  std::int32_t lambda;  // the Lagrangian table's lambda of its bound, where its children's start
};

// How a kept partial plan was made: from which of the previous layer's, with which option.
struct Step {
  std::int32_t parent;
  std::int32_t option;
};

PlanCount count_of(const Sums& sums, const std::vector<std::uint64_t>& large) {
  if (sums.large < 0) {
    return plan_count_of(sums.count);
  }
  PlanCount count;
  count.used = static_cast<int>(sums.count);
  std::copy_n(large.begin() + sums.large, count.used, count.word);
  return count;
}

void add_count(Sums* into, const Sums& from, std::vector<std::uint64_t>* large) {
  if (into->large < 0 && from.large < 0 && into->count + from.count >= into->count) {
    into->count += from.count;
    return;
  }
  // A large count is shared by the sums made from one partial plan: a sum gets one of its own.
  PlanCount sum = count_of(*into, *large);
  add_plans(&sum, count_of(from, *large));
  into->large = static_cast<std::int32_t>(large->size());
  into->count = static_cast<std::uint64_t>(sum.used);
  large->insert(large->end(), sum.word, sum.word + sum.used);
}

std::uint64_t hash_of(const Sums& sums) {
  return mixed_bits(sums.npv.low ^
                    mixed_bits(sums.npv.high ^
                               mixed_bits(sums.production.low ^ mixed_bits(sums.production.high))));
}

// Merges equal sums into the first and drops the strictly dominated, keeping the order of the
// rest: writes whether each is kept. Equal sums are found by hashing, as most of a layer's sums
// repeat on the tables where many do; only the distinct ones are sorted.
void mark_kept(const ExactProblem& problem, const ArithmeticBounds& bounds,
               std::vector<Sums>* layer, std::vector<std::uint64_t>* large,
               std::vector<unsigned char>* kept) {
  const std::size_t size = layer->size();
  std::vector<Sums>& sums = *layer;
  kept->assign(size, 0);
  std::size_t slots = 16;
  while (slots < 2 * size) {
    slots *= 2;
  }
  constexpr std::uint32_t EMPTY = 0xFFFFFFFFu;
  std::vector<std::uint32_t> table(slots, EMPTY);
  std::vector<std::uint32_t> distinct;
  distinct.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    std::size_t slot = static_cast<std::size_t>(hash_of(sums[i])) & (slots - 1);
    for (;;) {
      const std::uint32_t held = table[slot];
      if (held == EMPTY) {
        table[slot] = static_cast<std::uint32_t>(i);
        (*kept)[i] = 1;
        distinct.push_back(static_cast<std::uint32_t>(i));
        break;
      }
      if (sums[held].npv == sums[i].npv && sums[held].production == sums[i].production) {
        add_count(&sums[held], sums[i], large);  // the first made is the smallest plan
        break;
      }
      slot = (slot + 1) & (slots - 1);
    }
  }
  if (!bounds.bounded) {
    return;
  }
  std::sort(distinct.begin(), distinct.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (!(sums[a].production == sums[b].production)) {
      return sum128_less(sums[a].production, sums[b].production);
    }
    return sum128_less(sums[a].npv, sums[b].npv);
  });
  // Along increasing production, the best of npv + s production before a sum and of
  // npv - e production after it: a sum below either by more than the doubles' rounding is
  // strictly dominated.
  const double shortfall = problem.shortfall_weight;
  const double excess = problem.excess_weight;
  const double room = bounds.margin.back();
  const std::size_t count = distinct.size();
  std::vector<double> npv(count);
  std::vector<double> production(count);
  for (std::size_t i = 0; i < count; ++i) {
    npv[i] = sum128_approximation(sums[distinct[i]].npv) * bounds.npv_unit;
    production[i] = sum128_approximation(sums[distinct[i]].production) * bounds.production_unit;
  }
  std::vector<unsigned char> dominated(count, 0);
  double best_before = -INFINITY;
  for (std::size_t i = 0; i < count; ++i) {
    const double key = npv[i] + shortfall * production[i];
    if (best_before > key + room) {
      dominated[i] = 1;
    }
    best_before = std::max(best_before, key);
  }
  double best_after = -INFINITY;
  for (std::size_t i = count; i-- > 0;) {
    const double key = npv[i] - excess * production[i];
    if (best_after > key + room) {
      dominated[i] = 1;
    }
    best_after = std::max(best_after, key);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (dominated[i] != 0) {
      (*kept)[distinct[i]] = 0;
    }
  }
}

}  // namespace

DistinctSumsResult distinct_sums_optimum(const ExactProblem& problem, const ExactTables& tables,
                                         const ArithmeticBounds& bounds,
                                         const unsigned char* allowed, double floor_double,
                                         std::chrono::steady_clock::time_point deadline,
                                         const std::atomic<bool>* interrupted, std::int32_t* plan) {
  const int n = problem.n;
  const int m = problem.m;
  DistinctSumsResult result;
  std::vector<std::uint64_t> large;
  std::vector<Sums> layer = {{sum128_of(0), sum128_of(0), 1, -1, bounds.table.count / 2}};
  // steps[d]: how each partial plan of mines 0 ... d was made, in its layer's order.
  std::vector<std::vector<Step>> steps(static_cast<std::size_t>(n));
  std::size_t kept_in_all = 0;
  std::vector<Sums> next;
  std::vector<Step> made;
  std::vector<unsigned char> kept;
  for (int d = 0; d < n; ++d) {
    next.clear();
    made.clear();
    for (std::size_t s = 0; s < layer.size(); ++s) {
      // Every plan not below the floor completes a partial plan of the layer, which stays whole
      // until the next is made: its bounds bound them all.
      if (s % STOP_CHECK_SUMS == 0 && stop_is_due(interrupted, deadline)) {
        result.outcome = DistinctSumsOutcome::stopped;
        double upper = floor_double;
        for (const Sums& sums : layer) {
          upper = std::max(upper, bounds.bounded
                                      ? arithmetic_bound(bounds, d, sums.npv, sums.production)
                                      : INFINITY);
        }
        result.upper_bound = upper;
        return result;
      }
      for (int k = 0; k < m; ++k) {
        const std::size_t cell = static_cast<std::size_t>(d) * m + k;
        if (allowed[cell] == 0) {
          continue;
        }
        Sums child = {sum128_add(layer[s].npv, tables.npv[cell]),
                      sum128_add(layer[s].production, tables.production[cell]), layer[s].count,
                      layer[s].large, layer[s].lambda};
        if (bounds.bounded && arithmetic_bound(bounds, d + 1, child.npv, child.production,
                                               &child.lambda) < floor_double) {
          continue;
        }
        if (next.size() == DISTINCT_SUMS_LAYER_LIMIT) {
          return result;  // too_large
        }
        next.push_back(child);
        made.push_back({static_cast<std::int32_t>(s), k});
      }
    }
    mark_kept(problem, bounds, &next, &large, &kept);
    layer.clear();
    std::vector<Step>& layer_steps = steps[static_cast<std::size_t>(d)];
    for (std::size_t i = 0; i < next.size(); ++i) {
      if (kept[i] != 0) {
        layer.push_back(next[i]);
        layer_steps.push_back(made[i]);
      }
    }
    kept_in_all += layer.size();
    if (kept_in_all > DISTINCT_SUMS_KEPT_LIMIT || layer.empty()) {
      return result;  // too_large; an empty layer would mean the floor was no plan's
    }
  }

  // The last layer holds whole plans: the best value, the first plan reaching it and how many do.
  std::size_t best = 0;
  ExactValue best_value = exact_value_of_sums(tables, layer[0].npv, layer[0].production);
  PlanCount count = count_of(layer[0], large);
  for (std::size_t i = 1; i < layer.size(); ++i) {
    const ExactValue value = exact_value_of_sums(tables, layer[i].npv, layer[i].production);
    const int order = compare_exact(tables, value, best_value);
    if (order > 0) {
      best = i;
      best_value = value;
      count = count_of(layer[i], large);
    } else if (order == 0) {
      add_plans(&count, count_of(layer[i], large));
    }
  }
  std::size_t at = best;
  for (int d = n - 1; d >= 0; --d) {
    const Step step = steps[static_cast<std::size_t>(d)][at];
    plan[d] = step.option;
    at = static_cast<std::size_t>(step.parent);
  }
  result.outcome = DistinctSumsOutcome::solved;
  result.value = best_value;
  result.count = count;
  return result;
}
