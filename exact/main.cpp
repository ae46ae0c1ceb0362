// lavra-exato: examines every selection of the two tables in the working directory and prints
// the proven optimum, for checking a plan that lavra printed.
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "console/standard_output.h"
#include "data/load_matrix.h"
#include "data/matrix.h"
#include "data/selection.h"
#include "driver/report.h"
#include "driver/run_parameters.h"
#include "exact/exhaustive_search.h"

// Loads both tables, runs the search over them and prints the winning options, the optimum value
// and how many selections share it. The exit status is 1 when standard_output_written reports
// false, so a caller can tell that the printed result did not get out.
int main() {
  const auto started = std::chrono::steady_clock::now();
  Selection best = alloc_selection(MINE_COUNT);
  Matrix production = alloc_matrix(MINE_COUNT, OPTION_COUNT);
  Matrix npv = alloc_matrix(MINE_COUNT, OPTION_COUNT);
  load_matrix(PRODUCTION_FILE, MINE_COUNT, OPTION_COUNT, production);
  load_matrix(NPV_FILE, MINE_COUNT, OPTION_COUNT, npv);

  // The 0 asks for one thread per processor; best receives the winning selection.
  const Optimum optimum =
      exhaustive_search(production, npv, MINE_COUNT, OPTION_COUNT, PRODUCTION_TARGET,
                        SHORTFALL_WEIGHT, EXCESS_WEIGHT, 0, best);
  // Taken before anything is printed, so the time covers loading and searching only.
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;

  // Options to the power of mines, for instance 81 for 4 mines of 3 options; the product must fit
  // in a long long.
  long long selections = 1;
  for (int i = 0; i < MINE_COUNT; ++i) {
    selections *= OPTION_COUNT;
  }
  std::printf("OPCAO OTIMA EM CADA MINA (busca exaustiva)\n");
  print_selection(best, MINE_COUNT);
  std::printf("fo otimo =%f \n", static_cast<double>(optimum.value));
  std::printf("Selecoes com esse valor = %lld de %lld \n", static_cast<long long>(optimum.count),
              selections);
  std::printf("Tempo de execucao = %8.2f \n", elapsed.count());

  free_selection(best);
  free_matrix(production, MINE_COUNT);
  free_matrix(npv, MINE_COUNT);
  return standard_output_written() ? 0 : 1;
}
