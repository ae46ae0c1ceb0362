#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/exact_problem.h"
#include "search/objective.h"

// Every allowed plan's fo, in the plain enumeration's order (mine n - 1 fastest): the reference
// of the counts over a threshold.
inline std::vector<float> every_fo(const ExactProblem& p) {
  std::vector<float> values;
  std::vector<std::int32_t> plan(static_cast<std::size_t>(p.n), 0);
  for (;;) {
    bool allowed = true;
    for (int i = 0; i < p.n && p.allowed != nullptr; ++i) {
      allowed = allowed && p.allowed[static_cast<std::size_t>(i * p.m + plan[i])] != 0;
    }
    if (allowed) {
      values.push_back(objective(plan.data(), p.production, p.npv, p.n, p.target,
                                 p.shortfall_weight, p.excess_weight));
    }
    int i = p.n - 1;
    while (i >= 0 && ++plan[static_cast<std::size_t>(i)] == p.m) {
      plan[static_cast<std::size_t>(i--)] = 0;
    }
    if (i < 0) {
      return values;
    }
  }
}
