#include "reports/problem_description.h"

#include <cstdio>
#include <string>

#include "reports/constraint_words.h"

void print_problem_description(const ExactProblem& problem, const ExactProblem& usual) {
  if (problem.target != usual.target || problem.shortfall_weight != usual.shortfall_weight ||
      problem.excess_weight != usual.excess_weight) {
    std::printf("Meta de producao %g; cada unidade abaixo dela custa %g, cada unidade acima %g \n",
                static_cast<double>(problem.target), static_cast<double>(problem.shortfall_weight),
                static_cast<double>(problem.excess_weight));
  }
  if (problem.allowed == nullptr) {
    return;
  }
  const std::string words = constraint_words(problem.allowed, problem.n, problem.m, false);
  if (!words.empty()) {
    std::printf("Restricoes: %s \n", words.c_str());
  }
}
