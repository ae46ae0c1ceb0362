#include "exact/better_by_sums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exact/exact_search.h"
#include "exact/plain_enumeration.h"
#include "exact/prepared_tables.h"
#include "search/objective.h"
#include "tests/support/drawn_table.h"
#include "tests/support/every_fo.h"
#include "tests/support/plan_count_text.h"
#include "tests/support/test_matrix.h"

namespace {

using Table = std::vector<std::vector<float>>;

struct Case {
  const char* name;
  int n;
  int m;
  Draw npv;
  Draw production;
  float target;
  float shortfall_weight;
  float excess_weight;
  std::vector<int> excluded;  // options not allowed, as mine * m + option
};

// Small whole numbers reach the same sums by very many routes; tenths and hundredths round, so
// equal decimal sums may differ in their last bits; negative entries make sums fall as they rise.
const Case CASES[] = {
    {"small whole numbers, equal sums by many routes",
     6,
     6,
     {0, 3, 1.0f},
     {0, 3, 1.0f},
     9.0f,
     3,
     15,
     {}},
    {"tenths and hundredths, the program's weights",
     6,
     6,
     {-1000, 3000, 0.01f},
     {0, 200, 0.1f},
     40.0f,
     3,
     15,
     {}},
    {"negative entries of both tables", 6, 5, {-40, 40, 0.5f}, {-30, 30, 0.1f}, 1.5f, 2, 7, {}},
    {"negative whole numbers that tie", 6, 5, {-3, 3, 1.0f}, {-2, 2, 1.0f}, 0.0f, 3, 15, {}},
    {"a fixed mine and excluded options",
     5,
     8,
     {-1000, 3000, 0.01f},
     {0, 200, 0.1f},
     35.0f,
     3,
     15,
     {8, 9, 10, 12, 13, 14, 15, 32, 34, 37, 7}},
    {"ties with excluded options", 6, 5, {0, 2, 1.0f}, {0, 2, 1.0f}, 6.0f, 3, 15, {0, 6, 12, 29}},
    {"shortfall free", 5, 7, {-1000, 3000, 0.01f}, {0, 200, 0.1f}, 35.0f, 0, 4, {}},
    {"excess free", 5, 7, {-1000, 3000, 0.01f}, {0, 200, 0.1f}, 35.0f, 5, 0, {}},
    {"a negative weight: no bound holds",
     5,
     6,
     {-1000, 3000, 0.01f},
     {0, 200, 0.1f},
     35.0f,
     -2,
     3,
     {}},
    {"seven mines, more pairs than the calling thread settles alone",
     7,
     6,
     {-1000, 3000, 0.01f},
     {0, 200, 0.1f},
     50.0f,
     3,
     15,
     {}},
    {"one mine", 1, 5, {-1000, 3000, 0.01f}, {0, 200, 0.1f}, 10.0f, 3, 15, {}},
};

// A case's tables, drawn NPV first, and the problem over them.
struct Drawn {
  Drawn(const Case& c, std::mt19937& random)
      : npv(draw(random, c.n, c.m, c.npv)),
        production(draw(random, c.n, c.m, c.production)),
        allowed(static_cast<std::size_t>(c.n * c.m), 1) {
    for (const int cell : c.excluded) {
      allowed[static_cast<std::size_t>(cell)] = 0;
    }
    problem = {production.get(),   npv.get(),       c.n,           c.m, c.target,
               c.shortfall_weight, c.excess_weight, allowed.data()};
  }
  TestMatrix npv;
  TestMatrix production;
  std::vector<unsigned char> allowed;
  ExactProblem problem{};
};

// The most distinct float sum pairs that the allowed partial plans of any depth below the last
// mine reach (the last mine's options are valued, not kept).
std::int64_t most_distinct_sums(const ExactProblem& p) {
  std::set<std::pair<std::uint32_t, std::uint32_t>> here = {{0u, 0u}};
  std::size_t most = 1;
  auto bits = [](float x) { return std::bit_cast<std::uint32_t>(x); };
  for (int depth = 0; depth + 1 < p.n; ++depth) {
    std::set<std::pair<std::uint32_t, std::uint32_t>> next;
    for (const auto& [npv, production] : here) {
      for (int k = 0; k < p.m; ++k) {
        if (p.allowed[static_cast<std::size_t>(depth * p.m + k)] != 0) {
          next.insert({bits(std::bit_cast<float>(npv) + p.npv[depth][k]),
                       bits(std::bit_cast<float>(production) + p.production[depth][k])});
        }
      }
    }
    most = std::max(most, next.size());
    here = std::move(next);
  }
  return static_cast<std::int64_t>(most);
}

// The count with no stop; the depth where the tree walk took over into *walked_from.
PlanCount by_sums(const ExactProblem& problem, float threshold, ExactBounds bounds, int threads,
                  std::int64_t sum_limit, SumsOutcome* outcome, int* walked_from) {
  const PreparedTables tables = build_prepared_tables(problem, bounds);
  BetterCompletions completions =
      bounds.last_mines ? better_completions_for(problem, tables) : BetterCompletions{};
  const ExactRequest request;
  PlanCount better;
  PlanCount at_most;
  *outcome =
      count_better_by_sums(problem, tables, completions.mines > 0 ? &completions : nullptr,
                           threshold, request, threads, sum_limit, &better, &at_most, walked_from);
  EXPECT_EQ(at_most, better);
  return better;
}

// At the optimum none is better, just below it the ties are, below every plan all are, and at
// values met at random and beside them the count is the plain enumeration's; with every bound, the
// keyed last mines alone and no bound, within the sums the depths can reach at most.
TEST(BetterBySums, CountsAgreeWithThePlainEnumeration) {
  std::mt19937 random(20261225u);
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    Drawn d(c, random);
    const std::vector<float> values = every_fo(d.problem);
    float best = -INFINITY;
    float worst = INFINITY;
    for (const float value : values) {
      best = std::max(best, value);
      worst = std::min(worst, value);
    }
    std::vector<float> thresholds = {best, std::nextafter(best, -INFINITY),
                                     std::nextafter(worst, -INFINITY), -INFINITY, INFINITY};
    std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
    for (int drawn = 0; drawn < 4; ++drawn) {
      const float value = values[pick(random)];
      thresholds.insert(thresholds.end(),
                        {value, std::nextafter(value, -INFINITY), std::nextafter(value, INFINITY)});
    }
    const std::int64_t limit = most_distinct_sums(d.problem);
    for (const float threshold : thresholds) {
      SCOPED_TRACE("threshold " + std::to_string(threshold));
      const PlanCount expected =
          plain_count_above(d.problem.production, d.problem.npv, c.n, c.m, c.target,
                            c.shortfall_weight, c.excess_weight, threshold, d.allowed.data());
      if (threshold == best || threshold == INFINITY) {
        EXPECT_EQ(expected, PlanCount{});
      }
      if (threshold < worst) {
        EXPECT_EQ(expected, plan_count_of(values.size()));
      }
      for (const ExactBounds bounds :
           {ExactBounds{}, ExactBounds{false, false, true}, ExactBounds{false, false, false}}) {
        for (const int threads : {1, 3}) {
          SCOPED_TRACE("box " + std::to_string(bounds.box) + ", last mines " +
                       std::to_string(bounds.last_mines) + ", threads " + std::to_string(threads));
          SumsOutcome outcome = SumsOutcome::stopped;
          int walked_from = -2;
          EXPECT_EQ(plan_count_text(by_sums(d.problem, threshold, bounds, threads, limit, &outcome,
                                            &walked_from)),
                    plan_count_text(expected));
          EXPECT_EQ(outcome, SumsOutcome::counted);
          EXPECT_EQ(walked_from, -1);
        }
      }
    }
  }
}

// Partial plans of equal sums are kept once: the ties' depths hold far fewer pairs than partial
// plans. Below what a depth needs, the tree walk counts the subtrees of the depth before, each
// weighed by the partial plans of its pair, to the same count; with no pair allowed, from the
// first mine on.
TEST(BetterBySums, KeepsEqualSumsOnceAndWalksPastTheLimit) {
  std::mt19937 random(7u);
  for (const Case& c : {CASES[0], CASES[3]}) {
    SCOPED_TRACE(c.name);
    Drawn d(c, random);
    const std::int64_t most = most_distinct_sums(d.problem);
    std::int64_t partial_plans = 1;
    for (int i = 0; i < d.problem.n - 1; ++i) {
      partial_plans *= d.problem.m;
    }
    ASSERT_LT(most * 10, partial_plans);
    const std::vector<float> values = every_fo(d.problem);
    for (const float threshold :
         {-INFINITY, values[values.size() / 2], values[values.size() / 5]}) {
      SCOPED_TRACE("threshold " + std::to_string(threshold));
      const PlanCount expected =
          plain_count_above(d.problem.production, d.problem.npv, c.n, c.m, c.target,
                            c.shortfall_weight, c.excess_weight, threshold, d.allowed.data());
      for (const ExactBounds bounds : {ExactBounds{}, ExactBounds{false, false, false}}) {
        for (const int threads : {1, 3}) {
          SCOPED_TRACE("box " + std::to_string(bounds.box) + ", threads " +
                       std::to_string(threads));
          SumsOutcome outcome = SumsOutcome::stopped;
          int walked_from = -2;
          EXPECT_EQ(by_sums(d.problem, threshold, bounds, threads, most, &outcome, &walked_from),
                    expected);
          EXPECT_EQ(outcome, SumsOutcome::counted);
          EXPECT_EQ(walked_from, -1);
          for (const std::int64_t limit : {most - 1, std::int64_t{0}}) {
            SCOPED_TRACE("limit " + std::to_string(limit));
            EXPECT_EQ(by_sums(d.problem, threshold, bounds, threads, limit, &outcome, &walked_from),
                      expected);
            EXPECT_EQ(outcome, SumsOutcome::counted);
            // With no bound nothing settles a pair, so the walk takes over where the limit
            // falls: at the root for none, and where the depth of the most pairs is reached
            // whole past the first mine.
            if (!bounds.box && limit == 0) {
              EXPECT_EQ(walked_from, 0);
            } else if (!bounds.box && threshold == -INFINITY) {
              EXPECT_GE(walked_from, 1);
            }
          }
        }
      }
    }
  }
}

// Counts past 2^64: 20 mines of 16 options of 0 and 1, near 2^80 plans over a few hundred pairs
// of totals, so that a pair's count passes one word by the last mines. No sum rounds, so a plan's
// value follows from its two whole totals alone, and the reference counts the plans of each pair
// of totals by convolving the mines one at a time.
TEST(BetterBySums, CountsPastAWordAgreeWithAConvolutionOfWholeTotals) {
  constexpr int N = 20;
  constexpr int M = 16;
  constexpr int TOP = 1;  // entries 0 ... TOP
  std::mt19937 random(5u);
  const Case whole{
      "20 mines of 0 and 1", N, M, {0, TOP, 1.0f}, {0, TOP, 1.0f}, 10.0f, 3, 15, {3, 40, 41}};
  Drawn d(whole, random);
  // plans[npv][production]: how many partial plans reach those totals.
  constexpr int SIDE = N * TOP + 1;
  std::vector<PlanCount> plans(SIDE * SIDE);
  plans[0] = plan_count_of(1);
  for (int i = 0; i < N; ++i) {
    std::vector<PlanCount> next(SIDE * SIDE);
    for (int v = 0; v < SIDE; ++v) {
      for (int p = 0; p < SIDE; ++p) {
        if (plans[v * SIDE + p].used == 0) {
          continue;
        }
        for (int k = 0; k < M; ++k) {
          if (d.allowed[static_cast<std::size_t>(i * M + k)] != 0) {
            const auto to_v = v + static_cast<int>(d.problem.npv[i][k]);
            const auto to_p = p + static_cast<int>(d.problem.production[i][k]);
            add_plans(&next[to_v * SIDE + to_p], plans[v * SIDE + p]);
          }
        }
      }
    }
    plans = std::move(next);
    if (i == N - 2) {
      // The last depth the count keeps: some pair's count passes one word.
      bool past_a_word = false;
      for (const PlanCount& reaching : plans) {
        past_a_word = past_a_word || reaching.used >= 2;
      }
      ASSERT_TRUE(past_a_word);
    }
  }
  auto reference = [&](float threshold) {
    PlanCount count;
    for (int v = 0; v < SIDE; ++v) {
      for (int p = 0; p < SIDE; ++p) {
        if (value_less_penalty(static_cast<float>(v), static_cast<float>(p), whole.target,
                               whole.shortfall_weight, whole.excess_weight) > threshold) {
          add_plans(&count, plans[v * SIDE + p]);
        }
      }
    }
    return count;
  };
  const PlanCount all = reference(-INFINITY);
  ASSERT_GE(all.used, 2);
  for (const float threshold : {-INFINITY, -20.0f, 2.0f, 5.0f, 8.0f, 12.0f}) {
    SCOPED_TRACE("threshold " + std::to_string(threshold));
    const PlanCount expected = reference(threshold);
    for (const ExactBounds bounds : {ExactBounds{}, ExactBounds{false, false, false}}) {
      SumsOutcome outcome = SumsOutcome::stopped;
      int walked_from = -2;
      EXPECT_EQ(plan_count_text(by_sums(d.problem, threshold, bounds, 3, sum_limit_for(2), &outcome,
                                        &walked_from)),
                plan_count_text(expected));
      EXPECT_EQ(outcome, SumsOutcome::counted);
    }
  }
}

// A count begun more than a second into the run prints its line at once, before any of its
// depths is laid out in runs: the share settled is then none, not 0 / 0.
TEST(BetterBySums, ALineDueAtTheStartShowsNothingSettled) {
  std::mt19937 random(3u);
  Drawn d(CASES[1], random);
  const std::vector<float> values = every_fo(d.problem);
  const PreparedTables tables = build_prepared_tables(d.problem, ExactBounds{});
  BetterCompletions completions = better_completions_for(d.problem, tables);
  ExactRequest request;
  request.progress = true;
  request.started = std::chrono::steady_clock::now() - std::chrono::seconds(3);
  PlanCount better;
  PlanCount at_most;
  int walked_from = -2;
  testing::internal::CaptureStderr();
  count_better_by_sums(d.problem, tables, &completions, values[values.size() / 2], request, 1,
                       sum_limit_for(1), &better, &at_most, &walked_from);
  const std::string printed = testing::internal::GetCapturedStderr();
  const std::string first_line = printed.substr(0, printed.find('\n'));
  EXPECT_EQ(first_line.rfind("lavra-exato: ", 0), 0u) << printed;
  const std::string settled_part = " s; 0.0 % da arvore resolvida";
  ASSERT_GE(first_line.size(), settled_part.size()) << printed;
  EXPECT_EQ(first_line.substr(first_line.size() - settled_part.size()), settled_part) << printed;
  EXPECT_EQ(printed.find("nan"), std::string::npos) << printed;
}

// Stopped by Ctrl-C or by a deadline, the count is a lower bound and says it is not complete;
// a deadline far off changes nothing.
TEST(BetterBySums, AStopGivesALowerBound) {
  std::mt19937 random(11u);
  const Case big{
      "eight mines of tenths", 8, 7, {-1000, 3000, 0.01f}, {0, 200, 0.1f}, 50.0f, 3, 15, {}};
  Drawn d(big, random);
  const std::vector<float> values = every_fo(d.problem);
  const float threshold = values[values.size() / 3];
  const PlanCount truth =
      plain_count_above(d.problem.production, d.problem.npv, big.n, big.m, big.target,
                        big.shortfall_weight, big.excess_weight, threshold, d.allowed.data());
  ASSERT_LT(PlanCount{}, truth);
  const PreparedTables tables = build_prepared_tables(d.problem, ExactBounds{});
  const auto now = std::chrono::steady_clock::now();
  enum class Ends { stopped, counted, either };
  struct Stop {
    const char* name;
    bool interrupted;
    std::chrono::steady_clock::time_point deadline;
    Ends ends;
  };
  const Stop stops[] = {
      {"Ctrl-C", true, std::chrono::steady_clock::time_point::max(), Ends::stopped},
      {"a deadline passed", false, now - std::chrono::seconds(1), Ends::stopped},
      {"a deadline in the middle, perhaps", false, now + std::chrono::microseconds(300),
       Ends::either},
      {"a deadline far off", false, now + std::chrono::hours(1), Ends::counted},
  };
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.name);
    // Over the sums to the end, and with the tree walk taking over from the first mines.
    for (const std::int64_t limit : {sum_limit_for(1), std::int64_t{20}}) {
      SCOPED_TRACE("limit " + std::to_string(limit));
      BetterCompletions completions = better_completions_for(d.problem, tables);
      ExactRequest request;
      request.interrupted = stop.interrupted;
      request.deadline = stop.deadline;
      PlanCount better = plan_count_of(12345);  // overwritten
      PlanCount at_most = plan_count_of(12345);
      int walked_from = -2;
      const SumsOutcome outcome =
          count_better_by_sums(d.problem, tables, &completions, threshold, request, 2, limit,
                               &better, &at_most, &walked_from);
      EXPECT_FALSE(truth < better);
      EXPECT_FALSE(at_most < truth);
      if (stop.ends != Ends::either) {
        EXPECT_EQ(outcome,
                  stop.ends == Ends::stopped ? SumsOutcome::stopped : SumsOutcome::counted);
      }
      if (outcome == SumsOutcome::counted) {
        EXPECT_EQ(better, truth);
      }
      if (stop.ends == Ends::stopped) {
        // Stopped before the first pair: nothing was settled.
        EXPECT_EQ(better, PlanCount{});
      }
    }
    ExactRequest request;
    request.interrupted = stop.interrupted;
    request.deadline = stop.deadline;
    ExactSummary summary;
    const PlanCount through_search =
        count_better_plans(d.problem, ExactBounds{}, 1, threshold, &request, &summary);
    EXPECT_FALSE(truth < through_search);
    if (stop.ends != Ends::either) {
      EXPECT_EQ(summary.completed, stop.ends == Ends::counted);
    }
    if (summary.completed) {
      EXPECT_EQ(through_search, truth);
    }
  }
}

}  // namespace
