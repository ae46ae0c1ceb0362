#include "search/objective.h"

#include <gtest/gtest.h>

#include "tests/support/test_matrix.h"

namespace {

constexpr float TARGET = 90.0f;
constexpr int SHORTFALL = 3;
constexpr int EXCESS = 15;

TEST(Objective, PenalisesShortfallAndExcessByTheirWeights) {
  // Three mines; the chosen productions sum to the total named in each case.
  TestMatrix production({{0, 30, 40, 50}, {0, 30, 20, 25}, {0, 30, 20, 25}});
  TestMatrix npv({{1, 2, 3, 4}, {10, 20, 30, 40}, {100, 200, 300, 400}});
  struct Case {
    const char* name;
    std::int32_t selection[3];
    float expected;
  };
  const Case cases[] = {
      {"production exactly 90: no penalty", {1, 1, 1}, 222.0f},
      {"production 80: shortfall of 10", {2, 2, 2}, 333.0f - 30.0f},
      {"production 100: excess of 10", {3, 3, 3}, 444.0f - 150.0f},
      {"production 0", {0, 0, 0}, 111.0f - 270.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(objective(c.selection, production.get(), npv.get(), 3, TARGET, SHORTFALL, EXCESS),
              c.expected);
  }
}

TEST(Objective, RealWeightsGiveWholeWeightsTheirOwnValueAndPriceEachSide) {
  TestMatrix production({{0, 30, 40, 50}, {0, 30, 20, 25}, {0, 30, 20, 25}});
  TestMatrix npv({{1, 2, 3, 4}, {10, 20, 30, 40}, {100, 200, 300, 400}});
  struct Case {
    const char* name;
    std::int32_t selection[3];
    float shortfall;
    float excess;
    float expected;
  };
  const Case cases[] = {
      {"short by 10 at 2.5 a unit", {2, 2, 2}, 2.5f, 15.0f, 333.0f - 25.0f},
      {"over by 10 at 0.75 a unit", {3, 3, 3}, 3.0f, 0.75f, 444.0f - 7.5f},
      {"falling short is free at 0", {2, 2, 2}, 0.0f, 15.0f, 333.0f},
      {"going over is free at 0", {3, 3, 3}, 3.0f, 0.0f, 444.0f},
      {"on the target no weight counts", {1, 1, 1}, 1e30f, 1e30f, 222.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(objective(c.selection, production.get(), npv.get(), 3, TARGET, c.shortfall, c.excess),
              c.expected);
  }
  // The whole weights of lavra's run give the same bits through either form.
  for (const auto& c : cases) {
    EXPECT_EQ(objective(c.selection, production.get(), npv.get(), 3, 87.3f, SHORTFALL, EXCESS),
              objective(c.selection, production.get(), npv.get(), 3, 87.3f,
                        static_cast<float>(SHORTFALL), static_cast<float>(EXCESS)));
  }
}

TEST(Objective, NegativeEntriesAreSummedAsTheyAre) {
  TestMatrix production({{-10, 50}, {100, 60}});
  TestMatrix npv({{-7.5f, 1}, {-2.5f, 1}});
  const std::int32_t selection[] = {0, 0};
  EXPECT_EQ(objective(selection, production.get(), npv.get(), 2, TARGET, SHORTFALL, EXCESS),
            -10.0f);
}

TEST(Objective, SumsInSinglePrecisionFromTheFirstMine) {
  // 1e8 + 1 rounds back to 1e8 in single precision, so the total NPV is 0, not 1. Summed in
  // another order or in double the result would differ.
  TestMatrix production({{30}, {30}, {30}});
  TestMatrix npv({{1e8f}, {1.0f}, {-1e8f}});
  const std::int32_t selection[] = {0, 0, 0};
  EXPECT_EQ(objective(selection, production.get(), npv.get(), 3, TARGET, SHORTFALL, EXCESS), 0.0f);
  // Productions 0.1 each: the single-precision total is a little off 0.3 and the penalty is
  // formed from that total.
  TestMatrix small({{0.1f}, {0.1f}, {0.1f}});
  TestMatrix zero({{0}, {0}, {0}});
  const float total = (0.1f + 0.1f) + 0.1f;
  EXPECT_EQ(objective(selection, small.get(), zero.get(), 3, TARGET, SHORTFALL, EXCESS),
            0.0f - (TARGET - total) * 3.0f);
}

}  // namespace
