#include "exact/better_by_sums.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "exact/progress.h"
#include "exact/thread_findings.h"
#include "exact/tree_walk.h"

namespace {

// The two depths in hand, their counts and their index together; a pair of 50 x 16 (four words
// of count) weighs 48 bytes with its index, so this holds eleven million of them a depth, where
// realistic tables of 50 mines hold three million near a plan 0.3 % off the optimum.
constexpr std::int64_t SUMS_MEMORY = std::int64_t{1} << 30;
// The clock is read once every this many pairs, a small cost beside their bounds.
constexpr std::int64_t PAIRS_A_CLOCK = 256;

// The distinct sum pairs of one depth, in the order first reached, with `words` words of count
// each (least significant first), and an index of open addressing over their bits.
struct SumDepth {
  std::vector<float> npv;
  std::vector<float> production;
  std::vector<std::uint64_t> count;
  std::vector<std::uint32_t> slot;  // a power of two of them: a pair's place + 1, 0 where none
};

std::uint64_t key_of(float npv, float production) {
  return (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(npv)) << 32) |
         std::bit_cast<std::uint32_t>(production);
}

// The bits are mixed thoroughly: tables of proportional entries give NPV bits that follow the
// production's, and sums of tenths share their low bits.
std::size_t slot_of(std::uint64_t key, std::size_t slots) {
  key = (key ^ (key >> 30)) * 0xBF58476D1CE4E5B9u;
  key = (key ^ (key >> 27)) * 0x94D049BB133111EBu;
  key ^= key >> 31;
  return static_cast<std::size_t>(key) & (slots - 1);
}

void clear_depth(SumDepth* depth) {
  depth->npv.clear();
  depth->production.clear();
  depth->count.clear();
  depth->slot.assign(1024, 0);
}

void index_pair(SumDepth* depth, std::size_t place) {
  const std::uint64_t key = key_of(depth->npv[place], depth->production[place]);
  std::size_t s = slot_of(key, depth->slot.size());
  while (depth->slot[s] != 0) {
    s = (s + 1) & (depth->slot.size() - 1);
  }
  depth->slot[s] = static_cast<std::uint32_t>(place + 1);
}

// The place of the pair (npv, production), added with a count of 0 if new. The index stays at
// most half full, so a search ends soon at an empty slot.
std::size_t place_of(SumDepth* depth, int words, float npv, float production) {
  if ((depth->npv.size() + 1) * 2 > depth->slot.size()) {
    depth->slot.assign(depth->slot.size() * 2, 0);
    for (std::size_t place = 0; place < depth->npv.size(); ++place) {
      index_pair(depth, place);
    }
  }
  const std::uint64_t key = key_of(npv, production);
  const std::size_t mask = depth->slot.size() - 1;
  for (std::size_t s = slot_of(key, depth->slot.size());; s = (s + 1) & mask) {
    const std::uint32_t held = depth->slot[s];
    if (held == 0) {
      depth->npv.push_back(npv);
      depth->production.push_back(production);
      depth->count.resize(depth->count.size() + static_cast<std::size_t>(words), 0);
      depth->slot[s] = static_cast<std::uint32_t>(depth->npv.size());
      return depth->npv.size() - 1;
    }
    if (key_of(depth->npv[held - 1], depth->production[held - 1]) == key) {
      return held - 1;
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

// log2 of a count of `words` words, near enough for a share of the tree; -infinity for 0.
double log2_of(const std::uint64_t* word, int words) {
  for (int i = words - 1; i >= 0; --i) {
    if (word[i] != 0) {
      const double below = i > 0 ? std::ldexp(static_cast<double>(word[i - 1]), -64) : 0.0;
      return std::log2(static_cast<double>(word[i]) + below) + 64.0 * i;
    }
  }
  return -INFINITY;
}

// The share of the tree settled, kept only while the request asks for the progress line: each
// pair's share of all plans is its count times its completions over the allowed plans.
struct SettledShare {
  bool kept = false;
  double share = 0.0;
  std::vector<double> completions_log2;  // index r: log2 of the last r mines' completions
  std::chrono::steady_clock::time_point next_line;
};

double share_of(const SettledShare& settled, const std::uint64_t* count, int words, int remaining) {
  return std::exp2(log2_of(count, words) +
                   settled.completions_log2[static_cast<std::size_t>(remaining)] -
                   settled.completions_log2.back());
}

// Reads the clock: the deadline ends the count as at Ctrl-C, and the progress line is printed
// when due, after about a second and then twice a second.
void watch_clock(const ExactRequest& request, Shared* shared, SettledShare* settled) {
  const auto now = std::chrono::steady_clock::now();
  if (now >= request.deadline) {
    shared->deadline_passed.store(true);
  }
  if (settled->kept && now >= settled->next_line) {
    settled->next_line = now + std::chrono::milliseconds(500);
    print_share_progress(request.started, std::min(settled->share, 1.0));
  }
}

}  // namespace

std::int64_t sum_limit_for(int words) {
  // Per pair and depth: its sums, its count and two slots of the index.
  const auto pair_bytes = static_cast<std::int64_t>(
      2 * sizeof(float) + static_cast<std::size_t>(words) * 8 + 2 * sizeof(std::uint32_t));
  return SUMS_MEMORY / (2 * pair_bytes);
}

SumsOutcome count_better_by_sums(const ExactProblem& problem, const PreparedTables& tables,
                                 BetterCompletions* completions, float threshold,
                                 const ExactRequest& request, std::int64_t sum_limit,
                                 PlanCount* better) {
  const int n = problem.n;
  const int m = problem.m;
  // No depth holds more partial plans than the table has plans.
  const int words = std::max(tables.count[static_cast<std::size_t>(n)].used, 1);
  Shared shared;
  shared.threshold = threshold;
  shared.interrupted = &request.interrupted;
  shared.better_completions = completions;
  // The walk's own memo of equal sums is left empty: no two pairs of a depth are equal.
  Worker worker;
  worker.path.assign(static_cast<std::size_t>(n), 0);
  SettledShare settled;
  settled.kept = request.progress;
  if (settled.kept) {
    settled.next_line = request.started + std::chrono::seconds(1);
    for (const PlanCount& count : tables.count) {
      settled.completions_log2.push_back(log2_of(count.word, PLAN_COUNT_WORDS));
    }
  }
  *better = PlanCount{};
  SumDepth here;
  SumDepth next;
  clear_depth(&here);
  here.count[place_of(&here, words, 0.0f, 0.0f) * static_cast<std::size_t>(words)] = 1;
  watch_clock(request, &shared, &settled);
  std::int64_t met = 0;
  for (int depth = 0; depth < n && !here.npv.empty(); ++depth) {
    clear_depth(&next);
    const int remaining = n - depth;
    const float* npv_row = problem.npv[depth];
    const float* production_row = problem.production[depth];
    const unsigned char* allowed_row = tables.allowed.data() + static_cast<std::size_t>(depth) * m;
    const double pruning = pruning_value<Goal::count>(shared, worker);
    for (std::size_t pair = 0; pair < here.npv.size(); ++pair) {
      if (++met % PAIRS_A_CLOCK == 0) {
        watch_clock(request, &shared, &settled);
      }
      if (must_return(shared)) {
        return SumsOutcome::stopped;
      }
      const float npv = here.npv[pair];
      const float production = here.production[pair];
      const std::uint64_t* count = &here.count[pair * static_cast<std::size_t>(words)];
      const double share = settled.kept ? share_of(settled, count, words, remaining) : 0.0;
      if (worker.better.used != 0) {
        worker.better = PlanCount{};
      }
      // At the last mine the walk values the options itself; elsewhere it settles what its
      // bounds settle, and the rest goes on to the next mine.
      bool counted = true;
      if (remaining == 1) {
        search_subtree<Goal::count>(problem, tables, &shared, &worker, depth, npv, production);
      } else {
        counted = count_without_children(problem, tables, &shared, &worker, depth, npv, production);
      }
      if (counted) {
        add_product(better, count_of(count, words), worker.better);
        settled.share += share;
        continue;
      }
      // A child that the Lagrangian bound at its parent's lambda drops would drop itself at its
      // least bound; at the parent's lambda it costs no search of the table.
      int screen = -1;
      double screen_weight = 0.0;
      if (tables.lagrangian) {
        const LagrangianValue own =
            lagrangian_bound(tables.lagrangian_table, depth, npv, production, problem.target);
        screen = own.index;
        screen_weight = std::fabs(own.lambda);
      }
      const double child_share = settled.kept
                                     ? share * std::exp2(settled.completions_log2[remaining - 1] -
                                                         settled.completions_log2[remaining])
                                     : 0.0;
      for (int k = 0; k < m; ++k) {
        if (allowed_row[k] == 0) {
          continue;
        }
        const float child_npv = npv + npv_row[k];
        const float child_production = production + production_row[k];
        if (screen >= 0 && lagrangian_bound_at(tables.lagrangian_table, screen, depth + 1,
                                               child_npv, child_production, problem.target) +
                                   completion_margin(problem, tables, depth + 1, child_npv,
                                                     child_production, screen_weight) <
                               pruning) {
          settled.share += child_share;
          continue;
        }
        const std::size_t place = place_of(&next, words, child_npv, child_production);
        if (static_cast<std::int64_t>(next.npv.size()) > sum_limit) {
          *better = PlanCount{};
          return SumsOutcome::too_many_sums;
        }
        add_words(&next.count[place * static_cast<std::size_t>(words)], count, words);
      }
    }
    std::swap(here, next);
  }
  // A walk of the last mine cut short by the stop returned with part of its count.
  return must_return(shared) ? SumsOutcome::stopped : SumsOutcome::counted;
}
