#include "exact/exact_arithmetic_best.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "exact/arithmetic_first_plan.h"
#include "exact/bounds/arithmetic_bound.h"
#include "exact/exact_arithmetic_search.h"
#include "exact/exact_limits.h"
#include "search/objective.h"

namespace {

// A look at the clock costs more than a node: one every this many nodes, the first among them,
// so that a search asked to stop at once does.
constexpr std::int64_t STOP_CHECK_NODES = 4096;

// The plans held, best first, exact ties in lexicographic order.
struct Held {
  int k = 0;
  int n = 0;
  int count = 0;
  std::vector<std::int32_t> plans;  // k x n
  std::vector<ExactValue> values;
  double floor_double = -INFINITY;  // the k-th plan's value to the nearest double, once k are held
};

// Whether plan a comes before plan b among plans of one value.
bool plan_before(const std::int32_t* a, const std::int32_t* b, int n) {
  return std::lexicographical_compare(a, a + n, b, b + n);
}

void hold(const ExactTables& tables, const std::int32_t* plan, const ExactValue& value,
          Held* held) {
  const int n = held->n;
  if (held->count == held->k &&
      compare_exact(tables, value, held->values[static_cast<std::size_t>(held->k - 1)]) < 0) {
    return;
  }
  int place = held->count;
  while (place > 0) {
    const std::int32_t* above = held->plans.data() + static_cast<std::ptrdiff_t>(place - 1) * n;
    const int order =
        compare_exact(tables, value, held->values[static_cast<std::size_t>(place - 1)]);
    if (order == 0 && std::equal(plan, plan + n, above)) {
      return;  // the walk meets again the plans held before it began
    }
    if (order < 0 || (order == 0 && plan_before(above, plan, n))) {
      break;
    }
    --place;
  }
  if (place >= held->k) {
    return;
  }
  const int last = held->count < held->k ? held->count : held->k - 1;
  for (int r = last; r > place; --r) {
    held->values[static_cast<std::size_t>(r)] = held->values[static_cast<std::size_t>(r - 1)];
    std::copy_n(held->plans.data() + static_cast<std::ptrdiff_t>(r - 1) * n, n,
                held->plans.data() + static_cast<std::ptrdiff_t>(r) * n);
  }
  held->values[static_cast<std::size_t>(place)] = value;
  std::copy_n(plan, n, held->plans.data() + static_cast<std::ptrdiff_t>(place) * n);
  if (held->count < held->k) {
    ++held->count;
  }
  if (held->count == held->k) {
    held->floor_double =
        arithmetic_value(tables, held->values[static_cast<std::size_t>(held->k - 1)]);
  }
}

// The first plan and every plan one mine away from it: near the optimum on the tables where
// the dive is, so the k-th of them is a floor close to the k-th best plan's value.
void hold_neighbours(const ExactProblem& problem, const ExactTables& tables,
                     const unsigned char* allowed, std::vector<std::int32_t> plan, Held* held) {
  const int n = problem.n;
  const int m = problem.m;
  Sum128 npv = sum128_of(0);
  Sum128 production = sum128_of(0);
  for (int i = 0; i < n; ++i) {
    const std::size_t cell = static_cast<std::size_t>(i) * m + plan[static_cast<std::size_t>(i)];
    npv = sum128_add(npv, tables.npv[cell]);
    production = sum128_add(production, tables.production[cell]);
  }
  hold(tables, plan.data(), exact_value_of_sums(tables, npv, production), held);
  for (int i = 0; i < n; ++i) {
    const int own = plan[static_cast<std::size_t>(i)];
    const std::size_t was = static_cast<std::size_t>(i) * m + own;
    for (int j = 0; j < m; ++j) {
      const std::size_t cell = static_cast<std::size_t>(i) * m + j;
      if (j == own || allowed[cell] == 0) {
        continue;
      }
      plan[static_cast<std::size_t>(i)] = j;
      const Sum128 moved_npv = sum128_add(sum128_subtract(npv, tables.npv[was]), tables.npv[cell]);
      const Sum128 moved_production =
          sum128_add(sum128_subtract(production, tables.production[was]), tables.production[cell]);
      hold(tables, plan.data(), exact_value_of_sums(tables, moved_npv, moved_production), held);
    }
    plan[static_cast<std::size_t>(i)] = own;
  }
}

struct Candidate {
  double bound;
  int option;
};

struct Walk {
  const ExactProblem* problem;
  const ExactTables* tables;
  const ArithmeticBounds* bounds;
  const unsigned char* allowed;
  const ExactRequest* request;
  Held* held;
  std::vector<std::int32_t> path;
  std::vector<Candidate> candidates;  // n x m: each depth's children still to enter
  std::int64_t nodes = 0;
  bool stopped = false;
  double unsettled = -INFINITY;  // the highest bound of a subtree the stop left
};

bool stop_came(Walk* walk) {
  if (walk->stopped || walk->nodes++ % STOP_CHECK_NODES != 0) {
    return walk->stopped;
  }
  walk->stopped = stop_is_due(&walk->request->interrupted, walk->request->deadline);
  return walk->stopped;
}

// A subtree that only ties the k-th plan is entered: its smaller plan of that value displaces it.
bool worth_entering(const Walk& walk, double bound) {
  return !walk.bounds->bounded || walk.held->count < walk.held->k ||
         !(bound < walk.held->floor_double);
}

void descend(Walk* walk, int depth, Sum128 npv, Sum128 production) {
  const int n = walk->problem->n;
  const int m = walk->problem->m;
  if (depth == n) {
    hold(*walk->tables, walk->path.data(), exact_value_of_sums(*walk->tables, npv, production),
         walk->held);
    return;
  }
  Candidate* candidates = walk->candidates.data() + static_cast<std::ptrdiff_t>(depth) * m;
  int count = 0;
  for (int k = 0; k < m; ++k) {
    const std::size_t cell = static_cast<std::size_t>(depth) * m + k;
    if (walk->allowed[cell] == 0) {
      continue;
    }
    const double bound =
        walk->bounds->bounded
            ? arithmetic_bound(*walk->bounds, depth + 1, sum128_add(npv, walk->tables->npv[cell]),
                               sum128_add(production, walk->tables->production[cell]))
            : INFINITY;
    if (worth_entering(*walk, bound)) {
      candidates[count++] = {bound, k};
    }
  }
  // Best bound first, equal bounds in option order: the order of a stable sort, without the
  // buffer it allocates at every node.
  std::sort(candidates, candidates + count, [](const Candidate& a, const Candidate& b) {
    return a.bound > b.bound || (a.bound == b.bound && a.option < b.option);
  });
  for (int c = 0; c < count; ++c) {
    if (!worth_entering(*walk, candidates[c].bound)) {
      continue;
    }
    const std::size_t cell = static_cast<std::size_t>(depth) * m + candidates[c].option;
    walk->path[static_cast<std::size_t>(depth)] = candidates[c].option;
    if (!stop_came(walk)) {
      descend(walk, depth + 1, sum128_add(npv, walk->tables->npv[cell]),
              sum128_add(production, walk->tables->production[cell]));
    }
    if (walk->stopped) {
      for (int r = c; r < count; ++r) {
        walk->unsettled = std::max(walk->unsettled, candidates[r].bound);
      }
      return;
    }
  }
}

}  // namespace

int exact_arithmetic_best(const ExactProblem& problem, const ExactTables& tables, int k,
                          std::int32_t* plans, ExactValue* values, float* float_values,
                          const ExactRequest* request, ExactBestSummary* summary) {
  require_exact_limits(problem.n, problem.m);
  const ExactRequest unlimited;
  ExactBestSummary unread;
  summary = summary != nullptr ? summary : &unread;
  const int n = problem.n;
  const std::size_t cells = static_cast<std::size_t>(n) * problem.m;
  std::vector<unsigned char> allowed(cells, 1);
  if (problem.allowed != nullptr) {
    allowed.assign(problem.allowed, problem.allowed + cells);
  }
  Held held;
  held.k = k;
  held.n = n;
  held.plans.resize(static_cast<std::size_t>(k) * n);
  held.values.resize(static_cast<std::size_t>(k));
  // A coarse table leads the first plan's dive, as in the search of the optimum.
  constexpr int FIRST_PLAN_LAMBDAS = 64;
  ArithmeticBounds bounds =
      build_arithmetic_bounds(problem, tables, allowed.data(), FIRST_PLAN_LAMBDAS);
  std::vector<std::int32_t> first;
  arithmetic_first_plan(problem, tables, bounds, allowed.data(), &first);
  hold_neighbours(problem, tables, allowed.data(), first, &held);
  // The optimum's own search is fast where the walk is not (its dynamic program drops dominated
  // sums): its plan and that plan's neighbours raise the floor to the best plans' values.
  std::vector<std::int32_t> optimum(static_cast<std::size_t>(n));
  ExactArithmeticSummary settled;
  const ExactOptimum best =
      exact_arithmetic_optimum(problem, tables, optimum.data(), request, &settled);
  // The best plan is the optimum's smallest plan, which that search proves where it counts its
  // ties: a list of one is then settled.
  if (k == 1 && settled.optimum_proven && settled.ties_proven) {
    std::copy_n(optimum.data(), n, plans);
    values[0] = best.value;
    float_values[0] = best.float_value;
    summary->proven = true;
    return 1;
  }
  hold_neighbours(problem, tables, allowed.data(), optimum, &held);
  // Every plan the list can still take is worth the k-th held or more.
  if (held.count == k && bounds.bounded) {
    exclude_options_below(problem, bounds, held.floor_double, allowed.data());
  }
  bounds = build_arithmetic_bounds(problem, tables, allowed.data());

  Walk walk;
  walk.problem = &problem;
  walk.tables = &tables;
  walk.bounds = &bounds;
  walk.allowed = allowed.data();
  walk.request = request != nullptr ? request : &unlimited;
  walk.held = &held;
  walk.path.assign(static_cast<std::size_t>(n), 0);
  walk.candidates.resize(cells);
  descend(&walk, 0, sum128_of(0), sum128_of(0));
  summary->proven = !walk.stopped;
  // A plan the walk met and did not list is below the k-th listed; one it did not meet is below
  // the bound of the subtree the stop left.
  summary->outside_bound =
      held.count == k ? std::max(walk.unsettled, held.floor_double) : walk.unsettled;
  for (int r = 0; r < held.count; ++r) {
    const std::int32_t* plan = held.plans.data() + static_cast<std::ptrdiff_t>(r) * n;
    std::copy_n(plan, n, plans + static_cast<std::ptrdiff_t>(r) * n);
    values[r] = held.values[static_cast<std::size_t>(r)];
    float_values[r] = objective(plan, problem.production, problem.npv, n, problem.target,
                                problem.shortfall_weight, problem.excess_weight);
  }
  return held.count;
}
