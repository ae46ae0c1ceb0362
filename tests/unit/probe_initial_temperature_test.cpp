#include "search/probe_initial_temperature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "driver/random_source.h"
#include "tests/support/test_matrix.h"

namespace {

TEST(SwapNeighbourhoodSum, TakesTheFourEntriesAroundBothMinesCyclically) {
  // Entry [i][j] = 10 * i + j, so each term names its own row and column.
  TestMatrix m({{0, 1, 2, 3}, {10, 11, 12, 13}, {20, 21, 22, 23}, {30, 31, 32, 33}});
  const std::int32_t selection[] = {1, 2, 3, 0};
  // p = 1, q = 3: [0][s1] + [1][s2] + [2][s3] + [3][s0]
  EXPECT_EQ(swap_neighbourhood_sum(4, selection, m.get(), 1, 3), 2.0f + 13 + 20 + 31);
  // Mine 0 takes mine 3 as its predecessor and mine 3 takes mine 0 as its successor. The
  // neighbours 0 and 1 share [0][s1], which is counted twice: [3][s0] + [0][s1] + [0][s1] +
  // [1][s2].
  EXPECT_EQ(swap_neighbourhood_sum(4, selection, m.get(), 0, 1), 31.0f + 2 + 2 + 13);
  // p = 3, q = 0: [2][s3] + [3][s0] + [3][s0] + [0][s1]
  EXPECT_EQ(swap_neighbourhood_sum(4, selection, m.get(), 3, 0), 20.0f + 31 + 31 + 2);
}

TEST(SwapNeighbourhoodSum, AddsInDoubleAndRoundsOnce) {
  // In single precision 1e8 + 1 is 1e8 and the sum would come out 1; in double it is 2.
  TestMatrix m({{1e8f}, {1.0f}, {-1e8f}, {1.0f}});
  const std::int32_t selection[] = {0, 0, 0, 0};
  EXPECT_EQ(swap_neighbourhood_sum(4, selection, m.get(), 1, 3), 2.0f);
}

// 10, 10 * 1.1, ... each product rounded to single precision.
std::vector<float> temperature_series(int count) {
  std::vector<float> series{10.0f};
  while (static_cast<int>(series.size()) < count) {
    series.push_back(series.back() * 1.1f);
  }
  return series;
}

TEST(ProbeInitialTemperature, TheStartTemperatureSufficesWhenNoSwapChangesTheSum) {
  TestMatrix flat(std::vector<std::vector<float>>(7, std::vector<float>(16, 4.0f)));
  std::int32_t selection[] = {3, 1, 4, 1, 5, 9, 2};
  seed_random(1);
  EXPECT_EQ(probe_initial_temperature(7, selection, flat.get(), 1.1f, 0.95f, 500), 10.0f);
}

TEST(ProbeInitialTemperature, NoTrialsMeansNoDraw) {
  TestMatrix flat(std::vector<std::vector<float>>(7, std::vector<float>(16, 4.0f)));
  std::int32_t selection[] = {0, 1, 2, 3, 4, 5, 6};
  seed_random(9);
  std::mt19937 reference(9u);
  EXPECT_EQ(probe_initial_temperature(7, selection, flat.get(), 1.1f, 0.95f, 0), 10.0f);
  EXPECT_EQ(random_index(1000), static_cast<int>(reference() % 1000u));
}

TEST(ProbeInitialTemperature, RisesAlongTheSingleprecisionSeriesAndRestoresTheSelection) {
  std::mt19937 values(5u);
  std::uniform_real_distribution<float> spread(-500.0f, 500.0f);
  std::vector<std::vector<float>> rows(7, std::vector<float>(16));
  for (auto& row : rows) {
    std::generate(row.begin(), row.end(), [&] { return spread(values); });
  }
  TestMatrix npv(rows);
  const auto series = temperature_series(200);
  for (const std::int32_t seed : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(seed);
    std::int32_t selection[] = {0, 15, 3, 8, 8, 12, 1};
    const std::vector<std::int32_t> on_entry(selection, selection + 7);
    seed_random(seed);
    const float t = probe_initial_temperature(7, selection, npv.get(), 1.1f, 0.95f, 500);
    EXPECT_GT(t, 10.0f);  // swaps that change the sum by hundreds are refused at 10
    EXPECT_NE(std::find(series.begin(), series.end(), t), series.end()) << t;
    EXPECT_EQ(std::vector<std::int32_t>(selection, selection + 7), on_entry);
    seed_random(seed);
    EXPECT_EQ(probe_initial_temperature(7, selection, npv.get(), 1.1f, 0.95f, 500), t);
  }
}

TEST(ProbeInitialTemperature, AcceptsDeteriorationsWithTheMetropolisProbability) {
  // Two mines: every trial swaps them, which lowers the sum from 400 to 0. A batch of 100 reaches
  // half accepted once exp(-400 / T) is near one half, at T near 577; well before exp(-400 / T)
  // is 0.3 (T = 332) it is out of reach, and well past 0.7 (T = 1121) all but certain.
  TestMatrix npv({{0, 100}, {100, 0}});
  std::int32_t selection[] = {0, 1};
  const auto series = temperature_series(100);
  for (const std::int32_t seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    seed_random(seed);
    const float t = probe_initial_temperature(2, selection, npv.get(), 1.1f, 0.5f, 100);
    EXPECT_GT(t, 332.0f);
    EXPECT_LT(t, 1121.0f);
    EXPECT_NE(std::find(series.begin(), series.end(), t), series.end()) << t;
  }
}

}  // namespace
