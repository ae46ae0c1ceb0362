#include "driver/run.h"

#include <cstdio>

#include "data/matrix.h"
#include "data/problem_storage.h"
#include "data/selection.h"
#include "data/table_warnings.h"
#include "driver/elapsed_time.h"
#include "driver/random_source.h"
#include "driver/report.h"
#include "driver/run_parameters.h"
#include "platform/closing_key.h"
#include "platform/standard_output.h"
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

  const ProblemStorage storage =
      alloc_and_load_problem(PRODUCTION_FILE, NPV_FILE, MINE_COUNT, OPTION_COUNT);
  // The planner sees on standard error what the layout of a table suggests; the report itself is
  // that of the first numbers of each file, as always.
  warn_about_table_layout(PRODUCTION_FILE, MINE_COUNT, OPTION_COUNT);
  warn_about_table_layout(NPV_FILE, MINE_COUNT, OPTION_COUNT);
  const Selection selection = storage.selection;
  const Matrix production = storage.production;
  const Matrix npv = storage.npv;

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

  free_problem(storage, MINE_COUNT);

  const bool written = standard_output_written();
  read_closing_key();
  return written ? 0 : 1;
}
