#include "exact/exact_arithmetic_better.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "exact/bounds/arithmetic_bound.h"
#include "exact/exact_limits.h"

namespace {

// A look at the clock every this many partial plans or nodes, the first among them.
constexpr std::int64_t STOP_CHECK = 4096;

// A pair of exact partial sums and how many partial plans reach it: a count below 2^64 in
// `count`, or a larger one at `large` in the run's pool (-1: none).
struct Pair {
  Sum128 npv;
  Sum128 production;
  std::uint64_t count;
  std::int32_t large;
};

PlanCount count_of(const Pair& pair, const std::vector<PlanCount>& pool) {
  return pair.large < 0 ? plan_count_of(pair.count) : pool[static_cast<std::size_t>(pair.large)];
}

void add_count(Pair* into, const Pair& from, std::vector<PlanCount>* pool) {
  if (into->large < 0 && from.large < 0 && into->count + from.count >= into->count) {
    into->count += from.count;
    return;
  }
  // A pool entry is shared by the pairs made from one pair: the sum gets one of its own.
  PlanCount sum = count_of(*into, *pool);
  add_plans(&sum, count_of(from, *pool));
  into->large = static_cast<std::int32_t>(pool->size());
  pool->push_back(sum);
}

bool pair_less(const Pair& a, const Pair& b) {
  if (!(a.npv == b.npv)) {
    return sum128_less(a.npv, b.npv);
  }
  return sum128_less(a.production, b.production);
}

struct Count {
  const ExactProblem* problem;
  const ExactTables* tables;
  const ArithmeticBounds* bounds;
  const unsigned char* allowed;
  const ExactRequest* request;
  ExactValue given;
  double given_double;
  PlanCount better;
  std::int64_t ticks = 0;
  bool stopped = false;
};

bool stop_came(Count* count) {
  if (count->stopped || count->ticks++ % STOP_CHECK != 0) {
    return count->stopped;
  }
  count->stopped = stop_is_due(&count->request->interrupted, count->request->deadline);
  return count->stopped;
}

// Whether some completion of the partial sums of mines 0 ... depth-1 can beat the given plan:
// one that does is worth the given value or more in double, which its bound is not below.
bool may_beat(const Count& count, int depth, Sum128 npv, Sum128 production) {
  return !count.bounds->bounded ||
         !(arithmetic_bound(*count.bounds, depth, npv, production) < count.given_double);
}

void walk(Count* count, int depth, Sum128 npv, Sum128 production, const PlanCount& weight) {
  const int n = count->problem->n;
  const int m = count->problem->m;
  if (depth == n) {
    if (compare_exact(*count->tables, exact_value_of_sums(*count->tables, npv, production),
                      count->given) > 0) {
      add_plans(&count->better, weight);
    }
    return;
  }
  for (int k = 0; k < m && !count->stopped; ++k) {
    const std::size_t cell = static_cast<std::size_t>(depth) * m + k;
    if (count->allowed[cell] == 0) {
      continue;
    }
    const Sum128 child_npv = sum128_add(npv, count->tables->npv[cell]);
    const Sum128 child_production = sum128_add(production, count->tables->production[cell]);
    if (may_beat(*count, depth + 1, child_npv, child_production) && !stop_came(count)) {
      walk(count, depth + 1, child_npv, child_production, weight);
    }
  }
}

// The walk over the subtrees of the pairs of mines 0 ... depth-1.
void walk_pairs(Count* count, int depth, const std::vector<Pair>& layer,
                const std::vector<PlanCount>& pool) {
  for (const Pair& pair : layer) {
    if (count->stopped) {
      return;
    }
    walk(count, depth, pair.npv, pair.production, count_of(pair, pool));
  }
}

}  // namespace

PlanCount exact_arithmetic_count_better(const ExactProblem& problem, const ExactTables& tables,
                                        const std::int32_t* plan, const ExactRequest* request,
                                        ExactBetterSummary* summary, std::size_t layer_limit) {
  require_exact_limits(problem.n, problem.m);
  const ExactRequest unlimited;
  ExactBetterSummary unread;
  summary = summary != nullptr ? summary : &unread;
  const int n = problem.n;
  const int m = problem.m;
  const std::size_t cells = static_cast<std::size_t>(n) * m;
  std::vector<unsigned char> allowed(cells, 1);
  if (problem.allowed != nullptr) {
    allowed.assign(problem.allowed, problem.allowed + cells);
  }
  Count count;
  count.problem = &problem;
  count.tables = &tables;
  count.allowed = allowed.data();
  count.request = request != nullptr ? request : &unlimited;
  count.given = exact_value(tables, plan);
  count.given_double = arithmetic_value(tables, count.given);
  ArithmeticBounds bounds = build_arithmetic_bounds(problem, tables, allowed.data());
  // A plan that beats the given one is worth its value or more.
  if (bounds.bounded) {
    exclude_options_below(problem, bounds, count.given_double, allowed.data());
    bounds = build_arithmetic_bounds(problem, tables, allowed.data());
  }
  count.bounds = &bounds;

  std::vector<PlanCount> pool;
  std::vector<Pair> layer = {{sum128_of(0), sum128_of(0), 1, -1}};
  std::vector<Pair> next;
  for (int d = 0; d < n; ++d) {
    next.clear();
    bool too_large = layer_limit == 0;
    for (std::size_t s = 0; s < layer.size() && !too_large; ++s) {
      if (stop_came(&count)) {
        summary->proven = false;
        return count.better;  // nothing counted yet: no plan is known to beat the given one
      }
      for (int k = 0; k < m; ++k) {
        const std::size_t cell = static_cast<std::size_t>(d) * m + k;
        if (allowed[cell] == 0) {
          continue;
        }
        const Pair child = {sum128_add(layer[s].npv, tables.npv[cell]),
                            sum128_add(layer[s].production, tables.production[cell]),
                            layer[s].count, layer[s].large};
        if (!may_beat(count, d + 1, child.npv, child.production)) {
          continue;
        }
        if (next.size() >= layer_limit) {
          too_large = true;
          break;
        }
        next.push_back(child);
      }
    }
    if (too_large) {
      summary->walked_from = d;
      walk_pairs(&count, d, layer, pool);
      summary->proven = !count.stopped;
      return count.better;
    }
    std::sort(next.begin(), next.end(), pair_less);
    layer.clear();
    for (const Pair& pair : next) {
      if (!layer.empty() && layer.back().npv == pair.npv &&
          layer.back().production == pair.production) {
        add_count(&layer.back(), pair, &pool);
      } else {
        layer.push_back(pair);
      }
    }
  }
  for (const Pair& pair : layer) {
    if (compare_exact(tables, exact_value_of_sums(tables, pair.npv, pair.production), count.given) >
        0) {
      add_plans(&count.better, count_of(pair, pool));
    }
  }
  summary->proven = true;
  return count.better;
}
