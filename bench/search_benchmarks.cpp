// The search's phases at the run's parameters on the example tables, and the exhaustive search
// beside the plain enumeration it replaces.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "driver/random_source.h"
#include "driver/run_parameters.h"
#include "exact/exhaustive_search.h"
#include "exact/plain_enumeration.h"
#include "search/anneal.h"
#include "search/local_search.h"
#include "search/objective.h"
#include "search/probe_initial_temperature.h"
#include "tests/example_tables.h"

namespace {

const ExampleTables& tables() {
  static const ExampleTables example(EXAMPLES_DIRECTORY);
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
    benchmark::DoNotOptimize(objective(starts.data() + k * MINE_COUNT, tables().production.data(),
                                       tables().npv.data(), MINE_COUNT, PRODUCTION_TARGET,
                                       SHORTFALL_WEIGHT, EXCESS_WEIGHT));
    k = (k + 1) % 1024;
  }
}
BENCHMARK(BM_objective);

void BM_probe_initial_temperature(benchmark::State& state) {
  auto starts = random_starts(64);
  std::size_t k = 0;
  for (auto _ : state) {
    seed_random(static_cast<std::int32_t>(k));
    benchmark::DoNotOptimize(probe_initial_temperature(MINE_COUNT, starts.data() + k * MINE_COUNT,
                                                       tables().npv.data(), PROBE_GROWTH,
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
  const float start_temperature =
      probe_initial_temperature(MINE_COUNT, selection.data(), tables().npv.data(), PROBE_GROWTH,
                                PROBE_ACCEPT_RATIO, PROBE_TRIALS);
  for (auto _ : state) {
    selection = starts;
    seed_random(1);
    benchmark::DoNotOptimize(
        anneal(selection.data(), tables().production.data(), tables().npv.data(), MINE_COUNT,
               OPTION_COUNT, PRODUCTION_TARGET, SHORTFALL_WEIGHT, EXCESS_WEIGHT, start_temperature,
               FINAL_TEMPERATURE, MOVES_PER_TEMPERATURE, COOLING_FACTOR));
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
    benchmark::DoNotOptimize(local_search(selection.data(), tables().production.data(),
                                          tables().npv.data(), MINE_COUNT, OPTION_COUNT,
                                          PRODUCTION_TARGET, SHORTFALL_WEIGHT, EXCESS_WEIGHT));
    k = (k + 1) % 256;
  }
}
BENCHMARK(BM_local_search)->Unit(benchmark::kMicrosecond);

// Argument: threads for the exhaustive search (0: one per processor).
void BM_exhaustive_search(benchmark::State& state) {
  std::int32_t best[MINE_COUNT];
  for (auto _ : state) {
    benchmark::DoNotOptimize(exhaustive_search(tables().production.data(), tables().npv.data(),
                                               MINE_COUNT, OPTION_COUNT, PRODUCTION_TARGET,
                                               SHORTFALL_WEIGHT, EXCESS_WEIGHT,
                                               static_cast<int>(state.range(0)), best));
  }
}
BENCHMARK(BM_exhaustive_search)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_plain_enumeration(benchmark::State& state) {
  std::int32_t best[MINE_COUNT];
  for (auto _ : state) {
    benchmark::DoNotOptimize(plain_enumeration(tables().production.data(), tables().npv.data(),
                                               MINE_COUNT, OPTION_COUNT, PRODUCTION_TARGET,
                                               SHORTFALL_WEIGHT, EXCESS_WEIGHT, best));
  }
}
BENCHMARK(BM_plain_enumeration)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
