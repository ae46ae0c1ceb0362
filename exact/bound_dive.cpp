#include "exact/bound_dive.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "exact/bounds/lagrangian_bound.h"
#include "search/objective.h"

namespace {

struct Dive {
  const ExactProblem& problem;
  const PreparedTables& tables;
  std::int64_t bounds_left;  // children it may still value
  std::size_t keep;          // how many of the best values met it keeps
  std::vector<float> kept;   // a heap, the worst on top; while not full the dive prunes nothing
  std::vector<std::int32_t> path;
  // Where a plan of a new best value goes, nullptr: not kept. Only with keep 1, where every value
  // kept is a new best.
  std::vector<std::int32_t>* best_plan;
  // Each depth's children and their bounds, m a depth, allocated once.
  std::vector<std::pair<double, int>> children;
};

std::vector<std::pair<double, int>> children_of(const ExactProblem& problem) {
  return std::vector<std::pair<double, int>>(static_cast<std::size_t>(problem.n) *
                                             static_cast<std::size_t>(problem.m));
}

float prune_value(const Dive& d) {
  return d.kept.size() == d.keep ? d.kept.front() : -INFINITY;
}

void keep_value(Dive* d, float value) {
  d->kept.push_back(value);
  std::push_heap(d->kept.begin(), d->kept.end(), std::greater<>());
  if (d->kept.size() > d->keep) {
    std::pop_heap(d->kept.begin(), d->kept.end(), std::greater<>());
    d->kept.pop_back();
  }
}

void dive(Dive* d, int depth, float npv, float production) {
  const ExactProblem& problem = d->problem;
  const int m = problem.m;
  const float* npv_row = problem.npv[depth];
  const float* production_row = problem.production[depth];
  const unsigned char* allowed_row = d->tables.allowed.data() + static_cast<std::size_t>(depth) * m;
  if (depth + 1 == problem.n) {
    for (int k = 0; k < m; ++k) {
      if (allowed_row[k] == 0) {
        continue;
      }
      // The same float steps as `objective`: the partial sums are its own, mine by mine.
      const float value =
          value_less_penalty(npv + npv_row[k], production + production_row[k], problem.target,
                             problem.shortfall_weight, problem.excess_weight);
      if (!(value > prune_value(*d))) {
        continue;
      }
      keep_value(d, value);
      if (d->best_plan != nullptr) {
        d->path[static_cast<std::size_t>(depth)] = k;
        *d->best_plan = d->path;
      }
    }
    return;
  }
  const auto first = d->children.begin() + static_cast<std::ptrdiff_t>(depth) * m;
  auto last = first;
  for (int k = 0; k < m; ++k) {
    if (allowed_row[k] != 0) {
      --d->bounds_left;
      const LagrangianValue child =
          lagrangian_bound(d->tables.lagrangian_table, depth + 1, npv + npv_row[k],
                           production + production_row[k], problem.target);
      if (child.bound > prune_value(*d)) {
        *last++ = {child.bound, k};
      }
    }
  }
  // Highest bound first; among equal bounds the smaller option.
  std::sort(first, last, [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  for (auto child = first; child != last; ++child) {
    const auto [bound, k] = *child;
    if (d->bounds_left <= 0 || !(bound > prune_value(*d))) {
      return;
    }
    d->path[static_cast<std::size_t>(depth)] = k;
    dive(d, depth + 1, npv + npv_row[k], production + production_row[k]);
  }
}

}  // namespace

void dive_for_better_plan(const ExactProblem& problem, const PreparedTables& tables,
                          std::vector<std::int32_t>* plan, float* value) {
  // The one value kept is the best, the given plan's to begin with.
  Dive d{problem, tables, DIVE_BOUNDS, 1, {*value}, *plan, plan, children_of(problem)};
  dive(&d, 0, 0.0f, 0.0f);
  *value = d.kept.front();
}

float dive_for_kth_best_value(const ExactProblem& problem, const PreparedTables& tables, int k) {
  // Nothing kept to begin with: each leaf is a distinct plan, met once.
  const std::size_t kept = static_cast<std::size_t>(k);
  std::vector<std::int32_t> path(static_cast<std::size_t>(problem.n), 0);
  Dive d{problem, tables, DIVE_BOUNDS, kept, {}, path, nullptr, children_of(problem)};
  dive(&d, 0, 0.0f, 0.0f);
  return prune_value(d);
}
