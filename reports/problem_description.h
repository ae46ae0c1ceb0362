#pragma once

#include "exact/exact_search.h"

// What a report answers for, where the planner changed lavra's problem: a line with the target
// and weights when any differs from lavra's (`usual`, whose tables are not read), and a line with
// the options each constrained mine may or may not take. Nothing for lavra's own problem, whose
// reports stay as they always were.
void print_problem_description(const ExactProblem& problem, const ExactProblem& usual);
