#include "driver/run.h"

#include <cstdio>

#include "data/load_matrix.h"
#include "data/matrix.h"
#include "data/selection.h"
#include "driver/elapsed_time.h"
#include "driver/random_source.h"
#include "driver/report.h"
#include "driver/run_parameters.h"
#include "search/acceptance_thresholds.h"
#include "search/fast_anneal.h"
#include "search/local_search.h"
#include "search/objective.h"
#include "search/probe_initial_temperature.h"

namespace {

// Where exp(q) > r begins for each value r of the acceptance draw, made once at start-up.
float acceptance_thresholds[RANDOM_REAL_STEPS];

}  // namespace

int run_lavra(std::clock_t start, std::int32_t seed) {
  seed_random(seed);

  Selection selection = alloc_selection(MINE_COUNT);
  Matrix production = alloc_matrix(MINE_COUNT, OPTION_COUNT);
  Matrix npv = alloc_matrix(MINE_COUNT, OPTION_COUNT);
  load_matrix(PRODUCTION_FILE, MINE_COUNT, OPTION_COUNT, production);
  load_matrix(NPV_FILE, MINE_COUNT, OPTION_COUNT, npv);

  random_selection(selection, MINE_COUNT, OPTION_COUNT);
  const float initial_value = objective(selection, production, npv, MINE_COUNT, PRODUCTION_TARGET,
                                        SHORTFALL_WEIGHT, EXCESS_WEIGHT);
  std::printf("fo inicial =%f \n\n", static_cast<double>(initial_value));

  const float start_temperature = probe_initial_temperature(
      MINE_COUNT, selection, npv, PROBE_GROWTH, PROBE_ACCEPT_RATIO, PROBE_TRIALS);
  std::printf("Temperatura inicial =%f \n\n", static_cast<double>(start_temperature));

  build_acceptance_thresholds(acceptance_thresholds);
  fast_anneal(selection, production, npv, MINE_COUNT, OPTION_COUNT, PRODUCTION_TARGET,
              SHORTFALL_WEIGHT, EXCESS_WEIGHT, start_temperature, FINAL_TEMPERATURE,
              MOVES_PER_TEMPERATURE, COOLING_FACTOR, acceptance_thresholds);
  // The timed span ends with the annealing; the local search is not in it.
  const std::clock_t end = std::clock();

  const float final_value = local_search(selection, production, npv, MINE_COUNT, OPTION_COUNT,
                                         PRODUCTION_TARGET, SHORTFALL_WEIGHT, EXCESS_WEIGHT);
  print_report(selection, MINE_COUNT, seed, elapsed_seconds(start, end), final_value);

  free_selection(selection);
  free_matrix(production, MINE_COUNT);
  free_matrix(npv, MINE_COUNT);

  std::fflush(stdout);
  std::getchar();
  return 0;
}
