#include "exact/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "exact/prepared_tables.h"
#include "search/objective.h"
#include "tests/support/test_matrix.h"

namespace {

constexpr int N = 5;
constexpr int M = 4;
constexpr int SPLIT = 2;
constexpr int TASKS = M * M;

// Each task's bound in a Shared of TASKS tasks fixing the first SPLIT mines, none settled.
std::vector<double> task_bounds(const ExactProblem& problem, ExactBounds bounds) {
  const PreparedTables tables = build_prepared_tables(problem, bounds);
  Shared shared;
  shared.split = SPLIT;
  shared.tasks = TASKS;
  shared.task_done = std::make_unique<std::atomic<bool>[]>(TASKS);
  bound_tasks(problem, tables, &shared);
  return shared.task_bound;
}

// The best float fo of the plans whose first SPLIT mines are the digits of `task` in base M.
double best_of_task(const ExactProblem& problem, int task) {
  double best = -INFINITY;
  std::int32_t plan[N] = {task / M, task % M, 0, 0, 0};
  for (int rest = 0; rest < M * M * M; ++rest) {
    plan[2] = rest / (M * M);
    plan[3] = rest / M % M;
    plan[4] = rest % M;
    best =
        std::max<double>(best, objective(plan, problem.production, problem.npv, N, problem.target,
                                         problem.shortfall_weight, problem.excess_weight));
  }
  return best;
}

// The last mines trade NPV for production, the option of most NPV having the least. A task whose
// first mines put it far above the target then wants both, and the box bound's best NPV at
// least production is exact, below the Lagrangian's value and margin; a task far below wants
// production and NPV at once, which the box takes from different options and the Lagrangian
// does not.
TEST(Progress, ATasksBoundIsTheTighterOfTheBoxAndLagrangianBoundsAndStillHoldsItsPlans) {
  TestMatrix production({{0.0f, 10.0f, 100.0f, 200.0f},
                         {0.0f, 10.0f, 100.0f, 200.0f},
                         {1.0f, 2.0f, 3.0f, 4.0f},
                         {1.5f, 2.5f, 3.5f, 4.5f},
                         {1.0f, 3.0f, 5.0f, 7.0f}});
  TestMatrix npv({{30.0f, 20.0f, 45.0f, 10.0f},
                  {5.0f, 40.0f, 15.0f, 25.0f},
                  {10.0f, 8.0f, 6.0f, 4.0f},
                  {9.0f, 7.5f, 5.0f, 1.0f},
                  {12.0f, 9.0f, 3.0f, 2.0f}});
  const ExactProblem problem{production.get(), npv.get(), N, M, 150.0f, 3.0f, 2.0f};
  ExactBounds both;
  both.last_mines = false;
  ExactBounds box_only = both;
  box_only.lagrangian = false;
  ExactBounds lagrangian_only = both;
  lagrangian_only.box = false;
  const std::vector<double> tightest = task_bounds(problem, both);
  const std::vector<double> box = task_bounds(problem, box_only);
  const std::vector<double> lagrangian = task_bounds(problem, lagrangian_only);
  int box_tighter = 0;
  int lagrangian_tighter = 0;
  for (int task = 0; task < TASKS; ++task) {
    box_tighter += box[task] < lagrangian[task] ? 1 : 0;
    lagrangian_tighter += lagrangian[task] < box[task] ? 1 : 0;
    EXPECT_LE(tightest[task], box[task]) << task;
    EXPECT_LE(tightest[task], lagrangian[task]) << task;
    EXPECT_GE(tightest[task], best_of_task(problem, task)) << task;
  }
  // The fixture has tasks of each kind, or the first two checks could not tell min from max.
  EXPECT_GT(box_tighter, 0);
  EXPECT_GT(lagrangian_tighter, 0);
}

TEST(Progress, TheSettledBoundIsTheLargestBoundOfTheTasksLeftOrTheBestFound) {
  Shared shared;
  shared.tasks = 4;
  shared.task_done = std::make_unique<std::atomic<bool>[]>(4);
  shared.task_bound = {5.0, 9.0, 7.0, -INFINITY};
  EXPECT_EQ(settled(shared, 1.0).upper_bound, 9.0);
  EXPECT_EQ(settled(shared, 1.0).share, 0.0);
  shared.task_done[1].store(true);
  EXPECT_EQ(settled(shared, 1.0).upper_bound, 7.0);
  EXPECT_EQ(settled(shared, 1.0).share, 0.25);
  EXPECT_EQ(settled(shared, 8.0).upper_bound, 8.0);
  shared.task_done[0].store(true);
  shared.task_done[2].store(true);
  // A task holding no plan bounds nothing: the best found is the bound.
  EXPECT_EQ(settled(shared, 1.0).upper_bound, 1.0);
  EXPECT_EQ(settled(shared, 1.0).share, 0.75);
}

}  // namespace

// With no watcher thread the searching thread keeps the request itself: past the deadline the
// threads must return, and the progress line comes only once it is due, the next half a second
// later. Each case is one call.
TEST(Progress, AnUnwatchedSearchKeepsItsDeadlineAndPrintsItsLineWhenDue) {
  using clock = std::chrono::steady_clock;
  const auto now = clock::now();
  struct Case {
    const char* what;
    clock::time_point deadline;
    bool progress;
    clock::time_point next_progress;
    bool passed;
    bool printed;
  };
  const Case cases[] = {
      {"deadline past, no progress asked", now - std::chrono::seconds(1), false,
       now - std::chrono::seconds(1), true, false},
      {"deadline ahead, line due", now + std::chrono::hours(1), true,
       now - std::chrono::milliseconds(1), false, true},
      {"deadline ahead, line not due", now + std::chrono::hours(1), true,
       now + std::chrono::hours(1), false, false},
      {"deadline past and line due", now - std::chrono::seconds(1), true,
       now - std::chrono::seconds(1), true, true},
  };
  for (const Case& c : cases) {
    ExactRequest request;
    request.deadline = c.deadline;
    request.progress = c.progress;
    request.started = now - std::chrono::seconds(2);
    std::atomic<bool> interrupted{false};
    Shared shared;
    shared.tasks = 1;
    shared.task_done = std::make_unique<std::atomic<bool>[]>(1);
    shared.task_bound = {5.0};
    shared.floor.store(4.0f);
    shared.interrupted = &interrupted;
    shared.unwatched = &request;
    shared.next_progress = c.next_progress;
    // The thread's own best is the floor's plan, which only the page's build prints: the suite
    // runs on the console's builds, whose standard error stays the progress line alone.
    Worker worker;
    worker.best_value = 4.0f;
    worker.count = plan_count_of(1);
    worker.best_plan = {2, 0, 3};
    testing::internal::CaptureStderr();
    keep_unwatched_request(&shared, worker, true);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shared.deadline_passed.load(), c.passed) << c.what;
    EXPECT_EQ(!printed.empty(), c.printed) << c.what << ": " << printed;
    EXPECT_EQ(printed.find("melhor plano"), std::string::npos) << c.what << ": " << printed;
    if (c.printed) {
      EXPECT_NE(printed.find("melhor fo ate agora 4.000000; limite superior 5.000000"),
                std::string::npos)
          << c.what << ": " << printed;
      EXPECT_GE(shared.next_progress, clock::now() + std::chrono::milliseconds(400)) << c.what;
    } else {
      EXPECT_EQ(shared.next_progress, c.next_progress) << c.what;
    }
  }
}

// The plan of the best fo printed is the thread's own once it has met that value, the starting
// plan while the floor is still its value, and none when a plan of another thread raised the
// floor: a plan of another value beside the fo would be a false answer.
TEST(Progress, TheProgressPlanIsThePlanOfTheFoPrinted) {
  const std::vector<std::int32_t> start = {0, 0, 0};
  const std::vector<std::int32_t> own = {1, 2, 3};
  struct Case {
    const char* what;
    bool met;         // the thread has met a plan
    float own_value;  // of this value
    double found;     // the floor the line prints
    const std::vector<std::int32_t>* expected;
  };
  const Case cases[] = {
      {"nothing met yet: the starting plan", false, -INFINITY, 2.5, &start},
      {"the thread met a better plan", true, 7.25f, 7.25, &own},
      {"the thread met a plan equal to the start", true, 2.5f, 2.5, &own},
      {"another thread raised the floor", true, 7.25f, 9.0, nullptr},
      {"another thread raised it before this one met any", false, -INFINITY, 9.0, nullptr},
  };
  for (const Case& c : cases) {
    Shared shared;
    shared.start = {2.5f, start};
    Worker worker;
    if (c.met) {
      worker.best_value = c.own_value;
      worker.count = plan_count_of(1);
      worker.best_plan = own;
    }
    const std::vector<std::int32_t>* plan = progress_plan(shared, worker, c.found);
    if (c.expected == nullptr) {
      EXPECT_EQ(plan, nullptr) << c.what;
    } else {
      ASSERT_NE(plan, nullptr) << c.what;
      EXPECT_EQ(*plan, *c.expected) << c.what;
    }
  }
  // A search of the k best or a count has no starting plan: nothing to show.
  Shared counting;
  EXPECT_EQ(progress_plan(counting, Worker{}, -INFINITY), nullptr);
}

// The page reads the plan back from the line: the prefix, then every mine's option in order.
TEST(Progress, ThePlanLineReadsBackAsThePlan) {
  const std::vector<std::vector<std::int32_t>> plans = {
      {0}, {15, 0, 7}, {3, 12, 9, 10, 1, 0, 0, 15}};
  const std::string prefix = "lavra-exato: melhor plano ate agora:";
  for (const auto& plan : plans) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    print_plan_progress(stream, plan.data(), static_cast<int>(plan.size()));
    std::rewind(stream);
    std::string line;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
      line.push_back(static_cast<char>(c));
    }
    std::fclose(stream);
    ASSERT_EQ(line.substr(0, prefix.size()), prefix) << line;
    ASSERT_EQ(line.back(), '\n') << line;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
    std::istringstream options(line.substr(prefix.size()));
    std::vector<std::int32_t> read;
    for (std::int32_t option = 0; options >> option;) {
      read.push_back(option);
    }
    EXPECT_TRUE(options.eof()) << line;
    EXPECT_EQ(read, plan) << line;
  }
}
