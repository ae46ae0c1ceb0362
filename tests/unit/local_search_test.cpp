/*
 * Tests the improvement of a plan by changing one mine at a time. best_option_for_mine tries the
 * options of one mine against the plan's present value, and local_search ends at a plan that no
 * such change betters. Small tables with hand-made ties pin down which option is kept, and random
 * tables check the end state against the objective itself.
 */
#include "search/local_search.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "search/objective.h"
#include "tests/support/test_matrix.h"

namespace {

constexpr float TARGET = 90.0f;

TEST(BestOptionForMine, KeepsThePresentOptionOnATieAndTheLowestAmongEqualBetterOnes) {
  // All productions hit the target, so the value is the NPV total. Mine 0's options 1 and 3 are
  // the best, option 2 ties option 0.
  TestMatrix production({{45, 45, 45, 45}, {45, 45, 45, 45}});
  TestMatrix npv({{2, 7, 2, 7}, {0, 0, 0, 0}});
  std::int32_t selection[] = {0, 0};
  std::int32_t best = -1;
  // The 2.0f passed in is the value of the present plan, 2 + 0, which an option must strictly
  // beat.
  EXPECT_EQ(best_option_for_mine(selection, production.get(), npv.get(), 2, 4, TARGET, 3, 15, 2.0f,
                                 0, &best),
            7.0f);
  EXPECT_EQ(best, 1);
  EXPECT_EQ(selection[0], 0);  // put back

  selection[0] = 3;  // already the best: option 1 only ties it
  best = -1;
  EXPECT_EQ(best_option_for_mine(selection, production.get(), npv.get(), 2, 4, TARGET, 3, 15, 7.0f,
                                 0, &best),
            7.0f);
  EXPECT_EQ(best, -1);  // not written
  EXPECT_EQ(selection[0], 3);
}

TEST(LocalSearch, ALocalOptimumComesBackUnchangedWithItsValue) {
  // Every plan produces 45 + 45 = 90, the target, so only NPV counts: 9 + 3 = 12. The other
  // options tied with the present ones would tempt a search that moved on equal values.
  TestMatrix production({{45, 45, 45}, {45, 45, 45}});
  TestMatrix npv({{1, 9, 9}, {3, 3, 3}});
  std::int32_t selection[] = {1, 2};
  EXPECT_EQ(local_search(selection, production.get(), npv.get(), 2, 3, TARGET, 3, 15), 12.0f);
  EXPECT_EQ(selection[0], 1);
  EXPECT_EQ(selection[1], 2);
}

TEST(LocalSearch, EndsWhereNoSingleMineChangeIsStrictlyBetter) {
  std::mt19937 values(8u);
  std::uniform_real_distribution<float> spread(0.0f, 30.0f);
  for (int instance = 0; instance < 20; ++instance) {
    SCOPED_TRACE(instance);
    std::vector<std::vector<float>> p(7, std::vector<float>(16));
    std::vector<std::vector<float>> v(7, std::vector<float>(16));
    for (int i = 0; i < 7; ++i) {
      for (int j = 0; j < 16; ++j) {
        p[i][j] = spread(values);
        v[i][j] = spread(values) - 5.0f;
      }
    }
    TestMatrix production(p);
    TestMatrix npv(v);
    std::int32_t selection[7];
    for (auto& option : selection) {
      option = static_cast<std::int32_t>(values() % 16u);
    }
    const float value = local_search(selection, production.get(), npv.get(), 7, 16, TARGET, 3, 15);
    // The returned value must be exactly that of the plan left in selection.
    EXPECT_EQ(value, objective(selection, production.get(), npv.get(), 7, TARGET, 3, 15));
    for (int mine = 0; mine < 7; ++mine) {
      const std::int32_t kept = selection[mine];
      for (std::int32_t option = 0; option < 16; ++option) {
        selection[mine] = option;
        // Ties are allowed; only a strictly better neighbour would fail.
        EXPECT_LE(objective(selection, production.get(), npv.get(), 7, TARGET, 3, 15), value);
      }
      // Put back before the next mine, so each plan tried differs from the result in one mine at
      // most.
      selection[mine] = kept;
    }
  }
}

}  // namespace
