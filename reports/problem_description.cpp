#include "reports/problem_description.h"

#include <cstddef>
#include <cstdio>

#include "data/float_text.h"

void print_problem_description(const ExactProblem& problem, const ExactProblem& usual) {
  if (problem.target != usual.target || problem.shortfall_weight != usual.shortfall_weight ||
      problem.excess_weight != usual.excess_weight) {
    std::printf("Meta de producao %s; cada unidade abaixo dela custa %s, cada unidade acima %s \n",
                float_text(problem.target).text, float_text(problem.shortfall_weight).text,
                float_text(problem.excess_weight).text);
  }
  if (problem.allowed == nullptr) {
    return;
  }
  const char* separator = "Restricoes: ";
  for (int i = 0; i < problem.n; ++i) {
    const unsigned char* row = problem.allowed + static_cast<std::size_t>(i) * problem.m;
    int allowed = 0;
    int only = 0;
    for (int j = 0; j < problem.m; ++j) {
      if (row[j] != 0) {
        ++allowed;
        only = j;
      }
    }
    if (allowed == problem.m) {
      continue;
    }
    std::printf("%smina %d ", separator, i + 1);
    separator = "; ";
    if (allowed == 1) {
      std::printf("fixada na opcao %d", only);
      continue;
    }
    std::printf("%s", problem.m - allowed == 1 ? "sem a opcao" : "sem as opcoes");
    const char* comma = " ";
    for (int j = 0; j < problem.m; ++j) {
      if (row[j] == 0) {
        std::printf("%s%d", comma, j);
        comma = ", ";
      }
    }
  }
  if (separator[0] == ';') {
    std::printf(" \n");
  }
}
