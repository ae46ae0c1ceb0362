#include "exact/better_completions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "exact/bounds/last_completions.h"
#include "search/objective.h"

namespace {

// The largest r is half the mines, rounded down, or fewer if m^r completions would pass this
// many: the partial plans met at depth n - r (at most m^(n - r)) and the completions tabled for
// them then weigh about the same, the tables stay within a few tens of megabytes, and a table
// built costs more than the queries it saves when r passes half (measured at 9 x 16).
constexpr std::int64_t KEYED_LIMIT = std::int64_t{1} << 20;
constexpr int MAX_KEYED_MINES = 20;  // m^r <= 2^20 for m >= 2; one option is one plan

CompletionKeys key_completions(const ExactProblem& problem, const unsigned char* allowed, int r) {
  const auto m = static_cast<std::uint32_t>(problem.m);
  const double s = problem.shortfall_weight;
  const double e = problem.excess_weight;
  std::vector<std::pair<double, std::uint32_t>> shortfall;
  std::vector<std::pair<double, std::uint32_t>> excess;
  std::vector<std::uint32_t> rank_of;
  for (const Completion& c :
       allowed_completions(problem.production, problem.npv, allowed, problem.n, problem.m, r)) {
    const auto index = static_cast<std::uint32_t>(rank_of.size());
    shortfall.emplace_back(c.npv + s * c.production, index);
    excess.emplace_back(c.npv - e * c.production, index);
    rank_of.push_back(static_cast<std::uint32_t>(c.rank));
  }
  // Equal keys in the order of their ranks, as the index follows the rank.
  std::sort(shortfall.begin(), shortfall.end());
  std::sort(excess.begin(), excess.end());
  const std::size_t count = rank_of.size();
  CompletionKeys keys;
  keys.mines = r;
  // One order's keys, options and places in the other order.
  std::vector<std::uint32_t> place(count);
  auto lay_out = [&](const std::vector<std::pair<double, std::uint32_t>>& order,
                     const std::vector<std::pair<double, std::uint32_t>>& other,
                     std::vector<double>* key, std::vector<std::uint32_t>* other_place,
                     std::vector<std::uint16_t>* options) {
    for (std::size_t i = 0; i < count; ++i) {
      place[other[i].second] = static_cast<std::uint32_t>(i);
    }
    key->resize(count);
    other_place->resize(count);
    options->resize(count * static_cast<std::size_t>(r));
    for (std::size_t i = 0; i < count; ++i) {
      (*key)[i] = order[i].first;
      (*other_place)[i] = place[order[i].second];
      // The options of the completion's rank, mine n - r first.
      std::uint32_t rank = rank_of[order[i].second];
      for (int j = r - 1; j >= 0; --j) {
        (*options)[i * static_cast<std::size_t>(r) + static_cast<std::size_t>(j)] =
            static_cast<std::uint16_t>(rank % m);
        rank /= m;
      }
    }
  };
  lay_out(shortfall, excess, &keys.shortfall_key, &keys.excess_place, &keys.options_by_shortfall);
  lay_out(excess, shortfall, &keys.excess_key, &keys.shortfall_place, &keys.options_by_excess);
  keys.quadrants = build_dominance_count(keys.excess_place.data(), count);
  return keys;
}

// Whether the completion of the last r mines with these options takes the partial plan above the
// threshold, valued as `objective` values it: the float sums go on from the partial plan's, mine
// by mine.
bool float_value_above(const ExactProblem& problem, int depth, const std::uint16_t* option,
                       float npv, float production, float threshold) {
  const int r = problem.n - depth;
  for (int j = 0; j < r; ++j) {
    npv += problem.npv[depth + j][option[j]];
    production += problem.production[depth + j][option[j]];
  }
  return value_less_penalty(npv, production, problem.target, problem.shortfall_weight,
                            problem.excess_weight) > threshold;
}

}  // namespace

BetterCompletions better_completions_for(const ExactProblem& problem,
                                         const PreparedTables& tables) {
  BetterCompletions completions;
  // The magnitudes exist for weights >= 0 only. Below 2^126 no float sum, difference, product or
  // value of a plan can overflow, even with its roundings, nor any double formed here.
  if (tables.npv_magnitude.empty() ||
      !(tables.npv_magnitude[0] + std::max(tables.weight, 1.0) *
                                      (std::fabs(problem.target) + tables.production_magnitude[0]) <
        0x1p126) ||
      problem.m > 65536) {
    return completions;
  }
  int mines = std::min({std::max(problem.n / 2, 1), MAX_KEYED_MINES, problem.n});
  for (;;) {
    std::int64_t codes = 1;
    for (int i = 0; i < mines && codes <= KEYED_LIMIT; ++i) {
      codes *= problem.m;
    }
    if (codes <= KEYED_LIMIT || mines == 1) {
      break;
    }
    --mines;
  }
  completions.mines = mines;
  completions.unrounded = !tables.groups.empty();
  completions.by_mines = std::make_unique<KeyedSlot[]>(static_cast<std::size_t>(mines) + 1);
  completions.building = std::make_unique<std::mutex>();
  return completions;
}

// Why the count is exact. Let (npv_c, production_c) be a completion's sums in exact arithmetic
// and eb, ea the two forms of its exact value (see the header): the exact value is min(eb, ea).
// The float objective lies within `margin` of the exact value on either side: completion_margin
// adds up a bound on the size of every rounding `objective` makes, which holds below as well as
// above (the penalty's two roundings can raise it by a factor (1 + u)^2 as they can lower it by
// (1 - u)^2, a difference of 2 u^2 that the margin's factor 1 + 2^-8 on u covers many times).
// The keys, the bases and their sums are formed here in double in 2 r + 4 roundings, each of a
// quantity at most A + W (B + |target|) in the margin's notation, so base + key strays from eb
// (ea) by less than (r + 2) 2^-52 (A + W (B + |target|)), within the margin's double term
// (r + 5) 2^-51 (...). The threshold is taken off last: that rounding keeps the sign of its
// result and moves it by a relative 2^-53 at most, which the rest of that term covers. So
// - a completion with both fl(fl(base + key) - threshold) > margin has an exact value above
//   threshold + (its objective's rounding below), so its objective is above the threshold:
//   counted in the quadrant, unseen;
// - one with either form <= -margin has an exact value at most threshold - (its rounding
//   above), so its objective is not above: dropped, unseen;
// - the others, in between, are valued in float one by one.
// When no sum is rounded the margin is 0: the keys, bases and their sums are then multiples of
// the tables' grain below 2^24 of it (the groups' argument), so exact in double too, the
// objective is the exact value, and the band is empty. In each key's order the test
// fl(fl(base + key) - threshold) > by is false and then true (every rounding is monotonic), so
// each limit is a binary search.
bool count_better_completions(const ExactProblem& problem, const PreparedTables& tables,
                              BetterCompletions* completions, SubtreeMemo* memo, int depth,
                              float npv, float production, float threshold, std::uint64_t* count) {
  // Equal float sums at the same depth have completions of the same values (see equal_sums.h),
  // so the same count; the memo keeps counts made with the table only.
  SubtreeEntry* entry = nullptr;
  if (!memo->entries.empty()) {
    entry = &subtree_entry(memo, depth, npv, production);
    if (holds_sums(*entry, depth, npv, production)) {
      *count = entry->count;
      return true;
    }
  }
  KeyedSlot& slot = completions->by_mines[static_cast<std::size_t>(problem.n - depth)];
  if (!slot.ready.load(std::memory_order_acquire)) {
    // Valued one by one, a partial plan costs at most its m^r completions, a table about a
    // hundred times that: the first completions / 2^15 partial plans are left to the caller,
    // which bounds what a table never built would have cost, and small tables are built at once.
    const std::int64_t completion_count = static_cast<std::int64_t>(
        tables.count[static_cast<std::size_t>(problem.n - depth)].word[0]);
    if (slot.met.fetch_add(1, std::memory_order_relaxed) < completion_count >> 15) {
      return false;
    }
    const std::lock_guard<std::mutex> lock(*completions->building);
    if (!slot.ready.load(std::memory_order_relaxed)) {
      slot.keys = key_completions(problem, tables.allowed.data(), problem.n - depth);
      slot.ready.store(true, std::memory_order_release);
    }
  }
  const CompletionKeys& keys = slot.keys;
  const double margin =
      completions->unrounded ? 0.0 : completion_margin(problem, tables, depth, npv, production);
  const double offset = static_cast<double>(production) - static_cast<double>(problem.target);
  const double shortfall_base = npv + static_cast<double>(problem.shortfall_weight) * offset;
  const double excess_base = npv - static_cast<double>(problem.excess_weight) * offset;
  const double value = threshold;
  // The first place of key[0 ... end) from which the form stands more than `by` above the
  // threshold, given that it does from `end` on. Sought from `end` down in doubling steps, as
  // the band between the two limits is narrow, then by halving.
  auto first_above = [value](const std::vector<double>& key, double base, double by,
                             std::size_t end) {
    auto above = [&](double k) { return (base + k) - value > by; };
    std::size_t high = end;
    std::size_t step = 1;
    while (step <= high && above(key[high - step])) {
      high -= step;
      step *= 2;
    }
    const std::size_t low = step <= high ? high - step : 0;
    return static_cast<std::size_t>(
        std::partition_point(key.begin() + static_cast<std::ptrdiff_t>(low),
                             key.begin() + static_cast<std::ptrdiff_t>(high),
                             [&](double k) { return !above(k); }) -
        key.begin());
  };
  const std::size_t count_keyed = keys.shortfall_key.size();
  const std::size_t shortfall_sure =
      first_above(keys.shortfall_key, shortfall_base, margin, count_keyed);
  const std::size_t shortfall_may =
      first_above(keys.shortfall_key, shortfall_base, -margin, shortfall_sure);
  const std::size_t excess_sure = first_above(keys.excess_key, excess_base, margin, count_keyed);
  const std::size_t excess_may = first_above(keys.excess_key, excess_base, -margin, excess_sure);
  std::uint64_t better = count_dominating(keys.quadrants, shortfall_sure, excess_sure);
  // The band: possibly above (both places at least the `may` ones) but not surely above.
  for (std::size_t i = shortfall_may; i < shortfall_sure; ++i) {
    if (keys.excess_place[i] >= excess_may &&
        float_value_above(problem, depth, &keys.options_by_shortfall[i * keys.mines], npv,
                          production, threshold)) {
      ++better;
    }
  }
  for (std::size_t i = excess_may; i < excess_sure; ++i) {
    if (keys.shortfall_place[i] >= shortfall_sure &&
        float_value_above(problem, depth, &keys.options_by_excess[i * keys.mines], npv, production,
                          threshold)) {
      ++better;
    }
  }
  *count = better;
  if (entry != nullptr) {
    *entry = subtree_found(depth, npv, production, 0.0f, better);
  }
  return true;
}
