// The fast annealing against the plain one, which stays the oracle: same value to the bit, same
// selection, and the same number of draws taken (the next draw after both agrees).
#include "search/fast_anneal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "driver/random_source.h"
#include "driver/vector_width.h"
#include "search/acceptance_thresholds.h"
#include "search/anneal.h"
#include "search/local_search.h"
#include "search/objective.h"
#include "search/probe_initial_temperature.h"
#include "tests/support/example_matrices.h"
#include "tests/support/test_matrix.h"

namespace {

constexpr float TARGET = 90.0f;
using Rows = std::vector<std::vector<float>>;

const float* thresholds() {
  static float table[RANDOM_REAL_STEPS];
  static const bool hold = (build_acceptance_thresholds(table), acceptance_thresholds_hold(table));
  return hold ? table : nullptr;
}

struct Schedule {
  float start;  // 0: the probe's temperature on the NPV table, as a run finds it (from 2 mines)
  float final_temperature;
  int moves;
  float cooling;
};

// Runs both annealings from `start` with the same seed and compares everything they leave.
void expect_same_as_plain(const Rows& p, const Rows& v, int m,
                          const std::vector<std::int32_t>& start, std::int32_t seed, Schedule s) {
  ASSERT_NE(thresholds(), nullptr);
  TestMatrix production(p);
  TestMatrix npv(v);
  const int n = static_cast<int>(start.size());
  if (s.start == 0.0f && n < 2) {
    s.start = 100.0f;  // the probe cannot pick two different mines
  }
  std::vector<std::int32_t> plain = start;
  seed_random(seed);
  float temperature = s.start;
  if (temperature == 0.0f) {
    temperature = probe_initial_temperature(n, plain.data(), npv.get(), 1.1f, 0.95f, 500);
  }
  const float plain_value = anneal(plain.data(), production.get(), npv.get(), n, m, TARGET, 3, 15,
                                   temperature, s.final_temperature, s.moves, s.cooling);
  const int plain_next = random_index(1 << 30);

  // Both forms of the vectors, where the build and the processor have two.
  for (const bool baseline : {false, true}) {
    SCOPED_TRACE(baseline ? "baseline vectors" : "widest vectors");
    use_baseline_vectors(baseline);
    std::vector<std::int32_t> fast = start;
    seed_random(seed);
    if (s.start == 0.0f) {
      probe_initial_temperature(n, fast.data(), npv.get(), 1.1f, 0.95f, 500);
    }
    const float fast_value =
        fast_anneal(fast.data(), production.get(), npv.get(), n, m, TARGET, 3, 15, temperature,
                    s.final_temperature, s.moves, s.cooling, thresholds());
    const int fast_next = random_index(1 << 30);

    EXPECT_EQ(std::bit_cast<std::uint32_t>(fast_value), std::bit_cast<std::uint32_t>(plain_value))
        << fast_value << " against " << plain_value;
    EXPECT_EQ(fast, plain);
    EXPECT_EQ(fast_next, plain_next) << "a different number of draws";
  }
  use_baseline_vectors(false);
}

// An n x m table of values drawn from `pick`.
template <typename Pick>
Rows table(int n, int m, std::mt19937& values, Pick pick) {
  Rows rows(static_cast<std::size_t>(n), std::vector<float>(static_cast<std::size_t>(m)));
  for (auto& row : rows) {
    for (float& x : row) {
      x = pick(values);
    }
  }
  return rows;
}

std::vector<std::int32_t> random_start(int n, int m, std::mt19937& values) {
  std::vector<std::int32_t> start(static_cast<std::size_t>(n));
  for (auto& option : start) {
    option = static_cast<std::int32_t>(values() % static_cast<std::uint32_t>(m));
  }
  return start;
}

float one_of(std::mt19937& values, const std::vector<float>& choices) {
  return choices[values() % choices.size()];
}

struct Family {
  const char* name;
  float (*production)(std::mt19937&);
  float (*npv)(std::mt19937&);
  Schedule schedule;
};

const Family FAMILIES[] = {
    // Small integers: many moves change nothing (delta exactly 0) and many values tie the best.
    {"ties",
     [](std::mt19937& g) {
       return one_of(g, {0, 10, 15, 20});
     },
     [](std::mt19937& g) {
       return one_of(g, {0, 1, 2});
     },
     {5.0f, 0.01f, 60, 0.97f}},
    // Ordinary reals of both signs, from the probe's temperature.
    {"reals",
     [](std::mt19937& g) { return std::uniform_real_distribution<float>(0.0f, 30.0f)(g); },
     [](std::mt19937& g) { return std::uniform_real_distribution<float>(-20.0f, 40.0f)(g); },
     {0.0f, 0.01f, 80, 0.97f}},
    // NPVs in the tens of millions: the probe climbs above a million.
    {"huge npv",
     [](std::mt19937& g) { return std::uniform_real_distribution<float>(0.0f, 30.0f)(g); },
     [](std::mt19937& g) { return std::uniform_real_distribution<float>(-3e7f, 3e7f)(g); },
     {0.0f, 0.01f, 40, 0.9f}},
    // All negative.
    {"negative",
     [](std::mt19937& g) { return std::uniform_real_distribution<float>(-40.0f, -1.0f)(g); },
     [](std::mt19937& g) { return std::uniform_real_distribution<float>(-50.0f, -0.5f)(g); },
     {300.0f, 0.01f, 60, 0.96f}},
    // Signed zeros, subnormals and tiny values, with productions that meet the target exactly.
    {"tiny",
     [](std::mt19937& g) {
       return one_of(g, {0.0f, 45.0f, 90.0f, 1e-30f, -1e-40f, 12.5f});
     },
     [](std::mt19937& g) {
       return one_of(g, {0.0f, -0.0f, 1e-45f, -1e-45f, 1e-38f, -3e-39f, 1e-30f, -2e-30f});
     },
     {1e-35f, 2e-38f, 60, 0.9f}},
    // Entries at the reader's bound of 1e30 beside ordinary ones.
    {"near the bound",
     [](std::mt19937& g) {
       return one_of(g, {1e30f, -1e30f, 9.99e29f, 30.0f, 0.0f});
     },
     [](std::mt19937& g) {
       return one_of(g, {1e30f, -1e30f, -9.99e29f, 5.0f, -7.0f});
     },
     {1e31f, 0.01f, 40, 0.8f}},
};

TEST(FastAnneal, MatchesThePlainAnnealingOnEveryTableFamily) {
  // The run's 7 x 16, and other shapes down to one mine of one option.
  struct Shape {
    int n;
    int m;
  };
  const Shape shapes[] = {{7, 16}, {7, 16}, {7, 16}, {1, 1},  {1, 3}, {2, 16}, {3, 5},
                          {4, 2},  {5, 16}, {6, 7},  {8, 16}, {8, 1}, {9, 16}};
  std::mt19937 values(2026u);
  for (const Family& family : FAMILIES) {
    SCOPED_TRACE(family.name);
    for (const Shape shape : shapes) {
      SCOPED_TRACE(std::to_string(shape.n) + " x " + std::to_string(shape.m));
      const Rows p = table(shape.n, shape.m, values, family.production);
      const Rows v = table(shape.n, shape.m, values, family.npv);
      for (std::int32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        expect_same_as_plain(p, v, shape.m, random_start(shape.n, shape.m, values), seed,
                             family.schedule);
      }
    }
  }
}

TEST(FastAnneal, MatchesThePlainAnnealingOnManySeedsOfTheExample) {
  const ExampleMatrices example(EXAMPLES_DIRECTORY);
  Rows production(7, std::vector<float>(16));
  Rows npv(7, std::vector<float>(16));
  for (int i = 0; i < 7; ++i) {
    production[i].assign(example.production[i], example.production[i] + 16);
    npv[i].assign(example.npv[i], example.npv[i] + 16);
  }
  std::mt19937 values(7u);
  for (std::int32_t seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE(seed);
    expect_same_as_plain(production, npv, 16, random_start(7, 16, values), seed,
                         {0.0f, 0.05f, 40, 0.99f});
  }
}

// One mine of three options, all at the target: the first move, from option 0 to option 1, is a
// deterioration by `delta` at `temperature`, and the second, to option 2, an improvement that is
// only reached when the first was accepted. Returns the plain annealing's selection after
// comparing the fast one with it.
std::int32_t edge_case(float delta, float temperature, std::int32_t seed) {
  const Rows p = {{90, 90, 90}};
  const Rows v = {{0, delta, 5}};
  const Schedule one_level = {temperature, temperature * 0.5f, 2, 0.1f};
  expect_same_as_plain(p, v, 3, {0}, seed, one_level);
  TestMatrix production(p);
  TestMatrix npv(v);
  std::int32_t selection[] = {0};
  seed_random(seed);
  anneal(selection, production.get(), npv.get(), 1, 3, TARGET, 3, 15, one_level.start,
         one_level.final_temperature, one_level.moves, one_level.cooling);
  return selection[0];
}

// The step of the acceptance draw in the first move of edge_case.
std::uint32_t first_step(std::int32_t seed) {
  std::mt19937 reference(static_cast<std::uint32_t>(seed));
  reference.discard(1);  // the mine
  return reference() % RANDOM_REAL_STEPS;
}

float float_below(float x) {
  return std::nextafter(x, -std::numeric_limits<float>::infinity());
}

TEST(FastAnneal, MatchesThePlainAnnealingAtEachSideOfAThreshold) {
  ASSERT_NE(thresholds(), nullptr);
  for (std::int32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    const std::uint32_t step = first_step(seed);
    ASSERT_NE(step, 0u);
    const float at = thresholds()[step];
    EXPECT_EQ(edge_case(at, 1.0f, seed), 2);               // accepted: the walk goes on to option 2
    EXPECT_EQ(edge_case(float_below(at), 1.0f, seed), 0);  // refused
  }
}

// A delta near quotient * temperature whose quotient delta / temperature is exactly `quotient`
// while delta * (1 / temperature) rounds to a float on the other side of `threshold`, or 0 when
// the floats tried hold none.
float delta_on_a_rounding_edge(float quotient, float temperature, float threshold) {
  const float reciprocal = 1.0f / temperature;
  float delta = quotient * temperature;
  for (int k = 0; k < 64; ++k) {
    delta = float_below(delta);
  }
  for (int k = 0; k < 128; ++k, delta = std::nextafter(delta, 0.0f)) {
    if (delta / temperature == quotient &&
        (delta * reciprocal >= threshold) != (quotient >= threshold)) {
      return delta;
    }
  }
  return 0.0f;
}

TEST(FastAnneal, MatchesThePlainAnnealingOnAThresholdAtOtherTemperatures) {
  // At a temperature of 1, delta / T and delta * (1 / T) are the same number; elsewhere they may
  // round to neighbouring floats, and the quotient that lies exactly on an entry of the table
  // must be accepted while the float below it is refused. Each case is one where multiplying by
  // the reciprocal would decide the other way.
  ASSERT_NE(thresholds(), nullptr);
  int at_cases = 0;
  int below_cases = 0;
  for (const float temperature : {3.0f, 0.37f, 5.85945606f, 117.5f, 1e-3f, 6.1e4f}) {
    SCOPED_TRACE(temperature);
    for (std::int32_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(seed);
      const std::uint32_t step = first_step(seed);
      if (step == 0) {
        continue;
      }
      const float at = thresholds()[step];
      const float delta_at = delta_on_a_rounding_edge(at, temperature, at);
      if (delta_at != 0.0f) {
        EXPECT_EQ(edge_case(delta_at, temperature, seed), 2);
        ++at_cases;
      }
      const float delta_below = delta_on_a_rounding_edge(float_below(at), temperature, at);
      if (delta_below != 0.0f) {
        EXPECT_EQ(edge_case(delta_below, temperature, seed), 0);
        ++below_cases;
      }
    }
  }
  // Guards the fixture: both sides of the edge are met many times.
  EXPECT_GE(at_cases, 20);
  EXPECT_GE(below_cases, 20);
}

TEST(FastAnneal, MatchesThePlainAnnealingWhenTheDrawIsZero) {
  // r = 0 accepts whatever exp does not round to 0: exp(-700) is about 1e-304, exp(-800) is 0.
  std::int32_t seed = 1;
  while (first_step(seed) != 0) {
    ++seed;
  }
  SCOPED_TRACE(seed);
  EXPECT_EQ(edge_case(-700.0f, 1.0f, seed), 2);
  EXPECT_EQ(edge_case(-800.0f, 1.0f, seed), 0);
  // Also at another temperature, where the quotient is -700 and -800 again.
  EXPECT_EQ(edge_case(-700.0f * 0.25f, 0.25f, seed), 2);
  EXPECT_EQ(edge_case(-800.0f * 0.25f, 0.25f, seed), 0);
}

TEST(FastAnneal, AZeroTotalIsPositiveZeroAsInTheObjective) {
  // Mine 0 moves to an NPV of -0; objective starts its total at +0, so the new best is +0, and
  // printed as such, not as -0. With one mine nothing else is added to the -0.
  const Rows p = {{45, 45}, {45, 45}};
  const Rows v = {{-1.0f, -0.0f}, {-0.0f, -0.0f}};
  expect_same_as_plain(p, v, 2, {0, 0}, 3, {1.0f, 0.5f, 20, 0.1f});
  expect_same_as_plain({{90, 90}}, {{-1.0f, -0.0f}}, 2, {0}, 3, {1.0f, 0.5f, 20, 0.1f});
}

TEST(FastAnneal, AHugeNpvTableDrivesTheProbeAboveAMillion) {
  // Guards the family above: it must reach the temperatures it is meant to cover.
  std::mt19937 values(2026u);
  const Family& huge = FAMILIES[2];
  TestMatrix npv(table(7, 16, values, huge.npv));
  std::int32_t selection[] = {0, 1, 2, 3, 4, 5, 6};
  seed_random(1);
  EXPECT_GT(probe_initial_temperature(7, selection, npv.get(), 1.1f, 0.95f, 500), 1e6f);
}

TEST(FastAnneal, MakesNoMoveAndNoDrawWhenTheStartIsNotAboveTheFinalTemperature) {
  const Rows p = {{10, 20, 30}, {40, 50, 60}};
  const Rows v = {{1, 2, 3}, {4, 5, 6}};
  for (const Schedule s : {Schedule{0.01f, 0.01f, 500, 0.998f}, Schedule{0.005f, 0.01f, 500, 0.9f},
                           Schedule{50.0f, 0.01f, 0, 0.9f}}) {
    SCOPED_TRACE(s.start);
    TestMatrix production(p);
    TestMatrix npv(v);
    std::int32_t selection[] = {2, 0};
    seed_random(4);
    std::mt19937 reference(4u);
    const float value = fast_anneal(selection, production.get(), npv.get(), 2, 3, TARGET, 3, 15,
                                    s.start, s.final_temperature, s.moves, s.cooling, thresholds());
    EXPECT_EQ(selection[0], 2);
    EXPECT_EQ(selection[1], 0);
    EXPECT_EQ(value, objective(selection, production.get(), npv.get(), 2, TARGET, 3, 15));
    EXPECT_EQ(random_index(1000), static_cast<int>(reference() % 1000u));
  }
}

// The whole search of a run (random start, probe, annealing, local search) at the run's
// parameters, with one annealing or the other.
struct RunResult {
  float initial_value;
  float start_temperature;
  std::vector<std::int32_t> selection;
  float final_value;
};

RunResult search_run(const ExampleMatrices& t, std::int32_t seed, bool fast) {
  RunResult r;
  seed_random(seed);
  r.selection.resize(7);
  random_selection(r.selection.data(), 7, 16);
  r.initial_value =
      objective(r.selection.data(), t.production.data(), t.npv.data(), 7, TARGET, 3, 15);
  r.start_temperature =
      probe_initial_temperature(7, r.selection.data(), t.npv.data(), 1.1f, 0.95f, 500);
  if (fast) {
    fast_anneal(r.selection.data(), t.production.data(), t.npv.data(), 7, 16, TARGET, 3, 15,
                r.start_temperature, 0.01f, 500, 0.998f, thresholds());
  } else {
    anneal(r.selection.data(), t.production.data(), t.npv.data(), 7, 16, TARGET, 3, 15,
           r.start_temperature, 0.01f, 500, 0.998f);
  }
  r.final_value =
      local_search(r.selection.data(), t.production.data(), t.npv.data(), 7, 16, TARGET, 3, 15);
  return r;
}

TEST(FastAnneal, AWholeRunOfTheExampleEndsTheSame) {
  ASSERT_NE(thresholds(), nullptr);
  const ExampleMatrices example(EXAMPLES_DIRECTORY);
  // Seed 1 starts at 10, seed 1766400000 (the report shown in docs/behaviour.md) higher up.
  for (const std::int32_t seed : {1, 1766400000}) {
    SCOPED_TRACE(seed);
    const RunResult plain = search_run(example, seed, false);
    for (const bool baseline : {false, true}) {
      SCOPED_TRACE(baseline ? "baseline vectors" : "widest vectors");
      use_baseline_vectors(baseline);
      const RunResult fast = search_run(example, seed, true);
      EXPECT_EQ(fast.start_temperature, plain.start_temperature);
      EXPECT_EQ(fast.selection, plain.selection);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(fast.final_value),
                std::bit_cast<std::uint32_t>(plain.final_value));
    }
    use_baseline_vectors(false);
  }
}

}  // namespace
