#include "exact/better_by_sums.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "exact/mixed_bits.h"
#include "exact/progress.h"
#include "exact/thread_findings.h"
#include "exact/tree_walk.h"
#include "platform/usable_processors.h"

namespace {

// What the count holds at once: the two depths in hand and the index of the one being made. A
// pair of 50 x 16 (four words of count) weighs 40 bytes in each depth and two to four slots of 16
// in the index; this holds seven million pairs a depth, where realistic tables of 50 mines hold
// three million near a plan 0.3 % off the optimum.
constexpr std::int64_t SUMS_MEMORY = std::int64_t{1} << 30;
// The clock is read once every this many pairs, a small cost beside their bounds.
constexpr std::int64_t PAIRS_A_CLOCK = 256;
// The children are dealt by their sums into this many shards, each merged under its own lock, a
// batch of this many children at a time, so that threads seldom wait for one another.
constexpr int SHARD_BITS = 6;
constexpr std::size_t SHARDS = std::size_t{1} << SHARD_BITS;
constexpr std::size_t CHILDREN_A_BATCH = 256;
// Pairs are settled in runs of this many, taken in turn by the threads; below one run a depth is
// settled by the calling thread alone, as starting threads would cost more.
constexpr std::size_t PAIRS_A_RUN = 1024;

// An index slot: the pair's sums and its place + 1, 0 where none.
struct Slot {
  std::uint64_t key;
  std::uint64_t place;
};

// Some of the distinct pairs of one depth, with `words` words of count each, least significant
// first; while the depth is being made, their index and its lock.
struct SumShard {
  std::vector<float> npv;
  std::vector<float> production;
  std::vector<std::uint64_t> count;
  std::vector<Slot> slots;
  std::mutex lock;
};

// A child met from a pair of the depth before, to be merged with the others of equal sums.
struct Child {
  float npv;
  float production;
  const std::uint64_t* parent_count;
};

std::uint64_t key_of(float npv, float production) {
  return (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(npv)) << 32) |
         std::bit_cast<std::uint32_t>(production);
}

// The top bits of the mixed key choose the shard, the low ones the slot within it.

std::size_t shard_of(std::uint64_t key) {
  return static_cast<std::size_t>(mixed_bits(key) >> (64 - SHARD_BITS));
}

// The place of the pair in the shard, added with a count of 0 if new. The index stays at most
// half full, so a search ends soon at an empty slot.
std::size_t place_of(SumShard* shard, int words, float npv, float production) {
  std::vector<Slot>* slots = &shard->slots;
  if ((shard->npv.size() + 1) * 2 > slots->size()) {
    slots->assign(slots->size() * 2, Slot{0, 0});
    const std::size_t mask = slots->size() - 1;
    for (std::size_t place = 0; place < shard->npv.size(); ++place) {
      const std::uint64_t key = key_of(shard->npv[place], shard->production[place]);
      std::size_t s = static_cast<std::size_t>(mixed_bits(key)) & mask;
      while ((*slots)[s].place != 0) {
        s = (s + 1) & mask;
      }
      (*slots)[s] = {key, place + 1};
    }
  }
  const std::uint64_t key = key_of(npv, production);
  const std::size_t mask = slots->size() - 1;
  for (std::size_t s = static_cast<std::size_t>(mixed_bits(key)) & mask;; s = (s + 1) & mask) {
    Slot& slot = (*slots)[s];
    if (slot.place == 0) {
      shard->npv.push_back(npv);
      shard->production.push_back(production);
      shard->count.resize(shard->count.size() + static_cast<std::size_t>(words), 0);
      slot = {key, shard->npv.size()};
      return shard->npv.size() - 1;
    }
    if (slot.key == key) {
      return slot.place - 1;
    }
  }
}

// to += from, `words` words each; the sum stays below 2^(64 words), as no depth holds more
// partial plans than the table has plans.
void add_words(std::uint64_t* to, const std::uint64_t* from, int words) {
  std::uint64_t carry = 0;
  for (int i = 0; i < words; ++i) {
    const std::uint64_t partial = to[i] + from[i];
    const std::uint64_t sum = partial + carry;
    carry = (partial < from[i] || sum < partial) ? 1 : 0;
    to[i] = sum;
  }
}

PlanCount count_of(const std::uint64_t* word, int words) {
  PlanCount count;
  for (int i = 0; i < words; ++i) {
    count.word[i] = word[i];
    if (word[i] != 0) {
      count.used = i + 1;
    }
  }
  return count;
}

// A run of pairs of one shard.
struct Run {
  std::size_t shard;
  std::size_t begin;
  std::size_t end;
};

// What one thread holds of the count: its walk's worker, the plans it counted and the children
// it met and has not merged yet, by shard.
struct alignas(64) SumsWorker {
  Worker worker;
  PlanCount better;
  std::vector<Child> children[SHARDS];
  std::int64_t pairs_met = 0;
};

// Everything the threads of one count read, and the few things they share.
struct SumsCount {
  const ExactProblem* problem;
  const PreparedTables* tables;
  const ExactRequest* request;
  int words;
  std::int64_t sum_limit;
  bool progress;
  Shared shared;
  std::atomic<bool> too_many{false};
  // The depth being settled: its shards, its runs and the next run to take.
  int depth = 0;
  const std::vector<SumShard>* here = nullptr;
  std::vector<SumShard>* next = nullptr;
  std::atomic<std::int64_t> next_pairs{0};
  std::vector<Run> runs;
  std::atomic<std::size_t> next_run{0};
  std::chrono::steady_clock::time_point next_line;
  std::vector<SumsWorker>* workers = nullptr;
};

// Reads the clock: the deadline ends the count as at Ctrl-C, and the calling thread (`first`)
// prints the progress line when due, after about a second and then twice a second. Its share is
// that of the mines whose pairs are settled, the runs of this depth taken counting for their part
// of it: the share of all plans settled is no guide, as the bounds drop nearly all of them from
// the first mines on, long before the pairs near the value to beat are settled.
void watch_clock(SumsCount* count, bool first) {
  const auto now = std::chrono::steady_clock::now();
  if (now >= count->request->deadline) {
    count->shared.deadline_passed.store(true);
  }
  if (first && count->progress && now >= count->next_line) {
    count->next_line = now + std::chrono::milliseconds(500);
    // Before a depth's runs are laid out, none of it is settled.
    const double runs = static_cast<double>(count->runs.size());
    const double taken = std::min(static_cast<double>(count->next_run.load()), runs);
    print_share_progress(count->request->started,
                         (count->depth + (runs > 0.0 ? taken / runs : 0.0)) / count->problem->n);
  }
}

// Merges a thread's children of one shard into the next depth, under the shard's lock.
void merge_children(SumsCount* count, std::vector<Child>* children, std::size_t s) {
  const int words = count->words;
  SumShard& shard = (*count->next)[s];
  const std::lock_guard<std::mutex> lock(shard.lock);
  const std::size_t before = shard.npv.size();
  for (const Child& child : *children) {
    const std::size_t place = place_of(&shard, words, child.npv, child.production);
    add_words(&shard.count[place * static_cast<std::size_t>(words)], child.parent_count, words);
  }
  children->clear();
  const auto added = static_cast<std::int64_t>(shard.npv.size() - before);
  if (count->next_pairs.fetch_add(added) + added > count->sum_limit) {
    count->too_many.store(true);
  }
}

// Settles the pairs of the runs it takes: each pair the walk's bounds settle adds its count times
// its better completions; the others' children go to their shards.
void settle_pairs(SumsCount* count, SumsWorker* own, bool first) {
  const ExactProblem& problem = *count->problem;
  const PreparedTables& tables = *count->tables;
  const int words = count->words;
  const int depth = count->depth;
  const int remaining = problem.n - depth;
  const float* npv_row = problem.npv[depth];
  const float* production_row = problem.production[depth];
  const unsigned char* allowed_row =
      tables.allowed.data() + static_cast<std::size_t>(depth) * problem.m;
  Worker& worker = own->worker;
  const double pruning = pruning_value<Goal::count>(count->shared, worker);
  for (std::size_t r = count->next_run++; r < count->runs.size(); r = count->next_run++) {
    const Run run = count->runs[r];
    const SumShard& shard = (*count->here)[run.shard];
    for (std::size_t pair = run.begin; pair < run.end; ++pair) {
      if (++own->pairs_met % PAIRS_A_CLOCK == 0) {
        watch_clock(count, first);
      }
      if (must_return(count->shared) || count->too_many.load(std::memory_order_relaxed)) {
        return;
      }
      const float npv = shard.npv[pair];
      const float production = shard.production[pair];
      const std::uint64_t* pair_count = &shard.count[pair * static_cast<std::size_t>(words)];
      if (worker.better.used != 0) {
        worker.better = PlanCount{};
      }
      // At the last mine the walk values the options itself; elsewhere it settles what its
      // bounds settle, and the rest goes on to the next mine.
      bool counted = true;
      if (remaining == 1) {
        search_subtree<Goal::count>(problem, tables, &count->shared, &worker, depth, npv,
                                    production);
      } else {
        counted = count_without_children(problem, tables, &count->shared, &worker, depth, npv,
                                         production);
      }
      if (counted) {
        if (worker.better.used != 0) {
          add_product(&own->better, count_of(pair_count, words), worker.better);
        }
        continue;
      }
      const ChildScreen screen = child_screen(problem, tables, depth, npv, production);
      for (int k = 0; k < problem.m; ++k) {
        if (allowed_row[k] == 0) {
          continue;
        }
        const float child_npv = npv + npv_row[k];
        const float child_production = production + production_row[k];
        if (screened_below(problem, tables, screen, depth, child_npv, child_production, pruning)) {
          continue;
        }
        const std::size_t s = shard_of(key_of(child_npv, child_production));
        own->children[s].push_back({child_npv, child_production, pair_count});
        if (own->children[s].size() == CHILDREN_A_BATCH) {
          merge_children(count, &own->children[s], s);
        }
      }
    }
  }
}

// Settles the pairs of the runs it takes, then merges the children it has left.
void settle_task(SumsCount* count, SumsWorker* own, bool first) {
  settle_pairs(count, own, first);
  for (std::size_t s = 0; s < SHARDS; ++s) {
    if (!own->children[s].empty()) {
      merge_children(count, &own->children[s], s);
    }
  }
}

// Walks the subtrees of the pairs of the runs it takes, each as the tree walk counts a subtree,
// and adds each one's better plans times the pair's count.
void walk_task(SumsCount* count, SumsWorker* own, bool first) {
  const int words = count->words;
  Worker& worker = own->worker;
  for (std::size_t r = count->next_run++; r < count->runs.size(); r = count->next_run++) {
    const Run run = count->runs[r];
    const SumShard& shard = (*count->here)[run.shard];
    for (std::size_t pair = run.begin; pair < run.end; ++pair) {
      // The calling thread walking alone looks at the clock between two subtrees.
      if (first) {
        watch_clock(count, true);
      }
      if (must_return(count->shared)) {
        return;
      }
      if (worker.better.used != 0) {
        worker.better = PlanCount{};
      }
      search_subtree<Goal::count>(*count->problem, *count->tables, &count->shared, &worker,
                                  count->depth, shard.npv[pair], shard.production[pair]);
      // Cut short by the stop, the walk has counted plans that are better all the same.
      if (worker.better.used != 0) {
        add_product(&own->better,
                    count_of(&shard.count[pair * static_cast<std::size_t>(words)], words),
                    worker.better);
      }
    }
  }
}

// Settles the depth's pairs on the calling thread (worker 0) and on `threads` - 1 helpers, and
// waits for them. A helper that cannot be started leaves its share to the others.
void settle_depth(SumsCount* count, int threads) {
  std::vector<std::thread> helpers;
  try {
    for (int t = 1; t < threads; ++t) {
      helpers.emplace_back(settle_task, count, &(*count->workers)[static_cast<std::size_t>(t)],
                           false);
    }
  } catch (const std::system_error&) {
    // Fewer threads give the same count, only later.
  }
  settle_task(count, &(*count->workers)[0], true);
  for (std::thread& helper : helpers) {
    helper.join();
  }
}

// Which helpers of a walk are still running, under `lock`.
struct WalkHelpers {
  std::mutex lock;
  std::condition_variable finished;
  int running = 0;
};

void walk_helper(SumsCount* count, SumsWorker* own, WalkHelpers* helpers) {
  walk_task(count, own, false);
  const std::lock_guard<std::mutex> held(helpers->lock);
  --helpers->running;
  helpers->finished.notify_one();
}

// Walks the depth's pairs on `threads` helpers while the calling thread watches the clock every
// 100 ms, as a subtree's walk may run long between two looks of its own; with no helper started,
// the calling thread walks them alone.
void walk_depth(SumsCount* count, int threads) {
  WalkHelpers state;
  std::vector<std::thread> helpers;
  try {
    for (int t = 0; t < threads; ++t) {
      const std::lock_guard<std::mutex> held(state.lock);
      helpers.emplace_back(walk_helper, count, &(*count->workers)[static_cast<std::size_t>(t)],
                           &state);
      ++state.running;
    }
  } catch (const std::system_error&) {
    // Fewer threads give the same count, only later.
  }
  if (helpers.empty()) {
    walk_task(count, &(*count->workers)[0], true);
    return;
  }
  {
    std::unique_lock<std::mutex> held(state.lock);
    while (state.running > 0) {
      state.finished.wait_for(held, std::chrono::milliseconds(100));
      watch_clock(count, true);
    }
  }
  for (std::thread& thread : helpers) {
    thread.join();
  }
}

}  // namespace

std::int64_t sum_limit_for(int words) {
  // Per pair, in each of the two depths: its sums and count; in the index, up to four slots.
  const auto pair_bytes = static_cast<std::int64_t>(2 * sizeof(float)) + 8 * words;
  return SUMS_MEMORY / (2 * pair_bytes + 4 * static_cast<std::int64_t>(sizeof(Slot)));
}

SumsOutcome count_better_by_sums(const ExactProblem& problem, const PreparedTables& tables,
                                 BetterCompletions* completions, float threshold,
                                 const ExactRequest& request, int threads, std::int64_t sum_limit,
                                 PlanCount* better, PlanCount* at_most, int* walked_from) {
  const int n = problem.n;
  *walked_from = -1;
  threads = threads <= 0 ? usable_processors() : threads;
  SumsCount count;
  count.problem = &problem;
  count.tables = &tables;
  count.request = &request;
  // No depth holds more partial plans than the table has plans.
  count.words = std::max(tables.count[static_cast<std::size_t>(n)].used, 1);
  count.sum_limit = sum_limit;
  count.progress = request.progress;
  count.shared.threshold = threshold;
  count.shared.interrupted = &request.interrupted;
  count.shared.better_completions = completions;
  count.next_line = request.started + std::chrono::seconds(1);
  std::vector<SumsWorker> workers(static_cast<std::size_t>(threads));
  for (SumsWorker& worker : workers) {
    // The walk's own memo of equal sums is left empty while the pairs go on: no two pairs of a
    // depth are equal.
    worker.worker.path.assign(static_cast<std::size_t>(n), 0);
  }
  count.workers = &workers;
  std::vector<SumShard> here(SHARDS);
  std::vector<SumShard> next(SHARDS);
  here[0].npv = {0.0f};
  here[0].production = {0.0f};
  here[0].count.assign(static_cast<std::size_t>(count.words), 0);
  here[0].count[0] = 1;
  watch_clock(&count, true);
  std::int64_t pairs = 1;
  // Where the stop came: the depth and what its workers had counted before it.
  int stopped_at = -1;
  std::vector<PlanCount> before(workers.size());
  for (int depth = 0; depth < n && pairs > 0; ++depth) {
    count.depth = depth;
    count.here = &here;
    count.next = &next;
    count.runs.clear();
    for (std::size_t s = 0; s < SHARDS; ++s) {
      for (std::size_t begin = 0; begin < here[s].npv.size(); begin += PAIRS_A_RUN) {
        count.runs.push_back({s, begin, std::min(begin + PAIRS_A_RUN, here[s].npv.size())});
      }
    }
    count.next_run = 0;
    count.next_pairs = 0;
    for (SumShard& shard : next) {
      shard.npv.clear();
      shard.production.clear();
      shard.count.clear();
      shard.slots.assign(64, Slot{0, 0});
    }
    const int used = pairs > static_cast<std::int64_t>(PAIRS_A_RUN) ? threads : 1;
    for (std::size_t t = 0; t < workers.size(); ++t) {
      before[t] = workers[t].better;
    }
    settle_depth(&count, used);
    if (count.too_many.load()) {
      // The next depth would hold too many pairs: what this depth counted is taken back, and the
      // tree walk counts the subtrees of its pairs instead, with the walk's memo of equal sums.
      // A swap with an empty vector, not shrink_to_fit, which needs a shard that can be moved
      // (its mutex cannot) and which some C++ libraries refuse to compile for it.
      std::vector<SumShard>().swap(next);
      for (std::size_t t = 0; t < workers.size(); ++t) {
        workers[t].better = before[t];
        for (std::vector<Child>& children : workers[t].children) {
          std::vector<Child>().swap(children);
        }
        if (tables.memo_remaining > 0) {
          workers[t].worker.memo.entries.assign(SUBTREE_MEMO_ENTRIES, SubtreeEntry{});
        }
      }
      count.next_run = 0;
      walk_depth(&count, threads);
      *walked_from = depth;
      if (must_return(count.shared)) {
        stopped_at = depth;
      }
      break;
    }
    // The pairs of this depth left unsettled are not in the next: the bound is had here.
    if (must_return(count.shared)) {
      stopped_at = depth;
      break;
    }
    pairs = count.next_pairs.load();
    // The index is needed no more; a depth of fewer pairs gives back what it held.
    for (SumShard& shard : next) {
      std::vector<Slot>().swap(shard.slots);
    }
    std::swap(here, next);
  }
  *better = PlanCount{};
  for (const SumsWorker& worker : workers) {
    add_plans(better, worker.better);
  }
  // A walk of the last mine cut short by the stop returned with part of its count, and is
  // taken as stopped too.
  if (stopped_at < 0) {
    *at_most = *better;
    return SumsOutcome::counted;
  }
  *at_most = PlanCount{};
  for (const PlanCount& counted : before) {
    add_plans(at_most, counted);
  }
  const PlanCount& completions_each = tables.count[static_cast<std::size_t>(n - stopped_at)];
  for (const SumShard& shard : here) {
    for (std::size_t pair = 0; pair < shard.npv.size(); ++pair) {
      add_product(at_most,
                  count_of(&shard.count[pair * static_cast<std::size_t>(count.words)], count.words),
                  completions_each);
    }
  }
  return SumsOutcome::stopped;
}
