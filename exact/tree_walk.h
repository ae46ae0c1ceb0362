#pragma once

#include "exact/exact_problem.h"
#include "exact/prepared_tables.h"
#include "exact/thread_findings.h"

// The walk down the tree of partial plans, each subtree bounded before it is entered. It
// reads the problem and the tables, and writes only the visiting worker and the shared floor.

// Every allowed completion of the partial plan of mines 0 ... depth-1 in worker->path, with
// float sums npv and production (formed as `objective` forms them), met as the goal needs it:
// each subtree bounded, then counted whole, dropped or explored. Made for each goal in
// tree_walk.cpp.
template <Goal goal>
void search_subtree(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
                    Worker* worker, int depth, float npv, float production);

// Whether the count of better plans settles the partial plan of mines 0 ... depth-1, with float
// sums npv and production, as the walk settles a subtree before it enters it: dropped by a bound,
// or its better completions added to worker->better whole, a group or a keyed table of them at a
// time. False, nothing added: only its children can settle it.
bool count_without_children(const ExactProblem& problem, const PreparedTables& tables,
                            Shared* shared, Worker* worker, int depth, float npv, float production);
