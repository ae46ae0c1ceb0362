/*
 * Prints what sets a problem apart from the usual one: up to two console lines, or nothing.
 */
#include "reports/problem_description.h"

#include <cstdio>
#include <string>

#include "reports/constraint_words.h"

#include "data/float_text.h"

void print_problem_description(const ExactProblem& problem, const ExactProblem& usual) {
  // The floats are compared exactly, and a single difference prints all three figures, since
  // together they state the penalty rule.
  if (problem.target != usual.target || problem.shortfall_weight != usual.shortfall_weight ||
      problem.excess_weight != usual.excess_weight) {
    std::printf("Meta de producao %s; cada unidade abaixo dela custa %s, cada unidade acima %s \n",
                float_text(problem.target).text, float_text(problem.shortfall_weight).text,
                float_text(problem.excess_weight).text);
  }
  const std::string words = constraint_words(problem.allowed, problem.n, problem.m, false);
  if (!words.empty()) {
    std::printf("Restricoes: %s \n", words.c_str());
  }
}
