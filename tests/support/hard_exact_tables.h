#pragma once

#include <cmath>
#include <cstddef>
#include <random>
#include <utility>
#include <vector>

#include "tests/support/problem_tables.h"
#include "tests/support/test_matrix.h"

// Random tables made to be hard for the exact arithmetic: sums that tie by many routes, that
// differ in their last digits, that span many binary digits, or whose order the doubles' rounding
// decides; each with a mask of allowed options, a target one plan's production, and weights.
enum class HardKind {
  quarters,     // whole multiples of 1/4: sums tie by many routes
  tenths,       // as planners type them: sums that differ in their last digits only
  wide,         // entries from 2^-40 to 2^40 in one table: the double bounds round, the sums not
  near_equal,   // every NPV near 2^30, apart by 2^-12 steps: the doubles' rounding decides order
  shared_rows,  // every mine the same options: ties of whole permutations
  // NPV twice the production, in tenths: no partial plan dominates another, and the plans of a
  // production tie to the last digit of the floats' sums, or differ in their rounding alone
  proportional,
};

inline std::vector<std::vector<float>> table_of(std::mt19937* random, HardKind kind, int n, int m,
                                                bool is_npv) {
  std::vector<std::vector<float>> rows(static_cast<std::size_t>(n),
                                       std::vector<float>(static_cast<std::size_t>(m)));
  std::uniform_int_distribution<int> small(0, 12);
  std::uniform_int_distribution<int> tenths(0, 300);
  std::uniform_int_distribution<int> exponent(-40, 40);
  std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
  for (auto& row : rows) {
    for (float& x : row) {
      switch (kind) {
        case HardKind::quarters:
        case HardKind::shared_rows:
          x = static_cast<float>(small(*random)) / 4.0f;
          break;
        case HardKind::tenths:
          x = static_cast<float>(tenths(*random)) / (is_npv ? 100.0f : 10.0f);
          break;
        case HardKind::proportional:
          x = static_cast<float>(tenths(*random)) / 10.0f;
          break;
        case HardKind::wide:
          x = std::ldexp(mantissa(*random), exponent(*random));
          break;
        case HardKind::near_equal:
          x = is_npv ? 0x1p30f + static_cast<float>(small(*random)) * 128.0f
                     : static_cast<float>(small(*random));
          break;
      }
    }
  }
  if (kind == HardKind::shared_rows) {
    for (auto& row : rows) {
      row = rows[0];
    }
  }
  return rows;
}

inline ProblemTables tables_of(std::mt19937* random, HardKind kind, int n, int m) {
  std::vector<unsigned char> allowed(static_cast<std::size_t>(n * m), 1);
  for (int i = 0; i < n; ++i) {
    // Option 0 stays, so that every mine keeps one.
    for (int j = 1; j < m; ++j) {
      allowed[static_cast<std::size_t>(i * m + j)] = (*random)() % 3 != 0 ? 1 : 0;
    }
  }
  std::uniform_int_distribution<int> weight(0, 16);
  std::vector<std::vector<float>> production = table_of(random, kind, n, m, false);
  double production_total = 0.0;
  for (const auto& row : production) {
    production_total += row[static_cast<std::size_t>((*random)() % m)];
  }
  const float target = static_cast<float>(production_total);
  const float shortfall = static_cast<float>(weight(*random)) / 4.0f;
  const float excess = static_cast<float>(weight(*random)) / 4.0f;
  std::vector<std::vector<float>> npv = table_of(random, kind, n, m, true);
  if (kind == HardKind::proportional) {
    npv = production;
    for (auto& row : npv) {
      for (float& x : row) {
        x *= 2.0f;
      }
    }
  }
  return {TestMatrix(std::move(production)),
          TestMatrix(std::move(npv)),
          allowed,
          target,
          shortfall,
          excess};
}
