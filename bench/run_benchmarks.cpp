// A whole run of lavra's search as lavra-semente makes it, with the plain annealing (the oracle)
// or the fast one: the tables loaded from their files, the random start, the probe, the
// annealing and the local search. Only the printing and the final wait are left out.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "data/load_matrix.h"
#include "data/matrix.h"
#include "data/selection.h"
#include "driver/random_source.h"
#include "driver/run_parameters.h"
#include "driver/vector_width.h"
#include "search/acceptance_thresholds.h"
#include "search/anneal.h"
#include "search/fast_anneal.h"
#include "search/local_search.h"
#include "search/objective.h"
#include "search/probe_initial_temperature.h"

namespace {

// Argument 0 of each benchmark: the shipped example, or the second, larger table.
const char* const TABLE_FOLDERS[] = {EXAMPLES_DIRECTORY, REALISTIC_TABLES_DIRECTORY};
// The seed bench/instructions.sh pins.
constexpr std::int32_t SEED = 1;

float acceptance_thresholds[RANDOM_REAL_STEPS];

float search_run(const std::string& folder, bool fast) {
  seed_random(SEED);
  Selection selection = alloc_selection(MINE_COUNT);
  Matrix production = alloc_matrix(MINE_COUNT, OPTION_COUNT);
  Matrix npv = alloc_matrix(MINE_COUNT, OPTION_COUNT);
  load_matrix((folder + "/" + PRODUCTION_FILE).c_str(), MINE_COUNT, OPTION_COUNT, production);
  load_matrix((folder + "/" + NPV_FILE).c_str(), MINE_COUNT, OPTION_COUNT, npv);
  random_selection(selection, MINE_COUNT, OPTION_COUNT);
  benchmark::DoNotOptimize(objective(selection, production, npv, MINE_COUNT, PRODUCTION_TARGET,
                                     SHORTFALL_WEIGHT, EXCESS_WEIGHT));
  const float start_temperature = probe_initial_temperature(
      MINE_COUNT, selection, npv, PROBE_GROWTH, PROBE_ACCEPT_RATIO, PROBE_TRIALS);
  if (fast) {
    build_acceptance_thresholds(acceptance_thresholds);
    fast_anneal(selection, production, npv, MINE_COUNT, OPTION_COUNT, PRODUCTION_TARGET,
                SHORTFALL_WEIGHT, EXCESS_WEIGHT, start_temperature, FINAL_TEMPERATURE,
                MOVES_PER_TEMPERATURE, COOLING_FACTOR, acceptance_thresholds);
  } else {
    anneal(selection, production, npv, MINE_COUNT, OPTION_COUNT, PRODUCTION_TARGET,
           SHORTFALL_WEIGHT, EXCESS_WEIGHT, start_temperature, FINAL_TEMPERATURE,
           MOVES_PER_TEMPERATURE, COOLING_FACTOR);
  }
  const float value = local_search(selection, production, npv, MINE_COUNT, OPTION_COUNT,
                                   PRODUCTION_TARGET, SHORTFALL_WEIGHT, EXCESS_WEIGHT);
  free_selection(selection);
  free_matrix(production, MINE_COUNT);
  free_matrix(npv, MINE_COUNT);
  return value;
}

void run(benchmark::State& state, bool fast) {
  const std::string folder = TABLE_FOLDERS[state.range(0)];
  for (auto _ : state) {
    benchmark::DoNotOptimize(search_run(folder, fast));
  }
}

void BM_run_plain(benchmark::State& state) {
  run(state, false);
}
void BM_run_fast(benchmark::State& state) {
  run(state, true);
}
// The fast run with the baseline vectors (SSE2) where the processor would run AVX2.
void BM_run_fast_baseline(benchmark::State& state) {
  use_baseline_vectors(true);
  run(state, true);
  use_baseline_vectors(false);
}
BENCHMARK(BM_run_plain)->ArgName("table")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_run_fast)->ArgName("table")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_run_fast_baseline)->ArgName("table")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
