#include "exact/exact_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "exact/plain_enumeration.h"
#include "search/objective.h"
#include "tests/support/test_matrix.h"

namespace {

using Table = std::vector<std::vector<float>>;

struct Problem {
  Table production;
  Table npv;
  float target;
  int shortfall_weight;
  int excess_weight;
};

int mines(const Problem& p) {
  return static_cast<int>(p.production.size());
}
int options(const Problem& p) {
  return static_cast<int>(p.production[0].size());
}

std::int64_t selection_count(const Problem& p) {
  std::int64_t count = 1;
  for (int i = 0; i < mines(p); ++i) {
    count *= options(p);
  }
  return count;
}

// Every combination of the three bounds: all on, each off, each alone, none.
std::vector<SearchBounds> all_bound_choices() {
  std::vector<SearchBounds> choices;
  for (int mask = 7; mask >= 0; --mask) {
    choices.push_back({(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0});
  }
  return choices;
}

std::string describe(SearchBounds bounds, int threads) {
  return std::string("box=") + (bounds.box ? "on" : "off") +
         " lagrangian=" + (bounds.lagrangian ? "on" : "off") +
         " last_mines=" + (bounds.last_mines ? "on" : "off") +
         " threads=" + std::to_string(threads);
}

std::uint32_t bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

Table random_table(std::mt19937& random, int n, int m, int low, int high, float step) {
  std::uniform_int_distribution<int> pick(low, high);
  Table rows(static_cast<std::size_t>(n), std::vector<float>(static_cast<std::size_t>(m)));
  for (auto& row : rows) {
    for (auto& cell : row) {
      cell = static_cast<float>(pick(random)) * step;
    }
  }
  return rows;
}

// Every selection with its objective, best first and equal values in lexicographic order: the
// plain reference for the k best and for the counts.
struct Valued {
  float value;
  std::vector<std::int32_t> selection;
};

std::vector<Valued> all_selections_sorted(Problem& p) {
  TestMatrix production(p.production);
  TestMatrix npv(p.npv);
  const int n = mines(p);
  std::vector<Valued> all;
  std::vector<std::int32_t> selection(static_cast<std::size_t>(n), 0);
  for (std::int64_t s = 0; s < selection_count(p); ++s) {
    std::int64_t rest = s;
    for (int i = n - 1; i >= 0; --i) {
      selection[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(rest % options(p));
      rest /= options(p);
    }
    all.push_back({objective(selection.data(), production.get(), npv.get(), n, p.target,
                             p.shortfall_weight, p.excess_weight),
                   selection});
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const Valued& a, const Valued& b) { return a.value > b.value; });
  return all;
}

// The optimum, its tie count and its plan agree with the plain enumeration, bit for bit, for
// every bound choice and thread count.
void expect_optimum_agrees(Problem& p, const std::vector<SearchBounds>& choices,
                           const std::vector<int>& thread_counts) {
  TestMatrix production(p.production);
  TestMatrix npv(p.npv);
  const int n = mines(p);
  const int m = options(p);
  std::vector<std::int32_t> expected(static_cast<std::size_t>(n));
  const Optimum reference = plain_enumeration(production.get(), npv.get(), n, m, p.target,
                                              p.shortfall_weight, p.excess_weight, expected.data());
  for (const SearchBounds bounds : choices) {
    for (const int threads : thread_counts) {
      SCOPED_TRACE(describe(bounds, threads));
      std::vector<std::int32_t> found(static_cast<std::size_t>(n), -1);
      const Optimum optimum =
          exact_optimum(production.get(), npv.get(), n, m, p.target, p.shortfall_weight,
                        p.excess_weight, bounds, threads, found.data());
      EXPECT_EQ(bits(optimum.value), bits(reference.value))
          << optimum.value << " vs " << reference.value;
      EXPECT_EQ(optimum.count, reference.count);
      EXPECT_EQ(found, expected);
    }
  }
}

// The k best and the counts of better selections agree with the sorted list of all selections.
void expect_ranking_agrees(Problem& p, const std::vector<SearchBounds>& choices,
                           const std::vector<int>& thread_counts) {
  TestMatrix production(p.production);
  TestMatrix npv(p.npv);
  const int n = mines(p);
  const int m = options(p);
  const std::vector<Valued> all = all_selections_sorted(p);
  const auto total = static_cast<int>(all.size());
  // Thresholds: the best value, values inside the list (several of them tied), the value just
  // below the worst, and the infinities.
  std::vector<float> thresholds = {all.front().value,
                                   all[all.size() / 3].value,
                                   all[all.size() / 2].value,
                                   all.back().value,
                                   std::nextafter(all.back().value, -INFINITY),
                                   INFINITY,
                                   -INFINITY};
  for (const SearchBounds bounds : choices) {
    for (const int threads : thread_counts) {
      SCOPED_TRACE(describe(bounds, threads));
      for (const int k : {1, 3, total / 2 + 1, total + 2}) {
        SCOPED_TRACE("k=" + std::to_string(k));
        std::vector<std::int32_t> plans(static_cast<std::size_t>(k * n), -1);
        std::vector<float> values(static_cast<std::size_t>(k), NAN);
        const int written =
            best_selections(production.get(), npv.get(), n, m, p.target, p.shortfall_weight,
                            p.excess_weight, bounds, threads, k, plans.data(), values.data());
        ASSERT_EQ(written, std::min(k, total));
        for (int j = 0; j < written; ++j) {
          const auto& want = all[static_cast<std::size_t>(j)];
          EXPECT_EQ(bits(values[static_cast<std::size_t>(j)]), bits(want.value)) << "rank " << j;
          EXPECT_EQ(std::vector<std::int32_t>(plans.begin() + j * n, plans.begin() + (j + 1) * n),
                    want.selection)
              << "rank " << j;
        }
      }
      for (const float threshold : thresholds) {
        const auto expected = std::count_if(
            all.begin(), all.end(), [threshold](const Valued& v) { return v.value > threshold; });
        EXPECT_EQ(
            count_better_selections(production.get(), npv.get(), n, m, p.target, p.shortfall_weight,
                                    p.excess_weight, bounds, threads, threshold),
            expected)
            << "threshold " << threshold;
      }
    }
  }
}

// Penalty weights as the program uses them, none, one side only, and a negative one, which no
// bound may rely on.
struct Weights {
  int shortfall;
  int excess;
};
constexpr Weights WEIGHTS[] = {{3, 15}, {0, 0}, {0, 4}, {5, 0}, {-2, 3}};

TEST(ExactSearch, AgreesWithThePlainReferenceOnSmallInstances) {
  std::mt19937 random(2026u);
  // Whole numbers (many exact ties, totals often on the target), tenths (rounded sums), and
  // subnormal and huge entries.
  const float steps[] = {1.0f, 0.1f, 1e-44f, 3e28f};
  for (int n = 1; n <= 4; ++n) {
    for (int m = 1; m <= 5; ++m) {
      for (int repeat = 0; repeat < 5; ++repeat) {
        SCOPED_TRACE("n=" + std::to_string(n) + " m=" + std::to_string(m) +
                     " repeat=" + std::to_string(repeat));
        const float step = steps[(repeat + n + m) % 4];
        const Weights weights = WEIGHTS[repeat];
        Problem p{random_table(random, n, m, 0, 4, step), random_table(random, n, m, -2, 2, step),
                  static_cast<float>(n) * 2.0f * step, weights.shortfall, weights.excess};
        expect_optimum_agrees(p, all_bound_choices(), {1, 3});
        expect_ranking_agrees(p, all_bound_choices(), {1, 3});
      }
    }
  }
}

// Tables of 7 mines built to be hard for a search that prunes: m options each.
enum class Hard {
  small_integers,  // many exact ties
  all_equal,       // every plan ties
  rounding,        // a huge first NPV swallows the others: ties made by rounding alone
  magnitudes,      // entries on scales from 1e29 down to 1e-37
  subnormal,       // NPVs in the subnormal range, a little below or above 0
  realistic,       // production rising with the option, NPV concave, tenths
};

Problem hard_problem(Hard kind, int m, unsigned seed) {
  constexpr int n = 7;
  std::mt19937 random(seed);
  Problem p{Table(n, std::vector<float>(static_cast<std::size_t>(m))),
            Table(n, std::vector<float>(static_cast<std::size_t>(m))), 90.0f, 3, 15};
  std::uniform_int_distribution<int> small(0, 1);
  std::uniform_int_distribution<int> near_share(11, 15);
  std::uniform_int_distribution<int> tenths(110, 150);
  std::uniform_int_distribution<int> swallowed(0, 3);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  // Powers of ten from the largest an entry may have down to the smallest normal floats.
  const float scales[] = {1e29f, 1e20f, 1e10f, 1.0f, 1e-10f, 1e-20f, 1e-30f, 1e-36f, 1e-37f};
  std::uniform_int_distribution<int> scale(0, 8);
  for (int i = 0; i < n; ++i) {
    const float slope = 14.0f + 8.0f * std::fabs(unit(random));
    const float rise = 25.0f + 10.0f * unit(random);
    const float fall = 12.0f + 6.0f * unit(random);
    for (int k = 0; k < m; ++k) {
      float& production = p.production[i][static_cast<std::size_t>(k)];
      float& npv = p.npv[i][static_cast<std::size_t>(k)];
      const float x = m > 1 ? static_cast<float>(k) / static_cast<float>(m - 1) : 0.0f;
      switch (kind) {
        case Hard::small_integers:
          production = static_cast<float>(near_share(random));
          npv = static_cast<float>(small(random));
          break;
        case Hard::all_equal:
          production = 13.0f;
          npv = 2.0f;
          break;
        case Hard::rounding:
          production = 0.1f * static_cast<float>(tenths(random));
          npv = i == 0 ? 1e8f : static_cast<float>(swallowed(random));
          break;
        case Hard::magnitudes:
          production = std::round(130.0f + 40.0f * unit(random)) / 10.0f;
          npv = unit(random) * scales[scale(random)];
          break;
        case Hard::subnormal:
          production = std::round(130.0f + 40.0f * unit(random)) / 10.0f;
          npv = 1e-41f * static_cast<float>(near_share(random) - 13);
          break;
        case Hard::realistic:
          production = std::round(10.0f * slope * x) / 10.0f;
          npv = std::round(10.0f * (-6.0f + rise * x - fall * x * x + 0.5f * unit(random))) / 10.0f;
          break;
      }
    }
  }
  return p;
}

struct HardCase {
  const char* name;
  Hard kind;
};
constexpr HardCase HARD_CASES[] = {
    {"small integers", Hard::small_integers},
    {"all equal", Hard::all_equal},
    {"rounding", Hard::rounding},
    {"magnitudes", Hard::magnitudes},
    {"subnormal", Hard::subnormal},
    {"realistic", Hard::realistic},
};

TEST(ExactSearch, AgreesWithThePlainEnumerationOnHardTablesOfEightOptions) {
  for (const HardCase& c : HARD_CASES) {
    SCOPED_TRACE(c.name);
    Problem p = hard_problem(c.kind, 8, 7u);
    expect_optimum_agrees(p, all_bound_choices(), {1, 4});
  }
}

TEST(ExactSearch, RanksHardTablesOfFiveMinesLikeThePlainReference) {
  for (const HardCase& c : HARD_CASES) {
    SCOPED_TRACE(c.name);
    Problem p = hard_problem(c.kind, 6, 11u);
    p.production.resize(5);
    p.npv.resize(5);
    p.target = 65.0f;
    expect_ranking_agrees(p, all_bound_choices(), {1, 3});
  }
}

// At the full size of 7 x 16 the plain enumeration is slow, so each table is enumerated once and
// checked with the default bounds, one thread and several; the k best and the counts are
// checked against what the enumeration says of the optimum.
void expect_full_size_agrees(Problem& p) {
  TestMatrix production(p.production);
  TestMatrix npv(p.npv);
  std::vector<std::int32_t> expected(7);
  const Optimum reference = plain_enumeration(production.get(), npv.get(), 7, 16, p.target,
                                              p.shortfall_weight, p.excess_weight, expected.data());
  for (const int threads : {1, 0, 5}) {
    SCOPED_TRACE("threads=" + std::to_string(threads));
    std::vector<std::int32_t> found(7, -1);
    const Optimum optimum =
        exact_optimum(production.get(), npv.get(), 7, 16, p.target, p.shortfall_weight,
                      p.excess_weight, SearchBounds{}, threads, found.data());
    EXPECT_EQ(bits(optimum.value), bits(reference.value));
    EXPECT_EQ(optimum.count, reference.count);
    EXPECT_EQ(found, expected);

    EXPECT_EQ(
        count_better_selections(production.get(), npv.get(), 7, 16, p.target, p.shortfall_weight,
                                p.excess_weight, SearchBounds{}, threads, reference.value),
        0);
    EXPECT_EQ(count_better_selections(production.get(), npv.get(), 7, 16, p.target,
                                      p.shortfall_weight, p.excess_weight, SearchBounds{}, threads,
                                      std::nextafter(reference.value, -INFINITY)),
              reference.count);

    // The k best begin with the optimal plans, the first of them the enumeration's, in
    // lexicographic order, and then fall below the optimum.
    const int k = static_cast<int>(std::min<std::int64_t>(reference.count, 40)) + 1;
    std::vector<std::int32_t> plans(static_cast<std::size_t>(k) * 7);
    std::vector<float> values(static_cast<std::size_t>(k));
    ASSERT_EQ(
        best_selections(production.get(), npv.get(), 7, 16, p.target, p.shortfall_weight,
                        p.excess_weight, SearchBounds{}, threads, k, plans.data(), values.data()),
        k);
    EXPECT_EQ(std::vector<std::int32_t>(plans.begin(), plans.begin() + 7), expected);
    for (int j = 0; j < k; ++j) {
      const std::int32_t* plan = plans.data() + j * 7;
      EXPECT_EQ(bits(values[static_cast<std::size_t>(j)]),
                bits(objective(plan, production.get(), npv.get(), 7, p.target, p.shortfall_weight,
                               p.excess_weight)));
      if (j + 1 < k) {
        EXPECT_EQ(values[static_cast<std::size_t>(j)], reference.value);
      }
      if (j > 0 && j + 1 < k) {
        EXPECT_TRUE(std::lexicographical_compare(plan - 7, plan, plan, plan + 7)) << "rank " << j;
      }
    }
    if (reference.count < k) {
      EXPECT_LT(values.back(), reference.value);
    }
  }
}

TEST(ExactSearch, AgreesWithThePlainEnumerationOnSmallIntegersOfSixteenOptions) {
  Problem p = hard_problem(Hard::small_integers, 16, 3u);
  expect_full_size_agrees(p);
}

TEST(ExactSearch, AgreesWithThePlainEnumerationOnMixedMagnitudesOfSixteenOptions) {
  Problem p = hard_problem(Hard::magnitudes, 16, 5u);
  expect_full_size_agrees(p);
}

// When every plan ties the answer is known without an enumeration: all 16^7 plans, the first
// of them, and its value.
TEST(ExactSearch, CountsEveryPlanWhenAllTie) {
  Problem p = hard_problem(Hard::all_equal, 16, 1u);
  TestMatrix production(p.production);
  TestMatrix npv(p.npv);
  const std::vector<std::int32_t> first(7, 0);
  const float value = objective(first.data(), production.get(), npv.get(), 7, 90.0f, 3, 15);
  // Bound choices that can count a subtree whole; without them each plan is visited.
  const SearchBounds choices[] = {{true, true, true}, {true, false, false}, {false, false, true}};
  for (const SearchBounds bounds : choices) {
    for (const int threads : {1, 4}) {
      SCOPED_TRACE(describe(bounds, threads));
      std::vector<std::int32_t> found(7, -1);
      const Optimum optimum = exact_optimum(production.get(), npv.get(), 7, 16, 90.0f, 3, 15,
                                            bounds, threads, found.data());
      EXPECT_EQ(bits(optimum.value), bits(value));
      EXPECT_EQ(optimum.count, std::int64_t{1} << 28);
      EXPECT_EQ(found, first);
      EXPECT_EQ(count_better_selections(production.get(), npv.get(), 7, 16, 90.0f, 3, 15, bounds,
                                        threads, std::nextafter(value, -INFINITY)),
                std::int64_t{1} << 28);
    }
  }
}

TEST(ExactSearch, AmongEqualValuesTheSmallestSelectionWins) {
  // Nine selections tie for the best value of 2, spread over several of the search's tasks;
  // the lexicographically first, {0, 2, 1}, wins, and the k best list them in order.
  Problem p{{{0, 5, 5}, {0, 0, 5}, {0, 5, 0}}, {{0, 1, 1}, {0, 0, 1}, {0, 1, 0}}, 10.0f, 3, 15};
  TestMatrix production(p.production);
  TestMatrix npv(p.npv);
  std::int32_t found[3] = {-1, -1, -1};
  const Optimum optimum =
      exact_optimum(production.get(), npv.get(), 3, 3, 10.0f, 3, 15, SearchBounds{}, 4, found);
  EXPECT_EQ(optimum.value, 2.0f);
  EXPECT_EQ(optimum.count, 9);
  EXPECT_EQ(std::vector<std::int32_t>(found, found + 3), (std::vector<std::int32_t>{0, 2, 1}));
  std::int32_t plans[3 * 3];
  float values[3];
  ASSERT_EQ(best_selections(production.get(), npv.get(), 3, 3, 10.0f, 3, 15, SearchBounds{}, 4, 3,
                            plans, values),
            3);
  EXPECT_EQ(std::vector<std::int32_t>(plans, plans + 9),
            (std::vector<std::int32_t>{0, 2, 1, 1, 0, 1, 1, 1, 1}));
  EXPECT_EQ(std::vector<float>(values, values + 3), (std::vector<float>{2, 2, 2}));
}

TEST(ExactSearch, ACountAboveNotANumberIsZero) {
  TestMatrix production({{0, 1}, {2, 3}});
  TestMatrix npv({{1, 2}, {3, 4}});
  EXPECT_EQ(count_better_selections(production.get(), npv.get(), 2, 2, 3.0f, 3, 15, SearchBounds{},
                                    1, NAN),
            0);
}

}  // namespace
