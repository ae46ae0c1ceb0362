#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "exact/exact_problem.h"
#include "exact/prepared_tables.h"
#include "exact/thread_findings.h"

// How far a search has gone: the bound of each task's subtree, the share of the tasks settled
// with the least bound it can prove on the rest, and the progress line made of them. It reads
// what the threads share and writes only the tasks' bounds.

// The bound of each task's subtree into shared->task_bound; a task whose first options are not
// allowed holds no plan.
void bound_tasks(const ExactProblem& problem, const PreparedTables& tables, Shared* shared);

// What the search has settled: the share of the tasks done and the least upper bound it can
// prove on the plans of the others, at least `found`, the best value met.
struct Settled {
  double share;
  double upper_bound;
};

Settled settled(const Shared& shared, double found);

// The progress line on standard error: the time since `started`, the best fo so far, the bound,
// the gap and the share of the tree settled; for a search of other than the optimum (`optimum`
// false), the time and the share alone.
void print_progress(const Shared& shared, std::chrono::steady_clock::time_point started,
                    bool optimum);

// The search's own watch when no watcher thread runs (shared->unwatched set), kept by the thread
// of `worker`: past the request's deadline it makes the threads return, as the watcher would, and
// it prints the progress line when due, after about a second and then twice a second, followed
// for the optimum, where the platform asks (progress_carries_plan), by the line of the plan of
// the best fo that line shows.
void keep_unwatched_request(Shared* shared, const Worker& worker, bool optimum);

// The plan whose value is `found`, the best fo of the optimum's search so far, as the thread of
// `worker` knows it: its own best once it has met that value, else the starting plan while the
// floor is still the starting plan's; nullptr when another thread's plan raised the floor, which
// this thread cannot read safely.
const std::vector<std::int32_t>* progress_plan(const Shared& shared, const Worker& worker,
                                               double found);

// The line after the progress line: the options of `plan`'s n mines from mine 1, as --plano
// takes them.
void print_plan_progress(std::FILE* stream, const std::int32_t* plan, int n);

// The line of a search of other than the optimum that has settled `share` of the tree.
void print_share_progress(std::chrono::steady_clock::time_point started, double share);
