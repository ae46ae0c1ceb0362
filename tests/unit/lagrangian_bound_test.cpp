#include "exact/bounds/lagrangian_bound.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <vector>

#include "tests/support/test_matrix.h"

namespace {

// The walk from a given lambda finds the binary search's lambda and bound, wherever it starts,
// at every depth, on either side of the target; and the focus (least_bound_lambda) has the least
// root bound of any lambda of the table, within the table's own spacing.
TEST(LagrangianBound, TheWalkFromAnyLambdaFindsTheBinarySearchsBound) {
  std::mt19937 random(31);
  std::uniform_real_distribution<float> entry(0.0f, 30.0f);
  for (int trial = 0; trial < 20; ++trial) {
    const int n = 3 + trial % 6;
    const int m = 2 + trial % 7;
    std::vector<std::vector<float>> production(static_cast<std::size_t>(n),
                                               std::vector<float>(static_cast<std::size_t>(m)));
    std::vector<std::vector<float>> npv = production;
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < m; ++k) {
        production[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = entry(random);
        npv[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = 2.0f * entry(random);
      }
    }
    TestMatrix p(std::move(production));
    TestMatrix v(std::move(npv));
    const std::vector<unsigned char> allowed(static_cast<std::size_t>(n * m), 1);
    const float target = 15.0f * static_cast<float>(n);
    const LagrangianTable table =
        build_lagrangian_table(p.get(), v.get(), allowed.data(), n, m, 3.0f, 15.0f);
    for (int depth = 0; depth < n; ++depth) {
      for (const double partial : {0.0, 10.0 * depth, 40.0 * depth}) {
        const LagrangianValue searched =
            lagrangian_bound(table, depth, 5.0 * depth, partial, target);
        for (int start = 0; start < table.count; ++start) {
          const LagrangianValue walked =
              lagrangian_bound_near(table, depth, 5.0 * depth, partial, target, start);
          ASSERT_EQ(walked.index, searched.index) << trial << " " << depth << " " << start;
          ASSERT_EQ(walked.bound, searched.bound);
        }
      }
    }
    const double focus =
        least_bound_lambda(p.get(), v.get(), allowed.data(), n, m, 3.0f, 15.0f, target);
    const LagrangianValue root = lagrangian_bound(table, 0, 0.0, 0.0, target);
    EXPECT_GE(focus, -15.0);
    EXPECT_LE(focus, 3.0);
    // The root's least bound lies at a kink, the one the focus is nearest of those around it.
    const int at = root.index;
    const double below = at > 0 ? table.lambda[static_cast<std::size_t>(at - 1)] : -15.0;
    const double above =
        at + 1 < table.count ? table.lambda[static_cast<std::size_t>(at + 1)] : 3.0;
    EXPECT_GE(focus, below) << trial;
    EXPECT_LE(focus, above) << trial;
  }
}

}  // namespace
