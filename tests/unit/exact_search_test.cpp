#include "exact/exact_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "exact/plain_enumeration.h"
#include "search/objective.h"
#include "tests/support/plan_count_text.h"
#include "tests/support/test_matrix.h"

namespace {

using Table = std::vector<std::vector<float>>;

struct Problem {
  Table production;
  Table npv;
  float target;
  float shortfall_weight;
  float excess_weight;
  std::vector<unsigned char> allowed = {};  // mine i option j at i * m + j; empty: all allowed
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

bool is_allowed(const Problem& p, const std::vector<std::int32_t>& selection) {
  for (int i = 0; i < mines(p) && !p.allowed.empty(); ++i) {
    if (p.allowed[static_cast<std::size_t>(i * options(p) +
                                           selection[static_cast<std::size_t>(i)])] == 0) {
      return false;
    }
  }
  return true;
}

// The problem as the search takes it, over the test's own tables.
ExactProblem exact_problem(const Problem& p, TestMatrix& production, TestMatrix& npv) {
  return {production.get(), npv.get(),
          mines(p),         options(p),
          p.target,         p.shortfall_weight,
          p.excess_weight,  p.allowed.empty() ? nullptr : p.allowed.data()};
}

// Every combination of the three bounds (all on, each off, each alone, none), each with and
// without the sharing of subtrees among partial plans of equal sums.
std::vector<ExactBounds> all_bound_choices() {
  std::vector<ExactBounds> choices;
  for (int mask = 7; mask >= 0; --mask) {
    for (const EqualSums equal_sums : {EqualSums::always, EqualSums::never}) {
      choices.push_back({(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, equal_sums});
    }
  }
  return choices;
}

std::string describe(ExactBounds bounds, int threads) {
  return std::string("box=") + (bounds.box ? "on" : "off") +
         " lagrangian=" + (bounds.lagrangian ? "on" : "off") +
         " last_mines=" + (bounds.last_mines ? "on" : "off") +
         " equal_sums=" + (bounds.equal_sums == EqualSums::always ? "always" : "never") +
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
    if (!is_allowed(p, selection)) {
      continue;
    }
    all.push_back({objective(selection.data(), production.get(), npv.get(), n, p.target,
                             p.shortfall_weight, p.excess_weight),
                   selection});
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const Valued& a, const Valued& b) { return a.value > b.value; });
  return all;
}

// The plain enumeration's answer, every selection valued as `objective` values it, with the sums
// of mines 0 to n - 2 formed once for the m selections that share them instead of once for each:
// the same single-precision additions in the same order, so the same bits, at a fraction of the
// cost where a selection's value is a few additions (16^7 objective calls take seconds). Checked
// against plain_enumeration on every table that expect_optimum_agrees sees.
Optimum enumeration_with_running_totals(const float* const* production, const float* const* npv,
                                        int n, int m, float target, float shortfall_weight,
                                        float excess_weight, std::int32_t* best_selection) {
  std::vector<std::int32_t> selection(static_cast<std::size_t>(n), 0);
  // Entry i: the totals of mines 0 to i - 1, summed from 0 as selection_totals sums them.
  std::vector<float> npv_sum(static_cast<std::size_t>(n), 0.0f);
  std::vector<float> production_sum(static_cast<std::size_t>(n), 0.0f);
  const float* last_npv = npv[n - 1];
  const float* last_production = production[n - 1];
  float best = 0.0f;
  std::uint64_t ties = 0;  // selections valued `best`; 0 before the first
  int changed = 0;         // the first mine whose option changed since its sums were formed
  for (;;) {
    for (int i = changed; i < n - 1; ++i) {
      npv_sum[i + 1] = npv_sum[i] + npv[i][selection[i]];
      production_sum[i + 1] = production_sum[i] + production[i][selection[i]];
    }
    for (std::int32_t j = 0; j < m; ++j) {
      const float value = value_less_penalty(npv_sum[n - 1] + last_npv[j],
                                             production_sum[n - 1] + last_production[j], target,
                                             shortfall_weight, excess_weight);
      if (ties == 0 || value > best) {
        best = value;
        ties = 1;
        selection[n - 1] = j;
        std::copy(selection.begin(), selection.end(), best_selection);
      } else if (value == best) {
        ++ties;
      }
    }
    selection[n - 1] = 0;
    int i = n - 2;
    while (i >= 0 && selection[i] == m - 1) {
      selection[i] = 0;
      --i;
    }
    if (i < 0) {
      return {best, plan_count_of(ties)};
    }
    ++selection[i];
    changed = i;
  }
}

// The optimum, its tie count and its plan agree with the plain enumeration, bit for bit, for
// every bound choice and thread count.
void expect_optimum_agrees(Problem& p, const std::vector<ExactBounds>& choices,
                           const std::vector<int>& thread_counts) {
  TestMatrix production(p.production);
  TestMatrix npv(p.npv);
  const int n = mines(p);
  const int m = options(p);
  std::vector<std::int32_t> expected(static_cast<std::size_t>(n));
  const Optimum reference = plain_enumeration(production.get(), npv.get(), n, m, p.target,
                                              p.shortfall_weight, p.excess_weight, expected.data(),
                                              p.allowed.empty() ? nullptr : p.allowed.data());
  const ExactProblem problem = exact_problem(p, production, npv);
  if (p.allowed.empty()) {
    std::vector<std::int32_t> summed(static_cast<std::size_t>(n), -1);
    const Optimum running =
        enumeration_with_running_totals(production.get(), npv.get(), n, m, p.target,
                                        p.shortfall_weight, p.excess_weight, summed.data());
    EXPECT_EQ(bits(running.value), bits(reference.value)) << "the running totals";
    EXPECT_EQ(running.count, reference.count) << "the running totals";
    EXPECT_EQ(summed, expected) << "the running totals";
  }
  for (const ExactBounds bounds : choices) {
    for (const int threads : thread_counts) {
      SCOPED_TRACE(describe(bounds, threads));
      std::vector<std::int32_t> found(static_cast<std::size_t>(n), -1);
      const Optimum optimum = exact_optimum(problem, bounds, threads, found.data());
      EXPECT_EQ(bits(optimum.value), bits(reference.value))
          << optimum.value << " vs " << reference.value;
      EXPECT_EQ(optimum.count, reference.count);
      EXPECT_EQ(found, expected);
    }
  }
}

// The k best and the counts of better selections agree with the sorted list of all selections.
void expect_ranking_agrees(Problem& p, const std::vector<ExactBounds>& choices,
                           const std::vector<int>& thread_counts) {
  TestMatrix production(p.production);
  TestMatrix npv(p.npv);
  const int n = mines(p);
  const ExactProblem problem = exact_problem(p, production, npv);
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
  for (const ExactBounds bounds : choices) {
    for (const int threads : thread_counts) {
      SCOPED_TRACE(describe(bounds, threads));
      for (const int k : {1, 3, total / 2 + 1, total + 2}) {
        SCOPED_TRACE("k=" + std::to_string(k));
        std::vector<std::int32_t> plans(static_cast<std::size_t>(k * n), -1);
        std::vector<float> values(static_cast<std::size_t>(k), NAN);
        const int written = best_plans(problem, bounds, threads, k, plans.data(), values.data());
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
        // Over distinct sums, and by the tree walk alone.
        for (const bool distinct_sums : {true, false}) {
          ExactBounds counted_with = bounds;
          counted_with.distinct_sums = distinct_sums;
          EXPECT_EQ(count_better_plans(problem, counted_with, threads, threshold),
                    plan_count_of(static_cast<std::uint64_t>(expected)))
              << "threshold " << threshold << ", distinct sums " << distinct_sums;
        }
      }
    }
  }
}

// Penalty weights as the program uses them, none, one side only, and a negative one, which no
// bound may rely on.
struct Weights {
  float shortfall;
  float excess;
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

// Each option of each mine allowed with even odds; a mine left with none keeps one at random.
std::vector<unsigned char> random_allowed(std::mt19937& random, int n, int m) {
  std::uniform_int_distribution<int> coin(0, 1);
  std::uniform_int_distribution<int> option(0, m - 1);
  std::vector<unsigned char> allowed(static_cast<std::size_t>(n * m));
  for (int i = 0; i < n; ++i) {
    bool any = false;
    for (int j = 0; j < m; ++j) {
      allowed[static_cast<std::size_t>(i * m + j)] = static_cast<unsigned char>(coin(random));
      any = any || allowed[static_cast<std::size_t>(i * m + j)] != 0;
    }
    if (!any) {
      allowed[static_cast<std::size_t>(i * m + option(random))] = 1;
    }
  }
  return allowed;
}

// Targets off the tables' grid, weights that are not whole numbers, weights of 0 (that side of
// the target free), and options excluded at random or a mine fixed to its last option.
TEST(ExactSearch, AgreesWithThePlainReferenceUnderAnyTargetWeightsAndConstraints) {
  std::mt19937 random(913u);
  struct Parameters {
    float target_per_mine;  // in steps of the table
    float shortfall;
    float excess;
  };
  const Parameters parameters[] = {
      {2.0f, 2.5f, 7.25f}, {1.5f, 0.1f, 0.0f}, {2.3f, 0.0f, 1e-3f},
      {0.7f, 0.3f, 12.0f}, {2.0f, 0.0f, 0.0f},
  };
  const float steps[] = {1.0f, 0.1f, 1e-44f, 3e28f};
  for (int n = 1; n <= 4; ++n) {
    for (int m = 1; m <= 5; ++m) {
      for (int repeat = 0; repeat < 5; ++repeat) {
        SCOPED_TRACE("n=" + std::to_string(n) + " m=" + std::to_string(m) +
                     " repeat=" + std::to_string(repeat));
        const float step = steps[(repeat + n + m) % 4];
        const Parameters& given = parameters[repeat];
        Problem p{random_table(random, n, m, 0, 4, step), random_table(random, n, m, -2, 2, step),
                  static_cast<float>(n) * given.target_per_mine * step, given.shortfall,
                  given.excess};
        if (repeat % 2 == 0) {
          p.allowed = random_allowed(random, n, m);
        } else if (repeat == 3) {
          p.allowed.assign(static_cast<std::size_t>(n * m), 1);
          for (int j = 0; j + 1 < m; ++j) {
            p.allowed[static_cast<std::size_t>(j)] = 0;
          }
        }
        expect_optimum_agrees(p, all_bound_choices(), {1, 3});
        expect_ranking_agrees(p, all_bound_choices(), {1, 3});
      }
    }
  }
}

// The groups of the last mines are valued in double, trusting that no float sum, penalty or
// value of the subtree is rounded. Each table sits just past the size where that trust ends:
// two plans of each first option tie in float only because the float value is rounded, so
// valuing them as groups would count one tie where there are two. A limit one bit looser than
// the one kept (a size twice as large, or a grain one below -149 still trusted) groups them.
TEST(ExactSearch, GroupsOnlyTablesWhoseSumsAreNeverRounded) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  struct Case {
    const char* name;
    Problem problem;
  };
  const Case cases[] = {
      // Grain 1 (the entry 1), whole weights: 2^24 + 1 rounds to 2^24.
      {"sums past 2^24",
       {{{0, 0, 0}, {0, 0, 0}}, {{0x1p24f, 0x1p24f, 0x1p24f}, {1, 0, -100}}, 0.0f, 3.0f, 15.0f}},
      // Whole entries but a weight of 0.5: 2^23 + 2 less a penalty of 0.5 rounds back.
      {"a weight's grain",
       {{{0, 0, 0}, {1, 0, 0}},
        {{0x1p23f + 2, 0x1p23f + 2, 0x1p23f + 2}, {0, 0, -100}},
        0.0f,
        0.5f,
        0.5f}},
      // The smallest subnormal production times 0.5 rounds to a penalty of 0.
      {"below the subnormal grain",
       {{{0, 0, 0}, {tiny, 0, 0}}, {{0, 0, 0}, {0, 0, -0x1p-140f}}, 0.0f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Problem p = c.problem;
    TestMatrix production(p.production);
    TestMatrix npv(p.npv);
    std::vector<std::int32_t> expected(2);
    const Optimum reference =
        plain_enumeration(production.get(), npv.get(), 2, 3, p.target, p.shortfall_weight,
                          p.excess_weight, expected.data());
    ASSERT_EQ(reference.count, plan_count_of(6));  // the table ties as built
    expect_optimum_agrees(p, {ExactBounds{}}, {1});
  }
}

// The float objective can lie above the exact sum of its entries: 3 + 0 + 2^24 is 2^24 + 3
// exactly but rounds up to 2^24 + 4, the value of 4 + 0 + 2^24. The bounds of the plans from
// option 1 of mine 1 are worked out in exact arithmetic (2^24 + 3); only the rounding margin keeps
// them from discarding the tie.
TEST(ExactSearch, ABoundLeavesRoomForAFloatSumThatRoundsUp) {
  Problem p{{{0, 0}, {0, 0}, {0, 0}}, {{4, 3}, {0, -100}, {0x1p24f, 0}}, 0.0f, 3.0f, 15.0f};
  TestMatrix production(p.production);
  TestMatrix npv(p.npv);
  std::vector<std::int32_t> expected(3);
  ASSERT_EQ(plain_enumeration(production.get(), npv.get(), 3, 2, 0.0f, 3.0f, 15.0f, expected.data())
                .count,
            plan_count_of(2));
  expect_optimum_agrees(p, all_bound_choices(), {1});
  expect_ranking_agrees(p, all_bound_choices(), {1});
}

// A float sum that drifts from its exact value by one unit an addition, after the first six
// mines (which the search's tasks fix) and a mine held to an entry of 2^24: each of the last ten
// mines' entries of about 1 is rounded off by about 1. The optimum takes all ten, 64 plans as
// the first six mines' two options are alike; every bound that forms its value in exact
// arithmetic misses it by 10, so each term of the rounding margin that grows with the chain is
// needed to keep it: the partial sum the chain starts from, the partial sums after the large
// entry, and the Lagrangian bound's production rounding at its lambda of -1.
struct RoundingChain {
  const char* name;
  bool in_production;  // else in the NPV
  float entry;         // the last ten mines' first option (the other is 0)
  float target;
  float optimum;
};

TEST(ExactSearch, ABoundLeavesRoomForAChainOfRoundedSums) {
  const RoundingChain chains[] = {
      // 2^24 + 1 is a tie that rounds back down to 2^24: the float penalty stays 0 while the
      // exact one, at an excess weight of 1, grows by 1 a mine.
      {"production", true, 1.0f, 0x1p24f, 10.0f},
      // 2^24 + 2a + (1 + 2^-23) rounds up to 2^24 + 2a + 2: the float NPV grows by 2 a mine and
      // the exact one by about 1.
      {"npv", false, 1.0f + 0x1p-23f, 0.0f, 0x1p24f + 20.0f},
  };
  for (const RoundingChain& chain : chains) {
    SCOPED_TRACE(chain.name);
    Problem p{Table(17, std::vector<float>(2, 0.0f)), Table(17, std::vector<float>(2, 0.0f)),
              chain.target, 3.0f, 1.0f};
    Table& chained = chain.in_production ? p.production : p.npv;
    chained[6] = {0x1p24f, 0.0f};
    p.allowed.assign(17 * 2, 1);
    p.allowed[6 * 2 + 1] = 0;
    for (std::size_t i = 7; i < 17; ++i) {
      chained[i] = {chain.entry, 0.0f};
      p.npv[i][0] = chain.in_production ? 1.0f : p.npv[i][0];
    }
    TestMatrix production(p.production);
    TestMatrix npv(p.npv);
    std::vector<std::int32_t> expected(17);
    const Optimum reference =
        plain_enumeration(production.get(), npv.get(), 17, 2, p.target, p.shortfall_weight,
                          p.excess_weight, expected.data(), p.allowed.data());
    ASSERT_EQ(reference.value, chain.optimum);
    ASSERT_EQ(reference.count, plan_count_of(64));
    expect_optimum_agrees(p, all_bound_choices(), {1});
    expect_ranking_agrees(p, all_bound_choices(), {1});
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
  proportional,    // NPV twice the production, tenths: every plan that meets the target ties
  whole_target,    // whole productions near the target's share: very many plans meet it exactly
  trade_off,       // NPV rising with production almost at the price of an excess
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
        case Hard::proportional:
          production = 0.1f * static_cast<float>(tenths(random));
          npv = 2.0f * production;
          break;
        case Hard::whole_target:
          production = static_cast<float>(near_share(random) - 2);
          npv = static_cast<float>(swallowed(random));
          break;
        case Hard::trade_off:
          production = 0.1f * static_cast<float>(tenths(random));
          npv = std::round(100.0f * (2.9f * production + 0.3f * unit(random))) / 100.0f;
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
    {"proportional", Hard::proportional},
    {"whole productions near the target", Hard::whole_target},
    {"trade-off", Hard::trade_off},
};

TEST(ExactSearch, AgreesWithThePlainEnumerationOnHardTablesOfEightOptions) {
  for (const HardCase& c : HARD_CASES) {
    SCOPED_TRACE(c.name);
    Problem p = hard_problem(c.kind, 8, 7u);
    expect_optimum_agrees(p, all_bound_choices(), {1, 4});
  }
}

// From the first allowed plan rather than a good one, a thread's best rises many times while
// subtrees of equal sums are shared, which their counts must follow.
TEST(ExactSearch, AgreesWithThePlainEnumerationFromAPoorFirstPlan) {
  for (const HardCase& c : HARD_CASES) {
    SCOPED_TRACE(c.name);
    Problem p = hard_problem(c.kind, 8, 23u);
    std::vector<ExactBounds> choices;
    for (const EqualSums equal_sums : {EqualSums::always, EqualSums::never}) {
      for (const bool box : {true, false}) {
        choices.push_back({box, true, true, equal_sums, false});
      }
    }
    expect_optimum_agrees(p, choices, {1, 4});
  }
}

TEST(ExactSearch, AgreesWithThePlainEnumerationOnConstrainedHardTables) {
  std::mt19937 random(31u);
  for (const HardCase& c : HARD_CASES) {
    SCOPED_TRACE(c.name);
    Problem p = hard_problem(c.kind, 8, 13u);
    p.target = 85.5f;
    p.shortfall_weight = 2.5f;
    p.excess_weight = 7.75f;
    p.allowed = random_allowed(random, 7, 8);
    expect_optimum_agrees(p, {ExactBounds{}, {true, false, false}}, {1, 4});
  }
}

// A search stopped before it starts, or at a deadline that may fall anywhere in it, still
// answers honestly: its plan's fo is bit for bit `objective`, its count of ties at least 1 and
// no more than the enumeration's when the value is the optimum, and its bound at least the
// optimum. When it did finish, the answer is the enumeration's. One interrupted before it starts
// settles nothing, and a deadline leaves the caller's Ctrl-C flag as it was.
// Stopped wherever it is, the k best plans met are real plans, the j-th of them no better than
// the j-th best of all, and the bound holds every plan not listed; the count of better plans met
// is no more than the true count. Each checked against every plan valued.
TEST(ExactSearch, StoppedBestPlansAndCountsAreBoundsOfTheTruth) {
  constexpr int M = 7;
  constexpr int K = 20;
  for (const HardCase& c : HARD_CASES) {
    SCOPED_TRACE(c.name);
    Problem p = hard_problem(c.kind, M, 23u);
    TestMatrix production(p.production);
    TestMatrix npv(p.npv);
    std::vector<float> every;
    std::vector<std::int32_t> plan(7, 0);
    for (std::int64_t index = 0; index < selection_count(p); ++index) {
      std::int64_t rest = index;
      for (int i = 6; i >= 0; --i) {
        plan[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(rest % M);
        rest /= M;
      }
      every.push_back(objective(plan.data(), production.get(), npv.get(), 7, p.target,
                                p.shortfall_weight, p.excess_weight));
    }
    std::sort(every.begin(), every.end(), std::greater<>());
    const float threshold = every[every.size() / 3];
    const PlanCount truly_better =
        plain_count_above(production.get(), npv.get(), 7, M, p.target, p.shortfall_weight,
                          p.excess_weight, threshold);
    const ExactProblem problem = exact_problem(p, production, npv);
    for (const int stop_after_microseconds : {-1, 0, 200, 3000}) {
      for (const int threads : {1, 4}) {
        SCOPED_TRACE("stop after " + std::to_string(stop_after_microseconds) +
                     " us, threads=" + std::to_string(threads));
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::microseconds(stop_after_microseconds);
        ExactRequest best_request;
        ExactRequest count_request;
        if (stop_after_microseconds < 0) {
          best_request.interrupted = true;
          count_request.interrupted = true;
        } else {
          best_request.deadline = deadline;
          count_request.deadline = deadline;
        }
        ExactSummary summary;
        std::vector<std::int32_t> plans(static_cast<std::size_t>(K) * 7);
        std::vector<float> values(K);
        const int written = best_plans(problem, ExactBounds{}, threads, K, plans.data(),
                                       values.data(), &best_request, &summary);
        std::vector<float> listed_values(values.begin(), values.begin() + written);
        for (int j = 0; j < written; ++j) {
          const std::int32_t* listed = plans.data() + static_cast<std::ptrdiff_t>(j) * 7;
          EXPECT_EQ(bits(values[static_cast<std::size_t>(j)]),
                    bits(objective(listed, production.get(), npv.get(), 7, p.target,
                                   p.shortfall_weight, p.excess_weight)));
          EXPECT_LE(values[static_cast<std::size_t>(j)], every[static_cast<std::size_t>(j)]) << j;
        }
        if (!summary.completed) {
          // The best value of a plan not listed: the first of all the values, best first, that
          // the listed ones (a part of them) do not account for.
          std::sort(listed_values.begin(), listed_values.end(), std::greater<>());
          std::size_t next_listed = 0;
          float best_unlisted = -INFINITY;
          for (const float value : every) {
            if (next_listed < listed_values.size() && value == listed_values[next_listed]) {
              ++next_listed;
            } else {
              best_unlisted = value;
              break;
            }
          }
          EXPECT_GE(summary.upper_bound, static_cast<double>(best_unlisted));
        }

        ExactSummary count_summary;
        const PlanCount better = count_better_plans(problem, ExactBounds{}, threads, threshold,
                                                    &count_request, &count_summary);
        EXPECT_FALSE(truly_better < better);
        if (count_summary.completed) {
          EXPECT_EQ(better, truly_better);
        }
      }
    }
  }
}

TEST(ExactSearch, AStoppedSearchGivesARealPlanAndABoundAboveTheOptimum) {
  for (const HardCase& c : HARD_CASES) {
    SCOPED_TRACE(c.name);
    Problem p = hard_problem(c.kind, 12, 17u);
    TestMatrix production(p.production);
    TestMatrix npv(p.npv);
    std::vector<std::int32_t> expected(7);
    const Optimum reference =
        plain_enumeration(production.get(), npv.get(), 7, 12, p.target, p.shortfall_weight,
                          p.excess_weight, expected.data());
    const ExactProblem problem = exact_problem(p, production, npv);
    for (const int stop_after_microseconds : {-1, 0, 200, 3000}) {
      for (const int threads : {1, 4}) {
        SCOPED_TRACE("stop after " + std::to_string(stop_after_microseconds) +
                     " us, threads=" + std::to_string(threads));
        ExactRequest request;
        if (stop_after_microseconds < 0) {
          request.interrupted = true;
        } else {
          request.deadline =
              std::chrono::steady_clock::now() + std::chrono::microseconds(stop_after_microseconds);
        }
        ExactSummary summary;
        std::vector<std::int32_t> found(7, -1);
        const Optimum optimum =
            exact_optimum(problem, ExactBounds{}, threads, found.data(), &request, &summary);
        EXPECT_EQ(bits(optimum.value),
                  bits(objective(found.data(), production.get(), npv.get(), 7, p.target,
                                 p.shortfall_weight, p.excess_weight)));
        EXPECT_FALSE(optimum.count < plan_count_of(1));
        if (stop_after_microseconds < 0) {
          EXPECT_FALSE(summary.completed);
        } else {
          EXPECT_FALSE(request.interrupted.load());
        }
        if (summary.completed) {
          EXPECT_EQ(bits(optimum.value), bits(reference.value));
          EXPECT_EQ(optimum.count, reference.count);
          EXPECT_EQ(found, expected);
          continue;
        }
        EXPECT_LE(optimum.value, reference.value);
        EXPECT_GE(summary.upper_bound, static_cast<double>(reference.value));
        if (optimum.value == reference.value) {
          EXPECT_FALSE(reference.count < optimum.count);
        }
      }
    }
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

// At the full size of 7 x 16 every one of the 16^7 selections is valued, by the enumeration with
// running totals, and each table is checked with the default bounds, one thread and several;
// the k best and the counts are checked against what the enumeration says of the optimum.
void expect_full_size_agrees(Problem& p) {
  ASSERT_TRUE(p.allowed.empty()) << "the running totals value every plan";
  TestMatrix production(p.production);
  TestMatrix npv(p.npv);
  std::vector<std::int32_t> expected(7);
  const Optimum reference =
      enumeration_with_running_totals(production.get(), npv.get(), 7, 16, p.target,
                                      p.shortfall_weight, p.excess_weight, expected.data());
  EXPECT_EQ(bits(reference.value), bits(objective(expected.data(), production.get(), npv.get(), 7,
                                                  p.target, p.shortfall_weight, p.excess_weight)));
  for (const int threads : {1, 0, 5}) {
    SCOPED_TRACE("threads=" + std::to_string(threads));
    std::vector<std::int32_t> found(7, -1);
    const Optimum optimum =
        exact_optimum(production.get(), npv.get(), 7, 16, p.target, p.shortfall_weight,
                      p.excess_weight, ExactBounds{}, threads, found.data());
    EXPECT_EQ(bits(optimum.value), bits(reference.value));
    EXPECT_EQ(optimum.count, reference.count);
    EXPECT_EQ(found, expected);

    EXPECT_EQ(count_better_plans(production.get(), npv.get(), 7, 16, p.target, p.shortfall_weight,
                                 p.excess_weight, ExactBounds{}, threads, reference.value),
              PlanCount{});
    EXPECT_EQ(count_better_plans(production.get(), npv.get(), 7, 16, p.target, p.shortfall_weight,
                                 p.excess_weight, ExactBounds{}, threads,
                                 std::nextafter(reference.value, -INFINITY)),
              reference.count);

    // The k best begin with the optimal plans, the first of them the enumeration's, in
    // lexicographic order, and then fall below the optimum.
    const int k = static_cast<int>(std::min<std::uint64_t>(reference.count.word[0], 40)) + 1;
    std::vector<std::int32_t> plans(static_cast<std::size_t>(k) * 7);
    std::vector<float> values(static_cast<std::size_t>(k));
    ASSERT_EQ(best_plans(production.get(), npv.get(), 7, 16, p.target, p.shortfall_weight,
                         p.excess_weight, ExactBounds{}, threads, k, plans.data(), values.data()),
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
    if (reference.count < plan_count_of(static_cast<std::uint64_t>(k))) {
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
  const ExactBounds choices[] = {{true, true, true}, {true, false, false}, {false, false, true}};
  for (const ExactBounds bounds : choices) {
    for (const int threads : {1, 4}) {
      SCOPED_TRACE(describe(bounds, threads));
      std::vector<std::int32_t> found(7, -1);
      const Optimum optimum = exact_optimum(production.get(), npv.get(), 7, 16, 90.0f, 3, 15,
                                            bounds, threads, found.data());
      EXPECT_EQ(bits(optimum.value), bits(value));
      EXPECT_EQ(optimum.count, plan_count_of(std::uint64_t{1} << 28));
      EXPECT_EQ(found, first);
      EXPECT_EQ(count_better_plans(production.get(), npv.get(), 7, 16, 90.0f, 3, 15, bounds,
                                   threads, std::nextafter(value, -INFINITY)),
                plan_count_of(std::uint64_t{1} << 28));
    }
  }
}

// Counts past 64 bits, each known by arithmetic: every plan ties (16^20); two of three options
// of every mine tie and the third, which is worse, is excluded (2^70); every plan ties with one
// mine fixed (2^65).
TEST(ExactSearch, CountsTiesPastSixtyFourBitsExactly) {
  struct Case {
    const char* name;
    int n;
    int m;
    std::vector<float> production_row;
    std::vector<float> npv_row;
    float target;
    bool fix_second_mine;
    bool exclude_last_options;
    const char* ties;
  };
  const Case cases[] = {
      {"all equal", 20, 16, std::vector<float>(16, 4.5f), std::vector<float>(16, 1.0f), 90.0f,
       false, false, "1208925819614629174706176"},
      {"two of three", 70, 3, {1, 1, 1}, {1, 1, 0}, 70.0f, false, true, "1180591620717411303424"},
      {"one mine fixed", 66, 2, {1, 1}, {2, 2}, 10.0f, true, false, "36893488147419103232"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Problem p{Table(static_cast<std::size_t>(c.n), c.production_row),
              Table(static_cast<std::size_t>(c.n), c.npv_row), c.target, 3.0f, 15.0f};
    if (c.fix_second_mine || c.exclude_last_options) {
      p.allowed.assign(static_cast<std::size_t>(c.n * c.m), 1);
    }
    if (c.fix_second_mine) {
      p.allowed[static_cast<std::size_t>(c.m)] = 0;
    }
    for (int i = 0; i < c.n && c.exclude_last_options; ++i) {
      p.allowed[static_cast<std::size_t>(i * c.m + c.m - 1)] = 0;
    }
    TestMatrix production(p.production);
    TestMatrix npv(p.npv);
    const ExactProblem problem = exact_problem(p, production, npv);
    std::vector<std::int32_t> first(static_cast<std::size_t>(c.n), 0);
    if (c.fix_second_mine) {
      first[1] = 1;
    }
    const float value =
        objective(first.data(), production.get(), npv.get(), c.n, c.target, 3.0f, 15.0f);
    for (const ExactBounds bounds : all_bound_choices()) {
      if (!bounds.box) {
        continue;  // without it every plan, or every group of the last mines, is visited
      }
      for (const int threads : {1, 4}) {
        SCOPED_TRACE(describe(bounds, threads));
        std::vector<std::int32_t> found(static_cast<std::size_t>(c.n), -1);
        const Optimum optimum = exact_optimum(problem, bounds, threads, found.data());
        EXPECT_EQ(bits(optimum.value), bits(value));
        EXPECT_EQ(plan_count_text(optimum.count), c.ties);
        EXPECT_EQ(found, first);
        EXPECT_EQ(plan_count_text(count_better_plans(problem, bounds, threads,
                                                     std::nextafter(value, -INFINITY))),
                  c.ties);
      }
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
      exact_optimum(production.get(), npv.get(), 3, 3, 10.0f, 3, 15, ExactBounds{}, 4, found);
  EXPECT_EQ(optimum.value, 2.0f);
  EXPECT_EQ(optimum.count, plan_count_of(9));
  EXPECT_EQ(std::vector<std::int32_t>(found, found + 3), (std::vector<std::int32_t>{0, 2, 1}));
  std::int32_t plans[3 * 3];
  float values[3];
  ASSERT_EQ(best_plans(production.get(), npv.get(), 3, 3, 10.0f, 3, 15, ExactBounds{}, 4, 3, plans,
                       values),
            3);
  EXPECT_EQ(std::vector<std::int32_t>(plans, plans + 9),
            (std::vector<std::int32_t>{0, 2, 1, 1, 0, 1, 1, 1, 1}));
  EXPECT_EQ(std::vector<float>(values, values + 3), (std::vector<float>{2, 2, 2}));
}

TEST(ExactSearch, ACountAboveNotANumberIsZero) {
  TestMatrix production({{0, 1}, {2, 3}});
  TestMatrix npv({{1, 2}, {3, 4}});
  EXPECT_EQ(
      count_better_plans(production.get(), npv.get(), 2, 2, 3.0f, 3, 15, ExactBounds{}, 1, NAN),
      PlanCount{});
}

}  // namespace
