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

// What the mines from d on can add, for each d: their least NPV and their least and most
// production, as exact sums, and how many completions they have.
struct Completions {
  std::vector<Sum128> least_npv;  // n + 1 entries, the last 0
  std::vector<Sum128> least_production;
  std::vector<Sum128> most_production;
  std::vector<PlanCount> count;
};

Completions completions_of(const ExactProblem& problem, const ExactTables& tables,
                           const unsigned char* allowed) {
  const int n = problem.n;
  const int m = problem.m;
  Completions c;
  c.least_npv.assign(static_cast<std::size_t>(n) + 1, sum128_of(0));
  c.least_production.assign(static_cast<std::size_t>(n) + 1, sum128_of(0));
  c.most_production.assign(static_cast<std::size_t>(n) + 1, sum128_of(0));
  c.count.assign(static_cast<std::size_t>(n) + 1, plan_count_of(1));
  for (int d = n - 1; d >= 0; --d) {
    bool first = true;
    Sum128 npv{};
    Sum128 low{};
    Sum128 high{};
    std::uint32_t options = 0;
    for (int k = 0; k < m; ++k) {
      const std::size_t cell = static_cast<std::size_t>(d) * m + k;
      if (allowed[cell] == 0) {
        continue;
      }
      ++options;
      if (first || sum128_less(tables.npv[cell], npv)) {
        npv = tables.npv[cell];
      }
      if (first || sum128_less(tables.production[cell], low)) {
        low = tables.production[cell];
      }
      if (first || sum128_less(high, tables.production[cell])) {
        high = tables.production[cell];
      }
      first = false;
    }
    const std::size_t at = static_cast<std::size_t>(d);
    c.least_npv[at] = sum128_add(c.least_npv[at + 1], npv);
    c.least_production[at] = sum128_add(c.least_production[at + 1], low);
    c.most_production[at] = sum128_add(c.most_production[at + 1], high);
    c.count[at] = c.count[at + 1];
    // The table was accepted, so its count of plans fits.
    multiply_plans(&c.count[at], options);
  }
  return c;
}

struct Count {
  const ExactProblem* problem;
  const Completions* completions;
  const ExactTables* tables;
  const ArithmeticBounds* bounds;
  const unsigned char* allowed;
  const ExactRequest* request;
  ExactValue given;
  double given_double;
  PlanCount better;
  std::chrono::steady_clock::time_point deadline;
  std::int64_t ticks = 0;
  bool stopped = false;
};

bool stop_came(Count* count) {
  if (count->stopped || count->ticks++ % STOP_CHECK != 0) {
    return count->stopped;
  }
  count->stopped = stop_is_due(&count->request->interrupted, count->deadline);
  return count->stopped;
}

// Whether some completion of the partial sums of mines 0 ... depth-1 can beat the given plan:
// one that does is worth the given value or more in double, which its bound is not below.
bool may_beat(const Count& count, int depth, Sum128 npv, Sum128 production) {
  return !count.bounds->bounded ||
         !(arithmetic_bound(*count.bounds, depth, npv, production) < count.given_double);
}

// Whether every completion of the partial sums of mines 0 ... depth-1 beats the given plan: the
// least NPV the rest can add, less the penalty, which is convex in the production and so largest
// at one end of the production the rest can reach, is worth more than it, exactly.
bool all_beat(const Count& count, int depth, Sum128 npv, Sum128 production) {
  const std::size_t at = static_cast<std::size_t>(depth);
  const Completions& c = *count.completions;
  const Sum128 least = sum128_add(npv, c.least_npv[at]);
  const ExactTables& tables = *count.tables;
  return compare_exact(
             tables,
             exact_value_of_sums(tables, least, sum128_add(production, c.least_production[at])),
             count.given) > 0 &&
         compare_exact(
             tables,
             exact_value_of_sums(tables, least, sum128_add(production, c.most_production[at])),
             count.given) > 0;
}

void walk(Count* count, int depth, Sum128 npv, Sum128 production, const PlanCount& weight) {
  if (all_beat(*count, depth, npv, production)) {
    add_product(&count->better, weight, count->completions->count[static_cast<std::size_t>(depth)]);
    return;
  }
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

// Whether the completions of the mines from d on are tabled: at most `join_limit` of them, and
// no more than the children the next depth would make from `pairs` pairs over mine d's options.
bool joins(const PlanCount& completions, std::size_t pairs, const unsigned char* mine_allowed,
           int m, std::uint64_t join_limit) {
  if (completions.used > 1 || (completions.used == 1 && completions.word[0] > join_limit)) {
    return false;
  }
  const auto options = static_cast<std::uint64_t>(std::count(mine_allowed, mine_allowed + m, 1));
  return completions.word[0] <= static_cast<std::uint64_t>(pairs) * options;
}

// Every pair of the layer of depth d against the tabled completions of the mines left; false,
// with *better as it was, when the stop came first.
bool count_joined(const Count& count, int d, const std::vector<Pair>& layer,
                  const std::vector<PlanCount>& pool, PlanCount* better) {
  std::vector<Sum128> npv(layer.size());
  std::vector<Sum128> production(layer.size());
  for (std::size_t i = 0; i < layer.size(); ++i) {
    npv[i] = layer[i].npv;
    production[i] = layer[i].production;
  }
  std::vector<std::uint64_t> beating;
  if (!count_better_completions_exact(*count.problem, *count.tables, count.allowed, d, npv,
                                      production, count.given, count.deadline,
                                      &count.request->interrupted, &beating)) {
    return false;
  }
  for (std::size_t i = 0; i < layer.size(); ++i) {
    add_product(better, count_of(layer[i], pool), plan_count_of(beating[i]));
  }
  return true;
}

}  // namespace

PlanCount exact_arithmetic_count_better(const ExactProblem& problem, const ExactTables& tables,
                                        const std::int32_t* plan, const ExactRequest* request,
                                        ExactBetterSummary* summary, std::size_t layer_limit,
                                        std::uint64_t join_limit) {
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
  count.deadline = count.request->deadline;
  // A count, like the count of ties, may run far past the proof: it keeps the same limit.
  const auto now = std::chrono::steady_clock::now();
  if (count.request->tie_count_limit < count.deadline - now) {
    count.deadline = now + count.request->tie_count_limit;
  }
  count.given = exact_value(tables, plan);
  count.given_double = arithmetic_value(tables, count.given);
  ArithmeticBounds bounds = build_arithmetic_bounds(problem, tables, allowed.data());
  // A plan that beats the given one is worth its value or more.
  if (bounds.bounded) {
    exclude_options_below(problem, bounds, count.given_double, allowed.data());
    bounds = build_arithmetic_bounds(problem, tables, allowed.data());
  }
  count.bounds = &bounds;
  const Completions completions = completions_of(problem, tables, allowed.data());
  count.completions = &completions;

  std::vector<PlanCount> pool;
  std::vector<Pair> layer = {{sum128_of(0), sum128_of(0), 1, -1}};
  std::vector<Pair> next;
  for (int d = 0; d < n; ++d) {
    next.clear();
    // The walk over this depth's pairs counts their children whose completions all beat the
    // given plan again: those counted before the layer proved too large are taken back.
    const PlanCount before_depth = count.better;
    bool too_large = layer_limit == 0;
    if (!too_large && joins(completions.count[static_cast<std::size_t>(d)], layer.size(),
                            allowed.data() + static_cast<std::size_t>(d) * m, m, join_limit)) {
      if (stop_came(&count)) {
        summary->proven = false;
        return count.better;
      }
      summary->joined_at = d;
      summary->proven = count_joined(count, d, layer, pool, &count.better);
      return count.better;
    }
    for (std::size_t s = 0; s < layer.size() && !too_large; ++s) {
      if (stop_came(&count)) {
        summary->proven = false;
        return count.better;  // the pairs whose completions all beat it, counted so far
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
        if (all_beat(count, d + 1, child.npv, child.production)) {
          add_product(&count.better, count_of(child, pool),
                      completions.count[static_cast<std::size_t>(d) + 1]);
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
      count.better = before_depth;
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
