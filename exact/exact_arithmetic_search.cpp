#include "exact/exact_arithmetic_search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <vector>

#include "exact/arithmetic_first_plan.h"
#include "exact/bounds/arithmetic_bound.h"
#include "exact/distinct_sums.h"
#include "exact/exact_limits.h"
#include "search/objective.h"

namespace {

// A look at the clock costs more than a node: one every this many nodes, the first node among
// them, so that a search asked to stop at once does.
constexpr std::int64_t STOP_CHECK_NODES = 4096;

enum class Pass {
  prove,  // the optimum's value: subtrees that cannot beat the best plan met by a step settled
  count,  // its ties: subtrees that cannot reach it settled, the rest walked in option order
};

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
  std::chrono::steady_clock::time_point deadline;
  Pass pass = Pass::prove;
  double step = 0.0;  // how far above the best plan met a subtree must reach to be entered
  std::vector<std::int32_t> path;
  std::vector<Candidate> candidates;  // n x m: each depth's children still to enter
  ExactValue best{};
  double best_double = -INFINITY;  // best to the nearest double, as the bounds compare it
  std::vector<std::int32_t> best_plan;
  PlanCount count;  // the plans of the best value met in this pass
  std::int64_t nodes = 0;
  bool stopped = false;
  double unsettled = -INFINITY;  // the highest bound of a subtree the stop left
};

bool stop_came(Walk* walk) {
  if (walk->stopped || walk->nodes++ % STOP_CHECK_NODES != 0) {
    return walk->stopped;
  }
  walk->stopped = stop_is_due(&walk->request->interrupted, walk->deadline);
  return walk->stopped;
}

bool worth_entering(const Walk& walk, double bound) {
  return !walk.bounds->bounded || !(bound < walk.best_double + walk.step);
}

void meet_plan(Walk* walk, Sum128 npv, Sum128 production) {
  const ExactValue value = exact_value_of_sums(*walk->tables, npv, production);
  const int order = compare_exact(*walk->tables, value, walk->best);
  if (order > 0) {
    walk->best = value;
    walk->best_double = arithmetic_value(*walk->tables, value);
    walk->best_plan = walk->path;
    walk->count = plan_count_of(1);
  } else if (order == 0) {
    add_one_plan(&walk->count);
    walk->best_plan = std::min(walk->best_plan, walk->path);
  }
}

void descend(Walk* walk, int depth, Sum128 npv, Sum128 production) {
  const int n = walk->problem->n;
  const int m = walk->problem->m;
  if (depth == n) {
    meet_plan(walk, npv, production);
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
  // The proof meets good plans soonest down the most promising child; the count keeps option
  // order, so that the first tie it meets is the smallest.
  if (walk->pass == Pass::prove) {
    std::stable_sort(candidates, candidates + count,
                     [](const Candidate& a, const Candidate& b) { return a.bound > b.bound; });
  }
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

ExactOptimum exact_arithmetic_optimum(const ExactProblem& problem, const ExactTables& tables,
                                      std::int32_t* optimum_plan, const ExactRequest* request,
                                      ExactArithmeticSummary* summary, ArithmeticWay way) {
  require_exact_limits(problem.n, problem.m);
  const ExactRequest unlimited;
  ExactArithmeticSummary unread;
  summary = summary != nullptr ? summary : &unread;
  const std::size_t cells = static_cast<std::size_t>(problem.n) * problem.m;
  std::vector<unsigned char> allowed(cells, 1);
  if (problem.allowed != nullptr) {
    allowed.assign(problem.allowed, problem.allowed + cells);
  }
  // A coarse table leads the first plan's dive; the search's own is built over the options that
  // the first plan leaves.
  constexpr int FIRST_PLAN_LAMBDAS = 64;
  ArithmeticBounds bounds =
      build_arithmetic_bounds(problem, tables, allowed.data(), FIRST_PLAN_LAMBDAS);

  Walk walk;
  walk.problem = &problem;
  walk.tables = &tables;
  walk.bounds = &bounds;
  walk.allowed = allowed.data();
  walk.request = request != nullptr ? request : &unlimited;
  walk.deadline = walk.request->deadline;
  walk.path.assign(static_cast<std::size_t>(problem.n), 0);
  walk.candidates.resize(cells);
  arithmetic_first_plan(problem, tables, bounds, allowed.data(), &walk.best_plan);
  walk.best = exact_value(tables, walk.best_plan.data());
  walk.best_double = arithmetic_value(tables, walk.best);
  // Most options of a realistic table fall far short of the first plan at the root's lambda;
  // the bounds over the rest are tighter, and the searches meet fewer children.
  exclude_options_below(problem, bounds, walk.best_double, allowed.data());
  bounds = build_arithmetic_bounds(problem, tables, allowed.data());
  DistinctSumsResult sums;
  if (way != ArithmeticWay::tree_walk) {
    sums = distinct_sums_optimum(
        problem, tables, bounds, allowed.data(), walk.best_double, walk.deadline,
        &walk.request->interrupted, optimum_plan,
        way == ArithmeticWay::completions ? COMPLETIONS_AS_COSTS_CHOOSE : NO_COMPLETIONS);
  }
  if (sums.outcome == DistinctSumsOutcome::solved) {
    summary->optimum_proven = true;
    summary->ties_proven = true;
    return {sums.value, sums.count,
            objective(optimum_plan, problem.production, problem.npv, problem.n, problem.target,
                      problem.shortfall_weight, problem.excess_weight)};
  }
  if (sums.outcome == DistinctSumsOutcome::stopped) {
    walk.stopped = true;
    walk.unsettled = sums.upper_bound;
  }
  // The first plan is counted when the walk meets it.
  walk.step = bounds.value_step;
  if (!walk.stopped) {
    descend(&walk, 0, sum128_of(0), sum128_of(0));
  }
  summary->optimum_proven = !walk.stopped;
  if (summary->optimum_proven && walk.step > 0.0) {
    walk.pass = Pass::count;
    const auto now = std::chrono::steady_clock::now();
    if (walk.request->tie_count_limit < walk.deadline - now) {
      walk.deadline = now + walk.request->tie_count_limit;
    }
    walk.step = 0.0;
    walk.count = PlanCount{};
    descend(&walk, 0, sum128_of(0), sum128_of(0));
  }
  summary->ties_proven = !walk.stopped;
  if (!summary->optimum_proven) {
    summary->upper_bound = std::max(walk.unsettled, walk.best_double);
  }
  std::copy(walk.best_plan.begin(), walk.best_plan.end(), optimum_plan);
  const PlanCount count = walk.count.used == 0 ? plan_count_of(1) : walk.count;
  return {walk.best, count,
          objective(optimum_plan, problem.production, problem.npv, problem.n, problem.target,
                    problem.shortfall_weight, problem.excess_weight)};
}
