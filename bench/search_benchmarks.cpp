// The search's phases at the run's parameters on the example tables, and the exact search on the
// example and on generated tables beside the plain enumeration it replaces.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/load_matrix.h"
#include "data/matrix.h"
#include "driver/random_source.h"
#include "driver/run_parameters.h"
#include "exact/exact_arithmetic_best.h"
#include "exact/exact_arithmetic_search.h"
#include "exact/exact_search.h"
#include "exact/exact_values.h"
#include "exact/plain_enumeration.h"
#include "search/anneal.h"
#include "search/local_search.h"
#include "search/objective.h"
#include "search/probe_initial_temperature.h"
#include "tradeoff/frontier.h"

namespace {

// The shipped example tables, read once with the program's loader and kept to the end.
struct ExampleTables {
  Matrix production;
  Matrix npv;
};

const ExampleTables& tables() {
  static const ExampleTables example = [] {
    ExampleTables loaded{alloc_matrix(MINE_COUNT, OPTION_COUNT),
                         alloc_matrix(MINE_COUNT, OPTION_COUNT)};
    load_matrix(EXAMPLES_DIRECTORY "/producao.txt", MINE_COUNT, OPTION_COUNT, loaded.production);
    load_matrix(EXAMPLES_DIRECTORY "/vpl.txt", MINE_COUNT, OPTION_COUNT, loaded.npv);
    return loaded;
  }();
  return example;
}

// Random selections, drawn once, so that each benchmark sees the same varied inputs.
std::vector<std::int32_t> random_starts(int count) {
  std::vector<std::int32_t> starts(static_cast<std::size_t>(count * MINE_COUNT));
  seed_random(12345);
  for (int k = 0; k < count; ++k) {
    random_selection(starts.data() + k * MINE_COUNT, MINE_COUNT, OPTION_COUNT);
  }
  return starts;
}

void BM_objective(benchmark::State& state) {
  const auto starts = random_starts(1024);
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(objective(starts.data() + k * MINE_COUNT, tables().production,
                                       tables().npv, MINE_COUNT, PRODUCTION_TARGET,
                                       SHORTFALL_WEIGHT, EXCESS_WEIGHT));
    k = (k + 1) % 1024;
  }
}
BENCHMARK(BM_objective);

// The same plans valued in the exact arithmetic of the same floats, and compared with the plan
// before each, as the exact enumeration does with every plan it meets.
void BM_exact_objective(benchmark::State& state) {
  const auto starts = random_starts(1024);
  const ExactProblem problem{tables().production, tables().npv,     MINE_COUNT,   OPTION_COUNT,
                             PRODUCTION_TARGET,   SHORTFALL_WEIGHT, EXCESS_WEIGHT};
  ExactTables exact;
  if (build_exact_tables(problem, &exact) != ExactRefusal::none) {
    state.SkipWithError("the example's tables are refused by the exact arithmetic");
    return;
  }
  ExactValue previous = exact_value(exact, starts.data());
  std::size_t k = 0;
  for (auto _ : state) {
    const ExactValue value = exact_value(exact, starts.data() + k * MINE_COUNT);
    benchmark::DoNotOptimize(compare_exact(exact, value, previous));
    previous = value;
    k = (k + 1) % 1024;
  }
}
BENCHMARK(BM_exact_objective);

void BM_probe_initial_temperature(benchmark::State& state) {
  auto starts = random_starts(64);
  std::size_t k = 0;
  for (auto _ : state) {
    seed_random(static_cast<std::int32_t>(k));
    benchmark::DoNotOptimize(probe_initial_temperature(MINE_COUNT, starts.data() + k * MINE_COUNT,
                                                       tables().npv, PROBE_GROWTH,
                                                       PROBE_ACCEPT_RATIO, PROBE_TRIALS));
    k = (k + 1) % 64;
  }
}
BENCHMARK(BM_probe_initial_temperature)->Unit(benchmark::kMicrosecond);

// One annealing as a run makes it: from a random start at the temperature the probe finds.
void BM_anneal(benchmark::State& state) {
  const auto starts = random_starts(1);
  std::vector<std::int32_t> selection(starts);
  seed_random(1);
  const float start_temperature = probe_initial_temperature(
      MINE_COUNT, selection.data(), tables().npv, PROBE_GROWTH, PROBE_ACCEPT_RATIO, PROBE_TRIALS);
  for (auto _ : state) {
    selection = starts;
    seed_random(1);
    benchmark::DoNotOptimize(anneal(selection.data(), tables().production, tables().npv, MINE_COUNT,
                                    OPTION_COUNT, PRODUCTION_TARGET, SHORTFALL_WEIGHT,
                                    EXCESS_WEIGHT, start_temperature, FINAL_TEMPERATURE,
                                    MOVES_PER_TEMPERATURE, COOLING_FACTOR));
  }
  state.counters["start_temperature"] = start_temperature;
}
BENCHMARK(BM_anneal)->Unit(benchmark::kMillisecond);

void BM_local_search(benchmark::State& state) {
  const auto starts = random_starts(256);
  std::vector<std::int32_t> selection(MINE_COUNT);
  std::size_t k = 0;
  for (auto _ : state) {
    selection.assign(starts.begin() + static_cast<std::ptrdiff_t>(k * MINE_COUNT),
                     starts.begin() + static_cast<std::ptrdiff_t>((k + 1) * MINE_COUNT));
    benchmark::DoNotOptimize(local_search(selection.data(), tables().production, tables().npv,
                                          MINE_COUNT, OPTION_COUNT, PRODUCTION_TARGET,
                                          SHORTFALL_WEIGHT, EXCESS_WEIGHT));
    k = (k + 1) % 256;
  }
}
BENCHMARK(BM_local_search)->Unit(benchmark::kMicrosecond);

// Tables of n mines and m options laid out as the program's matrices, owned by the vectors.
struct GeneratedTables {
  std::vector<std::vector<float>> production_rows, npv_rows;
  std::vector<float*> production, npv;
};

GeneratedTables laid_out(std::vector<std::vector<float>> production,
                         std::vector<std::vector<float>> npv) {
  GeneratedTables t{std::move(production), std::move(npv), {}, {}};
  for (std::size_t i = 0; i < t.production_rows.size(); ++i) {
    t.production.push_back(t.production_rows[i].data());
    t.npv.push_back(t.npv_rows[i].data());
  }
  return t;
}

// Like the example: production rises with the option by uneven steps, in tenths, from 0; NPV, in
// hundredths, is a concave function of production that starts below 0, peaks near the top
// options and falls a little after. The steps are scaled so that the mines' largest productions
// add up to about 1.4 times the target, whatever the number of mines.
GeneratedTables realistic_tables(int n, int m, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::vector<std::vector<float>> production(n, std::vector<float>(m));
  std::vector<std::vector<float>> npv(n, std::vector<float>(m));
  const double mean_step = 1.4 * PRODUCTION_TARGET / n / (m - 1);
  for (int i = 0; i < n; ++i) {
    double total = 0.0;
    for (int k = 1; k < m; ++k) {
      total += mean_step * (0.5 + uniform(random));
      production[i][k] = static_cast<float>(std::round(10.0 * total) / 10.0);
    }
    const double top = production[i][m - 1];
    const double peak_at = top * (0.6 + 0.5 * uniform(random));
    const double peak = (8.0 + 19.0 * uniform(random)) * 7.0 / n;
    const double start = -(2.0 + 7.0 * uniform(random)) * 7.0 / n;
    const double curvature = (peak - start) / (peak_at * peak_at);
    for (int k = 0; k < m; ++k) {
      const double p = production[i][k];
      const double value = start + 2.0 * curvature * peak_at * p - curvature * p * p;
      npv[i][k] = static_cast<float>(std::round(100.0 * value) / 100.0);
    }
  }
  return laid_out(std::move(production), std::move(npv));
}

// Productions 12 to 14 and NPVs 0 or 1, drawn at random: with this seed 1,001,103 of the 16^7
// plans tie for the optimum (the benchmark reports the count).
GeneratedTables tied_tables() {
  std::mt19937 random(2);
  std::uniform_int_distribution<int> production_draw(12, 14);
  std::uniform_int_distribution<int> npv_draw(0, 1);
  std::vector<std::vector<float>> production(7, std::vector<float>(16));
  std::vector<std::vector<float>> npv(7, std::vector<float>(16));
  for (auto& row : production) {
    for (auto& cell : row) {
      cell = static_cast<float>(production_draw(random));
    }
  }
  for (auto& row : npv) {
    for (auto& cell : row) {
      cell = static_cast<float>(npv_draw(random));
    }
  }
  return laid_out(std::move(production), std::move(npv));
}

// The first mine's NPV of 1e8 swallows every other mine's 0 to 3 in single precision, so tens of
// millions of plans tie by rounding alone and, the sums not being exact, are valued one by one:
// the slowest kind of table for the search, and one where threads pay.
GeneratedTables rounded_ties_tables() {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> tenths(110, 150);
  std::uniform_int_distribution<int> npv_draw(0, 3);
  std::vector<std::vector<float>> production(7, std::vector<float>(16));
  std::vector<std::vector<float>> npv(7, std::vector<float>(16));
  for (int i = 0; i < 7; ++i) {
    for (int k = 0; k < 16; ++k) {
      production[i][k] = 0.1f * static_cast<float>(tenths(random));
      npv[i][k] = i == 0 ? 1e8f : static_cast<float>(npv_draw(random));
    }
  }
  return laid_out(std::move(production), std::move(npv));
}

Optimum exact_optimum_of(const float* const* production, const float* const* npv, int n,
                         int threads) {
  std::vector<std::int32_t> best(static_cast<std::size_t>(n));
  return exact_optimum(production, npv, n, OPTION_COUNT, PRODUCTION_TARGET, SHORTFALL_WEIGHT,
                       EXCESS_WEIGHT, ExactBounds{}, threads, best.data());
}

// Argument of the exact-search benchmarks: threads (0: one per processor, started only when the
// search runs long enough for them to pay; -1: one per processor from the start).
int threads_of(const benchmark::State& state) {
  const auto threads = static_cast<int>(state.range(0));
  return threads < 0 ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))
                     : threads;
}

void BM_exact_optimum_example(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        exact_optimum_of(tables().production, tables().npv, MINE_COUNT, threads_of(state)));
  }
}
BENCHMARK(BM_exact_optimum_example)
    ->Arg(1)
    ->Arg(0)
    ->Arg(-1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One whole search per iteration, over 60 realistic tables of 7 mines in turn.
void BM_exact_optimum_realistic(benchmark::State& state) {
  std::vector<GeneratedTables> all;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    all.push_back(realistic_tables(MINE_COUNT, OPTION_COUNT, seed));
  }
  std::size_t next = 0;
  for (auto _ : state) {
    const GeneratedTables& t = all[next];
    benchmark::DoNotOptimize(
        exact_optimum_of(t.production.data(), t.npv.data(), MINE_COUNT, threads_of(state)));
    next = (next + 1) % all.size();
  }
}
BENCHMARK(BM_exact_optimum_realistic)
    ->Arg(1)
    ->Arg(0)
    ->Arg(-1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_exact_optimum_many_ties(benchmark::State& state) {
  const GeneratedTables t = tied_tables();
  Optimum optimum{};
  for (auto _ : state) {
    optimum = exact_optimum_of(t.production.data(), t.npv.data(), MINE_COUNT, threads_of(state));
    benchmark::DoNotOptimize(optimum);
  }
  state.counters["ties"] = static_cast<double>(optimum.count.word[0]);  // below 2^64 here
}
BENCHMARK(BM_exact_optimum_many_ties)
    ->Arg(1)
    ->Arg(0)
    ->Arg(-1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_exact_optimum_rounded_ties(benchmark::State& state) {
  const GeneratedTables t = rounded_ties_tables();
  Optimum optimum{};
  for (auto _ : state) {
    optimum = exact_optimum_of(t.production.data(), t.npv.data(), MINE_COUNT, threads_of(state));
    benchmark::DoNotOptimize(optimum);
  }
  state.counters["ties"] = static_cast<double>(optimum.count.word[0]);  // below 2^64 here
}
BENCHMARK(BM_exact_optimum_rounded_ties)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Arguments: mines (16 options each), threads. One realistic table per number of mines.
void BM_exact_optimum_mines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const GeneratedTables t = realistic_tables(n, OPTION_COUNT, 100u + static_cast<unsigned>(n));
  const auto threads = static_cast<int>(state.range(1));
  const int used =
      threads < 0 ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) : threads;
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact_optimum_of(t.production.data(), t.npv.data(), n, used));
  }
}
BENCHMARK(BM_exact_optimum_mines)
    ->ArgsProduct({{8, 10, 12}, {1, 0, -1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The exact arithmetic's optimum, one whole search per iteration: realistic tables of N mines of
// 16 options (scaled so that their productions add up near the target, as above), the rounded
// ties of the float search's slowest table, NPV twice the production, and the other ways where
// the dynamic program over distinct sums with its completions would take over. Arguments:
// mines (or options); 2 for the dynamic program with completions, 1 for its layers alone, 0 for
// the walk alone.
ArithmeticWay way_of(std::int64_t argument) {
  return argument == 2   ? ArithmeticWay::completions
         : argument == 1 ? ArithmeticWay::layers
                         : ArithmeticWay::tree_walk;
}

ExactOptimum exact_arithmetic_of(const GeneratedTables& t, int n, int m, ArithmeticWay way) {
  const ExactProblem problem{t.production.data(), t.npv.data(), n, m, PRODUCTION_TARGET,
                             SHORTFALL_WEIGHT,    EXCESS_WEIGHT};
  ExactTables tables;
  build_exact_tables(problem, &tables);
  std::vector<std::int32_t> best(static_cast<std::size_t>(n));
  return exact_arithmetic_optimum(problem, tables, best.data(), nullptr, nullptr, way);
}

void BM_exact_arithmetic_mines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const GeneratedTables t = realistic_tables(n, OPTION_COUNT, 400u + static_cast<unsigned>(n));
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact_arithmetic_of(t, n, OPTION_COUNT, way_of(state.range(1))));
  }
}
BENCHMARK(BM_exact_arithmetic_mines)
    ->ArgsProduct({{7, 50, 200, 1000}, {2}})
    ->Args({50, 1})
    ->Args({50, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The k best in the exact arithmetic on a realistic table. Arguments: mines, k, and 1 for the
// partial plans' sums (the walk taking over where they grow too many), 0 for the walk alone.
void BM_exact_arithmetic_best(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int k = static_cast<int>(state.range(1));
  const GeneratedTables t = realistic_tables(n, OPTION_COUNT, 400u + static_cast<unsigned>(n));
  const ExactProblem problem{t.production.data(), t.npv.data(), n, OPTION_COUNT, PRODUCTION_TARGET,
                             SHORTFALL_WEIGHT,    EXCESS_WEIGHT};
  ExactTables tables;
  build_exact_tables(problem, &tables);
  std::vector<std::int32_t> plans(static_cast<std::size_t>(k) * n);
  std::vector<ExactValue> values(static_cast<std::size_t>(k));
  std::vector<float> floats(static_cast<std::size_t>(k));
  const BestWay way = state.range(2) == 1 ? BestWay::sums : BestWay::walk;
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact_arithmetic_best(problem, tables, k, plans.data(), values.data(),
                                                   floats.data(), nullptr, nullptr, way));
  }
}
BENCHMARK(BM_exact_arithmetic_best)
    ->ArgsProduct({{50, 200, 1000}, {3, 100, 1000}, {1}})
    ->Args({50, 3, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_exact_arithmetic_rounded_ties(benchmark::State& state) {
  const GeneratedTables t = rounded_ties_tables();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        exact_arithmetic_of(t, MINE_COUNT, OPTION_COUNT, way_of(state.range(0))));
  }
}
BENCHMARK(BM_exact_arithmetic_rounded_ties)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// 7 mines of M options, productions drawn in tenths from 1 to 25 and NPV exactly twice each (as
// bench/scaling's `proportional`): every plan of production 90 is worth 180, and no partial plan
// dominates another; twice a tenth's float is exactly the float of twice the tenth, so the
// partial plans of one production merge, some 24 children of a completion mine into each sum.
// Arguments: M; the way, as above.
GeneratedTables proportional_tables(int m) {
  std::mt19937 random(900u + static_cast<unsigned>(m));
  std::uniform_int_distribution<int> tenths(10, 250);
  std::vector<std::vector<float>> production(MINE_COUNT, std::vector<float>(m));
  std::vector<std::vector<float>> npv(MINE_COUNT, std::vector<float>(m));
  for (int i = 0; i < MINE_COUNT; ++i) {
    for (int k = 0; k < m; ++k) {
      production[i][k] = static_cast<float>(tenths(random)) / 10.0f;
      npv[i][k] = 2.0f * production[i][k];
    }
  }
  return laid_out(std::move(production), std::move(npv));
}

void BM_exact_arithmetic_proportional(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const GeneratedTables t = proportional_tables(m);
  ExactOptimum optimum{};
  for (auto _ : state) {
    optimum = exact_arithmetic_of(t, MINE_COUNT, m, way_of(state.range(1)));
    benchmark::DoNotOptimize(optimum);
  }
  state.counters["ties"] = static_cast<double>(optimum.count.word[0]);  // below 2^64 here
}
BENCHMARK(BM_exact_arithmetic_proportional)
    ->ArgsProduct({{64, 100}, {2, 1}})
    ->Unit(benchmark::kMillisecond);

// How many plans beat the plan of all 8s (what lavra-exato --plano counts), one whole count per
// iteration on one thread. Argument: mines (16 options each), one realistic table per number.
void BM_count_better_plans(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const GeneratedTables t = realistic_tables(n, OPTION_COUNT, 300u + static_cast<unsigned>(n));
  const std::vector<std::int32_t> plan(static_cast<std::size_t>(n), 8);
  const float value = objective(plan.data(), t.production.data(), t.npv.data(), n,
                                PRODUCTION_TARGET, SHORTFALL_WEIGHT, EXCESS_WEIGHT);
  PlanCount better;
  for (auto _ : state) {
    better =
        count_better_plans(t.production.data(), t.npv.data(), n, OPTION_COUNT, PRODUCTION_TARGET,
                           SHORTFALL_WEIGHT, EXCESS_WEIGHT, ExactBounds{}, 1, value);
    benchmark::DoNotOptimize(better);
  }
  state.counters["better"] = static_cast<double>(better.word[0]);  // below 2^64 here
}
BENCHMARK(BM_count_better_plans)->DenseRange(7, 10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The trade-off curve: one whole build per iteration, on the example and on realistic tables of
// 20 and 50 mines.
void BM_frontier_example(benchmark::State& state) {
  for (auto _ : state) {
    const FrontierResult built = build_frontier(tables().production, tables().npv, MINE_COUNT,
                                                OPTION_COUNT, nullptr, FRONTIER_PARTIAL_PLAN_LIMIT);
    benchmark::DoNotOptimize(built.frontier.count);
    free_frontier(built.frontier);
  }
}
BENCHMARK(BM_frontier_example)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_frontier_mines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const GeneratedTables t = realistic_tables(n, OPTION_COUNT, 200u + static_cast<unsigned>(n));
  int points = 0;
  for (auto _ : state) {
    const FrontierResult built = build_frontier(t.production.data(), t.npv.data(), n, OPTION_COUNT,
                                                nullptr, FRONTIER_PARTIAL_PLAN_LIMIT);
    points = built.frontier.count;
    free_frontier(built.frontier);
  }
  state.counters["points"] = points;
}
BENCHMARK(BM_frontier_mines)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_plain_enumeration(benchmark::State& state) {
  std::int32_t best[MINE_COUNT];
  for (auto _ : state) {
    benchmark::DoNotOptimize(plain_enumeration(tables().production, tables().npv, MINE_COUNT,
                                               OPTION_COUNT, PRODUCTION_TARGET, SHORTFALL_WEIGHT,
                                               EXCESS_WEIGHT, best));
  }
}
BENCHMARK(BM_plain_enumeration)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
