#include "exact/exact_arithmetic_best.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "exact/arithmetic_first_plan.h"
#include "exact/best_by_sums.h"
#include "exact/bounds/arithmetic_bound.h"
#include "exact/exact_arithmetic_search.h"
#include "exact/exact_limits.h"
#include "exact/held_plans.h"
#include "exact/move_floor.h"
#include "search/objective.h"

namespace {

// A look at the clock costs more than a node: one every this many nodes, the first among them,
// so that a search asked to stop at once does.
constexpr std::int64_t STOP_CHECK_NODES = 4096;

// The first plan and every plan one mine away from it: near the optimum on the tables where
// the dive is, so the k-th of them is a floor close to the k-th best plan's value.
void hold_neighbours(const ExactProblem& problem, const ExactTables& tables,
                     const unsigned char* allowed, std::vector<std::int32_t> plan,
                     HeldPlans* held) {
  const int n = problem.n;
  const int m = problem.m;
  const ExactValue own_value = exact_value(tables, plan.data());
  const Sum128 npv = own_value.npv;
  const Sum128 production = own_value.production;
  hold_plan(tables, plan.data(), own_value, held);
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
      hold_plan(tables, plan.data(), exact_value_of_sums(tables, moved_npv, moved_production),
                held);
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
  HeldPlans* held;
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
    hold_plan(*walk->tables, walk->path.data(), exact_value_of_sums(*walk->tables, npv, production),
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

// A list of k/8 first, where k is long: its plans, two at a time, make a floor near the k-th best
// value, which the layers of the longer list then prune against, where the plans a few mines
// from the optimum leave it lower.
constexpr int SHORTER_LIST_DIVISOR = 8;
constexpr int SHORTER_LIST_LEAST = 2;

BestBySumsOutcome best_by_sums_in_steps(const ExactProblem& problem, const ExactTables& tables,
                                        const ArithmeticBounds& bounds,
                                        const unsigned char* allowed,
                                        const std::vector<std::int32_t>& optimum,
                                        const ExactRequest& request, HeldPlans* held) {
  const int shorter = held->k / SHORTER_LIST_DIVISOR;
  if (shorter >= SHORTER_LIST_LEAST) {
    HeldPlans first = no_held_plans(shorter, problem.n);
    hold_plans(tables, held->plans.data(), held->values.data(), held->count, &first);
    const BestBySumsOutcome outcome =
        best_by_sums_in_steps(problem, tables, bounds, allowed, optimum, request, &first);
    hold_plans(tables, first.plans.data(), first.values.data(), first.count, held);
    if (outcome != BestBySumsOutcome::solved) {
      return outcome;
    }
    hold_unions_near(problem, tables, optimum.data(), first, held);
  }
  return best_by_sums(problem, tables, bounds, allowed, optimum.data(), request.deadline,
                      &request.interrupted, held);
}

// Writes the plans held, their exact values and their float fo; returns how many.
int write_held(const ExactProblem& problem, const HeldPlans& held, std::int32_t* plans,
               ExactValue* values, float* float_values) {
  const int n = problem.n;
  for (int r = 0; r < held.count; ++r) {
    const std::int32_t* plan = held.plans.data() + static_cast<std::ptrdiff_t>(r) * n;
    std::copy_n(plan, n, plans + static_cast<std::ptrdiff_t>(r) * n);
    values[r] = held.values[static_cast<std::size_t>(r)];
    float_values[r] = objective(plan, problem.production, problem.npv, n, problem.target,
                                problem.shortfall_weight, problem.excess_weight);
  }
  return held.count;
}

}  // namespace

int exact_arithmetic_best(const ExactProblem& problem, const ExactTables& tables, int k,
                          std::int32_t* plans, ExactValue* values, float* float_values,
                          const ExactRequest* request, ExactBestSummary* summary, BestWay way) {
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
  HeldPlans held = no_held_plans(k, n);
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
  hold_moves_near(problem, tables, allowed.data(), optimum.data(), &held);
  // Every plan the list can still take is worth the k-th held or more.
  if (held.count == k && bounds.bounded) {
    exclude_options_below(problem, bounds, held.floor_double, allowed.data());
  }
  bounds = build_arithmetic_bounds(problem, tables, allowed.data());
  const ExactRequest* asked = request != nullptr ? request : &unlimited;
  if (way == BestWay::sums && bounds.bounded) {
    const BestBySumsOutcome outcome =
        best_by_sums_in_steps(problem, tables, bounds, allowed.data(), optimum, *asked, &held);
    if (outcome == BestBySumsOutcome::solved) {
      summary->proven = true;
      // As the walk leaves it: every plan not listed is worth the k-th listed or less.
      summary->outside_bound = held.count == k ? held.floor_double : -INFINITY;
      return write_held(problem, held, plans, values, float_values);
    }
    if (outcome == BestBySumsOutcome::stopped) {
      // Every plan is within the root's bound; the k-th held is one of them.
      summary->proven = false;
      const double root = arithmetic_bound(bounds, 0, sum128_of(0), sum128_of(0));
      summary->outside_bound = held.count == k ? std::max(root, held.floor_double) : root;
      return write_held(problem, held, plans, values, float_values);
    }
  }

  Walk walk;
  walk.problem = &problem;
  walk.tables = &tables;
  walk.bounds = &bounds;
  walk.allowed = allowed.data();
  walk.request = asked;
  walk.held = &held;
  walk.path.assign(static_cast<std::size_t>(n), 0);
  walk.candidates.resize(cells);
  descend(&walk, 0, sum128_of(0), sum128_of(0));
  summary->proven = !walk.stopped;
  // A plan the walk met and did not list is below the k-th listed; one it did not meet is below
  // the bound of the subtree the stop left.
  summary->outside_bound =
      held.count == k ? std::max(walk.unsettled, held.floor_double) : walk.unsettled;
  return write_held(problem, held, plans, values, float_values);
}
