#pragma once

#include <cstdint>
#include <vector>

#include "exact/exact_problem.h"
#include "exact/prepared_tables.h"

// A good allowed plan to start from, so that the bounds prune from the first subtree on: for each
// lambda of the Lagrangian table the best allowed option of each mine for npv + lambda
// production, then changes to one mine while they improve, then a dive led by the bounds
// (exact/bound_dive.h). Writes it to plan and returns its objective.
float starting_plan(const ExactProblem& problem, const PreparedTables& tables,
                    std::vector<std::int32_t>* plan);
