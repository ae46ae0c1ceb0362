// lavra-exato: examines every selection of the two tables in the working directory and prints
// the proven optimum, for checking a plan that lavra printed.
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "data/print_selection.h"
#include "data/problem_storage.h"
#include "exact/exact_parameters.h"
#include "exact/exact_search.h"

int main() {
  const auto started = std::chrono::steady_clock::now();
  const int n = EXACT_DEFAULT_MINES;
  const int m = EXACT_DEFAULT_OPTIONS;
  const ProblemStorage storage =
      alloc_and_load_problem(EXACT_PRODUCTION_FILE, EXACT_NPV_FILE, n, m);

  const Optimum optimum = exact_optimum(storage.production, storage.npv, n, m,
                                        EXACT_PRODUCTION_TARGET, EXACT_SHORTFALL_WEIGHT,
                                        EXACT_EXCESS_WEIGHT, SearchBounds{}, 0, storage.selection);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;

  long long selections = 1;
  for (int i = 0; i < n; ++i) {
    selections *= m;
  }
  std::printf("OPCAO OTIMA EM CADA MINA (busca exaustiva)\n");
  print_selection(storage.selection, n);
  std::printf("fo otimo =%f \n", static_cast<double>(optimum.value));
  std::printf("Selecoes com esse valor = %lld de %lld \n", static_cast<long long>(optimum.count),
              selections);
  std::printf("Tempo de execucao = %8.2f \n", elapsed.count());

  free_problem(storage, n);
  return 0;
}
