#include "search/anneal.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "driver/random_source.h"
#include "search/objective.h"
#include "tests/support/test_matrix.h"

namespace {

constexpr float TARGET = 90.0f;

TEST(Anneal, MakesNoMoveWhenTheStartIsNotAboveTheFinalTemperature) {
  TestMatrix production({{10, 20, 30}, {40, 50, 60}});
  TestMatrix npv({{1, 2, 3}, {4, 5, 6}});
  struct Case {
    float start;
    int moves;
  };
  // Equal temperatures, a lower start, and a run with no moves at any level.
  for (const Case c : {Case{0.01f, 500}, Case{0.005f, 500}, Case{50.0f, 0}}) {
    SCOPED_TRACE(c.start);
    std::int32_t selection[] = {2, 0};
    seed_random(4);
    std::mt19937 reference(4u);
    const float value = anneal(selection, production.get(), npv.get(), 2, 3, TARGET, 3, 15, c.start,
                               0.01f, c.moves, 0.998f);
    EXPECT_EQ(selection[0], 2);
    EXPECT_EQ(selection[1], 0);
    EXPECT_EQ(value, objective(selection, production.get(), npv.get(), 2, TARGET, 3, 15));
    EXPECT_EQ(random_index(1000), static_cast<int>(reference() % 1000u));  // nothing drawn
  }
}

TEST(Anneal, TheLastOptionMovesOnToTheFirst) {
  // One mine at its last option; the only move wraps it to option 0, which is better. The next
  // move, to option 1, is far worse and refused at these temperatures.
  TestMatrix production({{90, 90, 90}});
  TestMatrix npv({{5, 0, 1}});
  std::int32_t selection[] = {2};
  seed_random(1);
  const float value =
      anneal(selection, production.get(), npv.get(), 1, 3, TARGET, 3, 15, 1e-3f, 1e-4f, 1, 0.5f);
  EXPECT_EQ(selection[0], 0);
  EXPECT_EQ(value, 5.0f);
}

TEST(Anneal, ReturnsTheBestSelectionMetWithItsValue) {
  // Four mines of five options with random tables: a full cooling from a high temperature finds
  // the best of the 625 selections, and the value returned is the objective of the selection
  // left in place.
  std::mt19937 values(21u);
  std::uniform_real_distribution<float> spread(0.0f, 40.0f);
  std::vector<std::vector<float>> p(4, std::vector<float>(5));
  std::vector<std::vector<float>> v(4, std::vector<float>(5));
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 5; ++j) {
      p[i][j] = spread(values);
      v[i][j] = spread(values) - 10.0f;
    }
  }
  TestMatrix production(p);
  TestMatrix npv(v);
  float optimum = -1e30f;
  for (std::int32_t code = 0; code < 625; ++code) {
    const std::int32_t s[] = {code % 5, code / 5 % 5, code / 25 % 5, code / 125};
    optimum = std::max(optimum, objective(s, production.get(), npv.get(), 4, TARGET, 3, 15));
  }
  for (const std::int32_t seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    std::int32_t selection[] = {0, 0, 0, 0};
    seed_random(seed);
    const float value = anneal(selection, production.get(), npv.get(), 4, 5, TARGET, 3, 15, 100.0f,
                               0.01f, 100, 0.99f);
    EXPECT_EQ(value, objective(selection, production.get(), npv.get(), 4, TARGET, 3, 15));
    EXPECT_EQ(value, optimum);
  }
}

}  // namespace
