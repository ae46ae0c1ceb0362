/*
 * Keeps a layer's distinct sums countable, few and quick to find. Counts that outgrow one word
 * move to an array shared by the layers, dominated sums are flagged in two sweeps over increasing
 * production, and the hash table of equal sums is doubled as it fills. Flagging moves nothing: the
 * caller compacts the layer afterwards.
 */
#include "exact/distinct_sums_layer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "exact/sums_order.h"

PlanCount count_of(const Sums& sums, const std::vector<std::uint64_t>& large) {
  if (sums.large < 0) {
    return plan_count_of(sums.count);
  }
  // Here `count` holds how many words the number takes, and `large` where they start.
  PlanCount count;
  count.used = static_cast<int>(sums.count);
  std::copy_n(large.begin() + sums.large, count.used, count.word);
  return count;
}

void add_large_count(Sums* into, const Sums& from, std::vector<std::uint64_t>* large) {
  // A large count is shared by the sums made from one partial plan: a sum gets one of its own.
  PlanCount sum = count_of(*into, *large);
  add_plans(&sum, count_of(from, *large));
  // Taken before the insert, so it is the place of the first word appended.
  into->large = static_cast<std::int32_t>(large->size());
  into->count = static_cast<std::uint64_t>(sum.used);
  large->insert(large->end(), sum.word, sum.word + sum.used);
}

void drop_dominated(const ExactProblem& problem, const ArithmeticBounds& bounds,
                    const std::vector<Sums>& sums, std::vector<unsigned char>* kept,
                    std::vector<std::uint32_t>* order) {
  std::vector<std::uint32_t> distinct(sums.size());
  std::iota(distinct.begin(), distinct.end(), 0u);
  sort_by_sums(sums, &distinct);
  // Along increasing production, the best of npv + s production before a sum and of
  // npv - e production after it: a sum below either by more than the doubles' rounding is
  // strictly dominated.
  const double shortfall = problem.shortfall_weight;
  const double excess = problem.excess_weight;
  const double room = bounds.margin.back();
  const std::size_t count = distinct.size();
  std::vector<double> npv(count);
  std::vector<double> production(count);
  for (std::size_t i = 0; i < count; ++i) {
    npv[i] = sum128_approximation(sums[distinct[i]].npv) * bounds.npv_unit;
    production[i] = sum128_approximation(sums[distinct[i]].production) * bounds.production_unit;
  }
  // With s = 2, npv 10 at production 5 has key 20 and flags npv 3 at production 6, whose key is
  // 15, if room is below 5.
  std::vector<unsigned char> dominated(count, 0);
  double best_before = -INFINITY;
  for (std::size_t i = 0; i < count; ++i) {
    const double key = npv[i] + shortfall * production[i];
    if (best_before > key + room) {
      dominated[i] = 1;
    }
    best_before = std::max(best_before, key);
  }
  // Sums flagged above still take part: whatever dominates them dominates what they do.
  double best_after = -INFINITY;
  for (std::size_t i = count; i-- > 0;) {
    const double key = npv[i] - excess * production[i];
    if (best_after > key + room) {
      dominated[i] = 1;
    }
    best_after = std::max(best_after, key);
  }
  if (order != nullptr) {
    order->clear();
    order->reserve(count);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (dominated[i] != 0) {
      (*kept)[distinct[i]] = 0;
    } else if (order != nullptr) {
      // Places in `sums` as it stands, which compacting it makes stale.
      order->push_back(distinct[i]);
    }
  }
}

void grow_sums_table(const std::vector<Sums>& held, std::vector<std::uint32_t>* table,
                     std::size_t* slots, int* shift) {
  *slots *= 2;
  *shift = shift_for(*slots);
  // A new shift moves every slot, so all sums are entered again; being distinct, they need no
  // comparison.
  table->assign(*slots, EMPTY_SLOT);
  for (std::size_t i = 0; i < held.size(); ++i) {
    std::size_t at = slot_of(additive_hash(held[i].npv, held[i].production), *shift);
    while ((*table)[at] != EMPTY_SLOT) {
      // The mask wraps the probe, which needs a power of two: of 8 slots, 7 leads to 0.
      at = (at + 1) & (*slots - 1);
    }
    (*table)[at] = static_cast<std::uint32_t>(i);
  }
}
