/*
 * Prints the closing report to standard output, with the objective last.
 */
#include "driver/report.h"

#include <cstdio>

#include "data/print_selection.h"

void print_report(const std::int32_t* selection, int n, std::int32_t seed, double elapsed,
                  float final_value) {
  std::printf("OPCAO SELECIONADA EM CADA MINA\n");
  print_selection(selection, n);
  // Shown in decimal, the form in which lavra-semente takes a seed back.
  std::printf("Semente = %d \t Tempo de execucao = %8.2f \n\n", static_cast<int>(seed), elapsed);
  std::printf("fo =%f \n", static_cast<double>(final_value));
}
