// The k best plans and the count of better plans in the exact arithmetic, each against the exact
// enumeration that values every plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "exact/bounds/arithmetic_bound.h"
#include "exact/exact_arithmetic_best.h"
#include "exact/exact_arithmetic_better.h"
#include "exact/exact_enumeration.h"
#include "exact/held_plans.h"
#include "exact/move_floor.h"
#include "search/objective.h"
#include "tests/support/hard_exact_tables.h"
#include "tests/support/test_matrix.h"

namespace {

constexpr HardKind KINDS[] = {HardKind::quarters, HardKind::tenths, HardKind::wide,
                              HardKind::near_equal, HardKind::shared_rows};

::testing::Message where_of(HardKind kind, int trial) {
  return ::testing::Message() << "kind " << static_cast<int>(kind) << " trial " << trial;
}

// Every rank, plan, exact value and float fo, for lists short and long (up to every plan), by
// the partial plans' sums and by the walk alone.
TEST(ExactArithmeticBest, ListsTheExactEnumerationsBestPlansInItsOrder) {
  for (const BestWay way : {BestWay::sums, BestWay::walk}) {
    std::mt19937 random(11);
    for (const HardKind kind : KINDS) {
      for (int trial = 0; trial < 30; ++trial) {
        const int n = 2 + trial % 4;
        const int m = 2 + trial % 5;
        ProblemTables t = tables_of(&random, kind, n, m);
        const ExactProblem problem = problem_of(t, trial % 3 == 1);
        ExactTables tables;
        ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
        for (const int k : {1, 3, 17, 2000}) {
          std::vector<std::int32_t> expected(static_cast<std::size_t>(k) * n);
          std::vector<ExactValue> expected_values(static_cast<std::size_t>(k));
          std::vector<float> expected_floats(static_cast<std::size_t>(k));
          const int expected_count = exact_k_best(problem, tables, k, expected.data(),
                                                  expected_values.data(), expected_floats.data());
          std::vector<std::int32_t> plans(static_cast<std::size_t>(k) * n, -1);
          std::vector<ExactValue> values(static_cast<std::size_t>(k));
          std::vector<float> floats(static_cast<std::size_t>(k));
          ExactBestSummary summary;
          const int count = exact_arithmetic_best(problem, tables, k, plans.data(), values.data(),
                                                  floats.data(), nullptr, &summary, way);
          const auto where = where_of(kind, trial)
                             << " k " << k << " way " << static_cast<int>(way);
          EXPECT_TRUE(summary.proven) << where;
          ASSERT_EQ(count, expected_count) << where;
          plans.resize(static_cast<std::size_t>(count) * n);
          expected.resize(static_cast<std::size_t>(count) * n);
          EXPECT_EQ(plans, expected) << where;
          for (int r = 0; r < count; ++r) {
            EXPECT_EQ(compare_exact(tables, values[r], expected_values[r]), 0) << where << " " << r;
            EXPECT_EQ(floats[r], expected_floats[r]) << where << " " << r;
          }
        }
      }
    }
  }
}

// On tables too large for the enumeration, the partial plans' sums list what the walk lists, on
// tables with a mask and without.
TEST(ExactArithmeticBest, TheSumsAndTheWalkAgreeOnLargerTables) {
  std::mt19937 random(19);
  for (const HardKind kind : {HardKind::tenths, HardKind::wide, HardKind::near_equal,
                              HardKind::quarters, HardKind::shared_rows}) {
    for (int trial = 0; trial < 4; ++trial) {
      const int n = 10 + 2 * trial;
      const int m = 3 + trial % 3;
      ProblemTables t = tables_of(&random, kind, n, m);
      const ExactProblem problem = problem_of(t, trial % 2 == 1);
      ExactTables tables;
      ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
      for (const int k : {5, 300}) {
        std::vector<std::vector<std::int32_t>> plans;
        std::vector<std::vector<ExactValue>> values;
        std::vector<int> counts;
        for (const BestWay way : {BestWay::walk, BestWay::sums}) {
          plans.emplace_back(static_cast<std::size_t>(k) * n, -1);
          values.emplace_back(static_cast<std::size_t>(k));
          std::vector<float> floats(static_cast<std::size_t>(k));
          ExactBestSummary summary;
          counts.push_back(exact_arithmetic_best(problem, tables, k, plans.back().data(),
                                                 values.back().data(), floats.data(), nullptr,
                                                 &summary, way));
          ASSERT_TRUE(summary.proven);
        }
        const auto where = where_of(kind, trial) << " k " << k;
        ASSERT_EQ(counts[0], counts[1]) << where;
        EXPECT_EQ(plans[0], plans[1]) << where;
        for (int r = 0; r < counts[0]; ++r) {
          EXPECT_EQ(compare_exact(tables, values[0][static_cast<std::size_t>(r)],
                                  values[1][static_cast<std::size_t>(r)]),
                    0)
              << where << " " << r;
        }
      }
    }
  }
}

// A list held from plans in batches, with plans met twice and ties of every value, is the list
// held from the same plans one by one, whatever the batches.
TEST(HeldPlans, ABatchHoldsWhatOneByOneHolds) {
  std::mt19937 random(21);
  constexpr int N = 3;
  for (const HardKind kind : KINDS) {
    ProblemTables t = tables_of(&random, kind, N, 3);
    const ExactProblem problem = problem_of(t, false);
    ExactTables tables;
    ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
    for (const int k : {1, 4, 30}) {
      std::uniform_int_distribution<int> option(0, 2);
      constexpr int PLANS = 60;
      std::vector<std::int32_t> plans(PLANS * N);
      std::vector<ExactValue> values(PLANS);
      for (int p = 0; p < PLANS; ++p) {
        for (int i = 0; i < N; ++i) {
          plans[static_cast<std::size_t>(p * N + i)] = option(random);
        }
        values[static_cast<std::size_t>(p)] = exact_value(tables, plans.data() + p * N);
      }
      HeldPlans one_by_one = no_held_plans(k, N);
      for (int p = 0; p < PLANS; ++p) {
        hold_plan(tables, plans.data() + p * N, values[static_cast<std::size_t>(p)], &one_by_one);
      }
      for (const int batch : {1, 7, PLANS}) {
        HeldPlans batched = no_held_plans(k, N);
        for (int p = 0; p < PLANS; p += batch) {
          hold_plans(tables, plans.data() + p * N, values.data() + p, std::min(batch, PLANS - p),
                     &batched);
        }
        const auto where = ::testing::Message()
                           << static_cast<int>(kind) << " k " << k << " batch " << batch;
        ASSERT_EQ(batched.count, one_by_one.count) << where;
        EXPECT_EQ(batched.plans, one_by_one.plans) << where;
        EXPECT_EQ(batched.floor_double, one_by_one.floor_double) << where;
        for (int r = 0; r < batched.count; ++r) {
          EXPECT_EQ(compare_exact(tables, batched.values[static_cast<std::size_t>(r)],
                                  one_by_one.values[static_cast<std::size_t>(r)]),
                    0)
              << where << " " << r;
        }
      }
    }
  }
}

// Whether the held plans are allowed plans of their values, each an even number of mines (two at
// least) from `plan`, better first and ties in lexicographic order.
void expect_real_plans_in_order(const ExactTables& tables,
                                const std::vector<unsigned char>& allowed,
                                const std::vector<std::int32_t>& plan, const HeldPlans& held, int m,
                                const ::testing::Message& where) {
  const int n = held.n;
  for (int r = 0; r < held.count; ++r) {
    const std::int32_t* held_plan = held.plans.data() + r * n;
    int moved = 0;
    for (int i = 0; i < n; ++i) {
      EXPECT_NE(allowed[static_cast<std::size_t>(i * m + held_plan[i])], 0) << where;
      moved += held_plan[i] != plan[static_cast<std::size_t>(i)] ? 1 : 0;
    }
    EXPECT_TRUE(moved >= 2 && moved % 2 == 0) << where << " " << r << " moved " << moved;
    EXPECT_EQ(compare_exact(tables, exact_value(tables, held_plan),
                            held.values[static_cast<std::size_t>(r)]),
              0)
        << where << " " << r;
    if (r > 0) {
      const int order = compare_exact(tables, held.values[static_cast<std::size_t>(r - 1)],
                                      held.values[static_cast<std::size_t>(r)]);
      EXPECT_TRUE(order > 0 ||
                  (order == 0 && std::lexicographical_compare(held_plan - n, held_plan, held_plan,
                                                              held_plan + n)))
          << where << " " << r;
    }
  }
}

// Every plan the moves near a plan hold, and every plan two of those make together, is a real
// allowed plan of its value, moved from it on two mines or more, and each list is in order.
TEST(MoveFloor, HoldsRealPlansOfTheirValuesInOrder) {
  std::mt19937 random(8);
  int unions_checked = 0;
  for (const HardKind kind : KINDS) {
    for (int trial = 0; trial < 6; ++trial) {
      constexpr int N = 6;
      constexpr int M = 4;
      ProblemTables t = tables_of(&random, kind, N, M);
      const ExactProblem problem = problem_of(t, trial % 2 == 1);
      ExactTables tables;
      ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
      std::vector<unsigned char> allowed(static_cast<std::size_t>(N) * M, 1);
      if (problem.allowed != nullptr) {
        allowed.assign(problem.allowed, problem.allowed + allowed.size());
      }
      std::vector<std::int32_t> plan(N);
      for (int i = 0; i < N; ++i) {
        plan[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(
            std::find(allowed.begin() + i * M, allowed.begin() + i * M + M, 1) -
            (allowed.begin() + i * M));
      }
      HeldPlans held = no_held_plans(40, N);
      hold_moves_near(problem, tables, allowed.data(), plan.data(), &held);
      const auto where = where_of(kind, trial);
      EXPECT_GT(held.count, 0) << where;
      expect_real_plans_in_order(tables, allowed, plan, held, M, where);
      HeldPlans unions = no_held_plans(100, N);
      hold_unions_near(problem, tables, plan.data(), held, &unions);
      EXPECT_GT(unions.count, 0) << where;
      expect_real_plans_in_order(tables, allowed, plan, unions, M, where);
      // Two held plans on mines apart: their union is among the unions, unless the list is full.
      bool found_apart = false;
      for (int a = 0; a < held.count && !found_apart; ++a) {
        for (int b = a + 1; b < held.count && !found_apart; ++b) {
          std::vector<std::int32_t> both = plan;
          bool apart = true;
          for (int i = 0; i < N; ++i) {
            const std::int32_t one = held.plans[static_cast<std::size_t>(a * N + i)];
            const std::int32_t other = held.plans[static_cast<std::size_t>(b * N + i)];
            if (one != plan[static_cast<std::size_t>(i)] &&
                other != plan[static_cast<std::size_t>(i)]) {
              apart = false;
            }
            both[static_cast<std::size_t>(i)] =
                one != plan[static_cast<std::size_t>(i)] ? one : other;
          }
          if (apart && unions.count < unions.k) {
            found_apart = true;
            ++unions_checked;
            bool listed = false;
            for (int r = 0; r < unions.count; ++r) {
              listed = listed || std::equal(both.begin(), both.end(), unions.plans.begin() + r * N);
            }
            EXPECT_TRUE(listed) << where << " " << a << " " << b;
          }
        }
      }
    }
  }
  EXPECT_GT(unions_checked, 0) << "no two held plans moved mines apart";
}

// Tables where the exact order and the float order part: the lists must follow the exact one.
// NPVs near 2^30 apart by a few units round to the same float sums, which the exact sums tell
// apart.
TEST(ExactArithmeticBest, FollowsTheExactOrderWhereTheFloatOrderDiffers) {
  std::mt19937 random(5);
  int differing = 0;
  for (int trial = 0; trial < 20; ++trial) {
    ProblemTables t = tables_of(&random, HardKind::near_equal, 5, 4);
    const ExactProblem problem = problem_of(t, false);
    ExactTables tables;
    ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
    constexpr int K = 40;
    std::vector<std::int32_t> plans(K * 5);
    std::vector<ExactValue> values(K);
    std::vector<float> floats(K);
    const int count =
        exact_arithmetic_best(problem, tables, K, plans.data(), values.data(), floats.data());
    ASSERT_EQ(count, K);
    for (int r = 1; r < count; ++r) {
      EXPECT_GE(compare_exact(tables, values[r - 1], values[r]), 0) << trial << " " << r;
      differing += floats[r - 1] < floats[r] ? 1 : 0;
    }
  }
  EXPECT_GT(differing, 0) << "no table had a float order other than the exact one";
}

// Stopped at once, every plan listed is real and of its value, and the bound holds every plan
// the list leaves out.
TEST(ExactArithmeticBest, StoppedItListsRealPlansAndBoundsTheRest) {
  std::mt19937 random(3);
  for (int trial = 0; trial < 24; ++trial) {
    // By the partial plans' sums and by the walk alone, which each bound the rest their way.
    const BestWay way = trial % 2 == 0 ? BestWay::sums : BestWay::walk;
    ProblemTables t = tables_of(&random, HardKind::tenths, 5, 4);
    const ExactProblem problem = problem_of(t, false);
    ExactTables tables;
    ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
    ExactRequest request;
    request.deadline = std::chrono::steady_clock::now();
    constexpr int K = 200;
    std::vector<std::int32_t> plans(K * 5);
    std::vector<ExactValue> values(K);
    std::vector<float> floats(K);
    ExactBestSummary summary;
    const int count = exact_arithmetic_best(problem, tables, K, plans.data(), values.data(),
                                            floats.data(), &request, &summary, way);
    EXPECT_FALSE(summary.proven) << trial;
    std::vector<std::int32_t> all(static_cast<std::size_t>(1024) * 5);
    std::vector<ExactValue> all_values(1024);
    std::vector<float> all_floats(1024);
    const int every =
        exact_k_best(problem, tables, 1024, all.data(), all_values.data(), all_floats.data());
    for (int r = 0; r < count; ++r) {
      const ExactValue value = exact_value(tables, plans.data() + r * 5);
      EXPECT_EQ(compare_exact(tables, value, values[r]), 0) << trial << " " << r;
      // The r-th best of all is at least the r-th listed.
      EXPECT_GE(compare_exact(tables, all_values[r], values[r]), 0) << trial << " " << r;
    }
    for (int p = 0; p < every; ++p) {
      bool listed = false;
      for (int r = 0; r < count; ++r) {
        listed = listed ||
                 std::equal(plans.begin() + r * 5, plans.begin() + r * 5 + 5, all.begin() + p * 5);
      }
      if (!listed) {
        EXPECT_LE(arithmetic_value(tables, all_values[p]), summary.outside_bound) << trial;
      }
    }
  }
}

// The count for plans near the top and far down, by the dynamic program, by the walk from the
// root, by the walk taking over at a depth whose pairs pass a small limit, and by the completions
// tabled at whichever depth each limit of them allows.
TEST(ExactArithmeticBetter, CountsAsTheExactEnumerationForEveryKindOfPlan) {
  std::mt19937 random(13);
  int joined = 0;
  for (const HardKind kind : KINDS) {
    for (int trial = 0; trial < 24; ++trial) {
      const int n = 2 + trial % 5;
      const int m = 2 + trial % 4;
      ProblemTables t = tables_of(&random, kind, n, m);
      const ExactProblem problem = problem_of(t, trial % 3 == 1);
      ExactTables tables;
      ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
      constexpr int K = 6;
      std::vector<std::int32_t> plans(static_cast<std::size_t>(K) * n);
      std::vector<ExactValue> values(K);
      std::vector<float> floats(K);
      const int count =
          exact_k_best(problem, tables, K, plans.data(), values.data(), floats.data());
      plans.resize(static_cast<std::size_t>(count) * n);
      // Far down: the plan of every mine's first allowed option and a plan drawn at random.
      for (int far = 0; far < 2; ++far) {
        for (int i = 0; i < n; ++i) {
          int option = far == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(m));
          while (problem.allowed != nullptr &&
                 problem.allowed[static_cast<std::size_t>(i) * m + option] == 0) {
            option = (option + 1) % m;
          }
          plans.push_back(option);
        }
      }
      for (std::size_t r = 0; r * n < plans.size(); ++r) {
        const std::int32_t* plan = plans.data() + r * n;
        const PlanCount expected = exact_count_better(problem, tables, plan);
        for (const std::size_t limit : {EXACT_BETTER_LAYER_LIMIT, std::size_t{0}, std::size_t{5}}) {
          for (const std::uint64_t join_limit : {EXACT_BETTER_COMPLETIONS_LIMIT, std::uint64_t{0},
                                                 std::uint64_t{3}, std::uint64_t{20}}) {
            ExactBetterSummary summary;
            const PlanCount found = exact_arithmetic_count_better(problem, tables, plan, nullptr,
                                                                  &summary, limit, join_limit);
            const auto where = where_of(kind, trial)
                               << " plan " << r << " limit " << limit << " join " << join_limit;
            EXPECT_TRUE(summary.proven) << where;
            EXPECT_EQ(found, expected) << where;
            if (join_limit == 0 || limit == 0) {
              EXPECT_EQ(summary.joined_at, -1) << where;
            }
            joined += summary.joined_at >= 0 ? 1 : 0;
          }
        }
      }
    }
  }
  // The tables must reach the join often, or the counts above would not test it.
  EXPECT_GT(joined, 500);
}

// Every plan below the target ties, each option's NPV the shortfall weight times less than its
// production, but their sums span some sixty binary digits, so a plan's value in doubles rounds
// away from the given one's by more than nothing: the tabled completions must compare such
// values exactly, or they count ties as better. Above the target the same holds with the excess
// weight, and a target among the plans mixes the two; a target off the round numbers keeps the
// roundings of a plan's NPV and of its penalty from cancelling.
TEST(ExactArithmeticBetter, TiesWhoseDoublesRoundApartAreNotCountedAsBetter) {
  constexpr int N = 5;
  constexpr int M = 3;
  const std::vector<float> each = {0x1p30f, 0x1p-20f, 3072.0f};
  for (const float target : {0x1p40f, 0x1p31f, 1.0f + 0x1p-20f, 7.0f + 0x1p-19f}) {
    for (const bool above : {false, true}) {
      std::vector<std::vector<float>> production(N, each);
      std::vector<std::vector<float>> npv(N, std::vector<float>(M));
      for (int i = 0; i < N; ++i) {
        for (int k = 0; k < M; ++k) {
          npv[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] =
              above ? 15.0f * each[static_cast<std::size_t>(k)]
                    : -3.0f * each[static_cast<std::size_t>(k)];
        }
      }
      TestMatrix p(production);
      TestMatrix v(npv);
      const ExactProblem problem{p.get(), v.get(), N, M, target, 3.0f, 15.0f, nullptr};
      ExactTables tables;
      ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
      std::vector<std::int32_t> plan(N, 0);
      for (int given = 0; given < 3 * 3 * 3 * 3 * 3; ++given) {
        for (int i = 0, rest = given; i < N; ++i, rest /= M) {
          plan[static_cast<std::size_t>(i)] = rest % M;
        }
        ExactBetterSummary summary;
        const PlanCount found =
            exact_arithmetic_count_better(problem, tables, plan.data(), nullptr, &summary);
        const auto where = ::testing::Message()
                           << "target " << target << " above " << above << " plan " << given;
        EXPECT_TRUE(summary.proven) << where;
        EXPECT_GE(summary.joined_at, 0) << where;
        EXPECT_EQ(found, exact_count_better(problem, tables, plan.data())) << where;
      }
    }
  }
}

// A plan far down the order (every mine's first option) on tables of many ties, whose count
// passes 2^64 in the pairs' merged counts.
TEST(ExactArithmeticBetter, CountsPastTwoToTheSixtyFourOfTiedRoutes) {
  constexpr int N = 40;
  constexpr int M = 4;
  std::vector<std::vector<float>> production(N, std::vector<float>{1.0f, 2.0f, 2.0f, 3.0f});
  std::vector<std::vector<float>> npv(N, std::vector<float>{0.0f, 1.0f, 1.0f, 2.0f});
  TestMatrix p(production);
  TestMatrix v(npv);
  const ExactProblem problem{p.get(), v.get(), N, M, 1e6f, 0.0f, 0.0f, nullptr};
  ExactTables tables;
  ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
  const std::vector<std::int32_t> first(N, 0);
  ExactBetterSummary summary;
  const PlanCount found =
      exact_arithmetic_count_better(problem, tables, first.data(), nullptr, &summary);
  EXPECT_TRUE(summary.proven);
  // Every plan but the one of first options is better: 4^40 - 1.
  PlanCount all = plan_count_of(1);
  for (int i = 0; i < N; ++i) {
    ASSERT_TRUE(multiply_plans(&all, M));
  }
  PlanCount expected = found;
  add_one_plan(&expected);
  EXPECT_EQ(expected, all);
}

// Stopped, the count is of real better plans only: never above the true count.
TEST(ExactArithmeticBetter, StoppedItCountsNoMoreThanTheBetterPlans) {
  std::mt19937 random(17);
  for (int trial = 0; trial < 10; ++trial) {
    ProblemTables t = tables_of(&random, HardKind::quarters, 6, 4);
    const ExactProblem problem = problem_of(t, false);
    ExactTables tables;
    ASSERT_EQ(build_exact_tables(problem, &tables), ExactRefusal::none);
    const std::vector<std::int32_t> plan(6, 0);
    ExactRequest request;
    request.deadline = std::chrono::steady_clock::now();
    for (const std::size_t limit : {EXACT_BETTER_LAYER_LIMIT, std::size_t{0}}) {
      ExactBetterSummary summary;
      const PlanCount found =
          exact_arithmetic_count_better(problem, tables, plan.data(), &request, &summary, limit);
      EXPECT_FALSE(summary.proven) << trial;
      EXPECT_FALSE(exact_count_better(problem, tables, plan.data()) < found) << trial;
    }
  }
}

}  // namespace
