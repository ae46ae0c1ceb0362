/*
 * Keeps a bounded list of the best distinct plans, sorted by exact value and then
 * lexicographically. One plan can be inserted by shifting the list, or a batch can be sorted and
 * merged with it; both use the same order and drop a plan already held. Once the list is full,
 * each change refreshes floor_double from its last value.
 */
#include "exact/held_plans.h"

#include <algorithm>

#include "exact/bounds/arithmetic_bound.h"

// Storage for all k plans is allocated here and count alone tells how many rows are in use. k must
// be at least 1, since the k-th value is read at index k - 1.
HeldPlans no_held_plans(int k, int n) {
  HeldPlans held;
  held.k = k;
  held.n = n;
  held.plans.resize(static_cast<std::size_t>(k) * n);
  held.values.resize(static_cast<std::size_t>(k));
  return held;
}

namespace {

// Whether plan a comes before plan b among plans of one value.
bool plan_before(const std::int32_t* a, const std::int32_t* b, int n) {
  return std::lexicographical_compare(a, a + n, b, b + n);
}

}  // namespace

void hold_plan(const ExactTables& tables, const std::int32_t* plan, const ExactValue& value,
               HeldPlans* held) {
  const int n = held->n;
  // Only a strictly lower value is turned away here; a tie may still win its place by
  // lexicographic order.
  if (held->count == held->k &&
      compare_exact(tables, value, held->values[static_cast<std::size_t>(held->k - 1)]) < 0) {
    return;
  }
  // Walks up from the worst plan to the new one's place. With values 9, 7, 5 held and k = 4, a new
  // 7 that is lexicographically earlier passes the 5 and the old 7 and stops below the 9, at place
  // 1.
  int place = held->count;
  while (place > 0) {
    const std::int32_t* above = held->plans.data() + static_cast<std::ptrdiff_t>(place - 1) * n;
    const int order =
        compare_exact(tables, value, held->values[static_cast<std::size_t>(place - 1)]);
    if (order == 0 && std::equal(plan, plan + n, above)) {
      return;  // the walk meets again the plans held before it began
    }
    if (order < 0 || (order == 0 && plan_before(above, plan, n))) {
      break;
    }
    --place;
  }
  // Reached when the list is full and the new plan ties with the last one but comes after it.
  if (place >= held->k) {
    return;
  }
  // In a full list the shift starts at the last row, whose plan is overwritten and so dropped.
  const int last = held->count < held->k ? held->count : held->k - 1;
  // Goes from the bottom up, so that each row is copied down before it is overwritten.
  for (int r = last; r > place; --r) {
    held->values[static_cast<std::size_t>(r)] = held->values[static_cast<std::size_t>(r - 1)];
    std::copy_n(held->plans.data() + static_cast<std::ptrdiff_t>(r - 1) * n, n,
                held->plans.data() + static_cast<std::ptrdiff_t>(r) * n);
  }
  held->values[static_cast<std::size_t>(place)] = value;
  std::copy_n(plan, n, held->plans.data() + static_cast<std::ptrdiff_t>(place) * n);
  if (held->count < held->k) {
    ++held->count;
  }
  if (held->count == held->k) {
    held->floor_double =
        arithmetic_value(tables, held->values[static_cast<std::size_t>(held->k - 1)]);
  }
}

void hold_plans(const ExactTables& tables, const std::int32_t* plans, const ExactValue* values,
                int count, HeldPlans* held) {
  const int n = held->n;
  const bool full = held->count == held->k;
  // A new plan below the k-th held stays out; the rest are sorted and merged with the held.
  std::vector<int> fresh;
  // The batch is filtered by index, so the caller's plans and values are not moved.
  for (int i = 0; i < count; ++i) {
    if (!full || compare_exact(tables, values[i],
                               held->values[static_cast<std::size_t>(held->k - 1)]) >= 0) {
      fresh.push_back(i);
    }
  }
  if (fresh.empty()) {
    return;
  }
  const auto plan_of = [&](int i) { return plans + static_cast<std::ptrdiff_t>(i) * n; };
  std::sort(fresh.begin(), fresh.end(), [&](int a, int b) {
    const int sign = compare_exact(tables, values[a], values[b]);
    return sign > 0 || (sign == 0 && plan_before(plan_of(a), plan_of(b), n));
  });
  // The merge writes to new buffers because the held rows are still being read.
  std::vector<std::int32_t> kept_plans(held->plans.size());
  std::vector<ExactValue> kept_values(held->values.size());
  int kept = 0;
  const auto keep = [&](const std::int32_t* plan, const ExactValue& value) {
    // A plan met twice sorts beside itself.
    if (kept > 0 &&
        compare_exact(tables, value, kept_values[static_cast<std::size_t>(kept - 1)]) == 0 &&
        std::equal(plan, plan + n, kept_plans.data() + static_cast<std::ptrdiff_t>(kept - 1) * n)) {
      return;
    }
    std::copy_n(plan, n, kept_plans.data() + static_cast<std::ptrdiff_t>(kept) * n);
    kept_values[static_cast<std::size_t>(kept)] = value;
    ++kept;
  };
  std::size_t next = 0;
  int old = 0;
  // A repeated plan does not raise kept, so the merge goes on until k distinct plans are kept or
  // both lists run out.
  while (kept < held->k && (old < held->count || next < fresh.size())) {
    const std::int32_t* held_plan = held->plans.data() + static_cast<std::ptrdiff_t>(old) * n;
    bool take_held = next == fresh.size();
    if (!take_held && old < held->count) {
      const int f = fresh[next];
      const int sign =
          compare_exact(tables, held->values[static_cast<std::size_t>(old)], values[f]);
      // When the two plans are identical the held one goes first, and keep then drops the new one
      // that follows it.
      take_held = sign > 0 || (sign == 0 && !plan_before(plan_of(f), held_plan, n));
    }
    if (take_held) {
      keep(held_plan, held->values[static_cast<std::size_t>(old)]);
      ++old;
    } else {
      keep(plan_of(fresh[next]), values[fresh[next]]);
      ++next;
    }
  }
  held->plans = std::move(kept_plans);
  held->values = std::move(kept_values);
  held->count = kept;
  if (kept == held->k) {
    held->floor_double =
        arithmetic_value(tables, held->values[static_cast<std::size_t>(held->k - 1)]);
  }
}
