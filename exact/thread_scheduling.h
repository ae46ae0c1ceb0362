#pragma once

#include <vector>

#include "exact/exact_problem.h"
#include "exact/exact_request.h"
#include "exact/prepared_tables.h"
#include "exact/thread_findings.h"

// Cuts the search into tasks (choices of the first mines), runs them on threads, and watches
// them from a thread of its own, which starts the helpers, enforces the deadline and prints the
// progress line. It owns the threads, and writes what the threads share and each thread's
// findings.

// Runs every task and leaves each thread's findings in workers; returns whether every task was
// settled (false when the request's Ctrl-C flag or deadline ended the search first). threads: 0
// for one per processor the process may use, started by the watcher only if the search is still
// running after a few milliseconds, even in the middle of the calling thread's first task; any
// other count starts that many at once. The results do not depend on how many ran. Made for each
// goal in thread_scheduling.cpp.
template <Goal goal>
bool run_tasks(const ExactProblem& problem, const PreparedTables& tables, Shared* shared,
               std::vector<Worker>* workers, int threads, const ExactRequest& request);
