#pragma once

#include <vector>

#include "exact/exact_problem.h"
#include "tests/support/test_matrix.h"

// A problem's tables with its own target, weights and mask of allowed options, as the tests of
// the exact arithmetic make them at random.
struct ProblemTables {
  TestMatrix production;
  TestMatrix npv;
  std::vector<unsigned char> allowed;  // n x m
  float target;
  float shortfall;
  float excess;
};

// The problem of those tables, with their mask or with every option allowed.
inline ExactProblem problem_of(ProblemTables& t, bool masked) {
  return {t.production.get(),
          t.npv.get(),
          static_cast<int>(t.production.rows.size()),
          static_cast<int>(t.production.rows[0].size()),
          t.target,
          t.shortfall,
          t.excess,
          masked ? t.allowed.data() : nullptr};
}
