#pragma once

#include <vector>

#include "exact/exact_problem.h"
#include "exact/exact_stop.h"
#include "exact/prepared_tables.h"
#include "exact/thread_findings.h"

// Cuts the search into tasks (choices of the first mines), runs them on threads and wakes to
// start helpers, stop at the deadline and print the progress line. It owns the threads, and
// writes what the threads share, each thread's findings and the stop's outcome.

// Runs every task and leaves each thread's findings in workers. threads: 0 for one per processor
// the process may use, started by a starter thread only if the search is still running after a
// few milliseconds, even in the middle of the calling thread's first task; any other count starts
// that many at once. The results do not depend on how many ran. Made for each goal in
// thread_scheduling.cpp.
template <Goal goal>
void run_tasks(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
               std::vector<Worker>* workers, int threads, ExactStop* stop);
