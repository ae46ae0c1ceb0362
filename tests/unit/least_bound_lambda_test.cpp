#include "search/least_bound_lambda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "tests/support/test_matrix.h"

namespace {

struct Tables {
  int n;
  int m;
  std::vector<std::vector<float>> production;
  std::vector<std::vector<float>> npv;
  std::vector<unsigned char> allowed;  // n x m; every option but those excluded
};

// Random tables whose mines each have `excluded` options shut out, never all of them.
Tables random_tables(unsigned seed, int n, int m, int excluded) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> entry(0.0f, 30.0f);
  Tables tables{n, m, {}, {}, std::vector<unsigned char>(static_cast<std::size_t>(n * m), 1)};
  for (int i = 0; i < n; ++i) {
    std::vector<float> p;
    std::vector<float> v;
    for (int j = 0; j < m; ++j) {
      p.push_back(entry(random));
      v.push_back(2.0f * entry(random) - 10.0f);
    }
    tables.production.push_back(p);
    tables.npv.push_back(v);
    for (int k = 0; k < excluded; ++k) {
      tables.allowed[static_cast<std::size_t>(i * m) + random() % static_cast<unsigned>(m - 1)] = 0;
    }
  }
  return tables;
}

// The root's bound at lambda, the plain way: every allowed option of every mine looked at.
long double plain_bound(const Tables& tables, long double lambda, long double target, int first) {
  long double total = 0.0L;
  for (int i = first; i < tables.n; ++i) {
    long double best = -INFINITY;
    for (int j = 0; j < tables.m; ++j) {
      if (tables.allowed[static_cast<std::size_t>(i * tables.m + j)] != 0) {
        best = std::max(best, tables.npv[i][j] + lambda * tables.production[i][j]);
      }
    }
    total += best;
  }
  return total - lambda * target;
}

// The least bound over every lambda where it can bend (the crossings of two options of a mine)
// and the ends: a convex piecewise linear function takes its least value at one of them.
long double least_plain_bound(const Tables& tables, double low, double high, double target) {
  long double least =
      std::min(plain_bound(tables, low, target, 0), plain_bound(tables, high, target, 0));
  for (int i = 0; i < tables.n; ++i) {
    for (int a = 0; a < tables.m; ++a) {
      for (int b = a + 1; b < tables.m; ++b) {
        const long double dp = tables.production[i][b] - tables.production[i][a];
        if (dp == 0.0L) {
          continue;
        }
        const long double at = (tables.npv[i][a] - tables.npv[i][b]) / dp;
        if (at > low && at < high) {
          least = std::min(least, plain_bound(tables, at, target, 0));
        }
      }
    }
  }
  return least;
}

// The lambda found gives the least bound of every lambda from -excess to +shortfall (to its
// double rounding), under several weights and targets, with options excluded or not; the mask
// is read (its Lagrangian value is the plain one over the allowed options) and nullptr allows
// every option.
TEST(LeastBoundLambda, GivesTheLeastBoundOfEveryLambdaOverTheAllowedOptions) {
  struct Case {
    double shortfall;
    double excess;
    double target_share;  // of the mines' mean largest production
    int excluded;
  };
  const Case cases[] = {
      {3.0, 15.0, 0.5, 0}, {3.0, 15.0, 0.9, 2}, {15.0, 3.0, 0.2, 1}, {0.0, 15.0, 0.6, 0},
      {3.0, 0.0, 0.4, 3},  {1.0, 1.0, 0.5, 2},  {3.0, 15.0, 2.0, 0}, {3.0, 15.0, -1.0, 1},
  };
  int trial = 0;
  for (const Case& c : cases) {
    for (int repeat = 0; repeat < 4; ++repeat, ++trial) {
      const int n = 3 + trial % 9;
      const int m = 4 + trial % 5;
      const Tables tables = random_tables(static_cast<unsigned>(101 + trial), n, m, c.excluded);
      SCOPED_TRACE(testing::Message() << "trial " << trial);
      TestMatrix p(std::vector<std::vector<float>>(tables.production));
      TestMatrix v(std::vector<std::vector<float>>(tables.npv));
      const double target = c.target_share * 30.0 * n;
      const double lambda = least_bound_lambda(p.get(), v.get(), tables.allowed.data(), n, m,
                                               c.shortfall, c.excess, target);
      EXPECT_GE(lambda, -c.excess);
      EXPECT_LE(lambda, c.shortfall);
      const long double least = least_plain_bound(tables, -c.excess, c.shortfall, target);
      EXPECT_LE(plain_bound(tables, lambda, target, 0), least + 1e-9L * (1.0L + std::fabs(least)));
      for (int first = 0; first <= n; ++first) {
        for (const double y : {-c.excess, lambda, c.shortfall}) {
          EXPECT_NEAR(lagrangian_value(p.get(), v.get(), m, tables.allowed.data(), y, first, n),
                      static_cast<double>(plain_bound(tables, y, 0.0, first)), 1e-9 * (1 + n));
        }
      }
      if (c.excluded == 0) {
        EXPECT_EQ(
            least_bound_lambda(p.get(), v.get(), nullptr, n, m, c.shortfall, c.excess, target),
            lambda);
      }
    }
  }
}

}  // namespace
