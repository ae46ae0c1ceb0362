#include "exact/best_by_sums.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

#include "exact/distinct_sums_layer.h"
#include "exact/exact_request.h"
#include "exact/mixed_bits.h"

namespace {

// A look at the clock costs more than a child: one every this many partial plans of a layer.
constexpr std::size_t STOP_CHECK_PARTIALS = 1024;
// The drops of a layer are worth their cost where they take out one partial plan in this many.
constexpr std::size_t DROPS_WORTH_IT = 16;
constexpr int REST_LIMIT = 7;
// Below this many partial plans a layer's drops cost next to nothing: they never rest.
constexpr std::size_t RESTS_FROM = 4096;

struct Partial {
  Sum128 npv;
  Sum128 production;
  std::int32_t lambda;  // the Lagrangian table's lambda of its bound, where its children's start
};

// The sums of the partial plans a layer has made so far, each with how many it kept, in open
// addressing: on tables of many ties most children have sums that k before them have, and are
// passed over before their bound is formed.
struct SumsSeen {
  std::vector<Sum128> npv;
  std::vector<Sum128> production;
  std::vector<int> kept;
  std::vector<unsigned char> occupied;
  std::size_t used = 0;
};

std::size_t slot_of(const SumsSeen& table, Sum128 npv, Sum128 production) {
  const std::size_t mask = table.occupied.size() - 1;
  std::size_t slot =
      static_cast<std::size_t>(mixed_bits((production.low * 0x9E3779B97F4A7C15u) ^
                                          (production.high * 0xC2B2AE3D27D4EB4Fu) ^
                                          (npv.low * 0x165667B19E3779F9u) ^ npv.high)) &
      mask;
  while (table.occupied[slot] != 0 &&
         !(table.npv[slot] == npv && table.production[slot] == production)) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

void clear_sums_seen(SumsSeen* table) {
  if (table->occupied.empty()) {
    table->npv.resize(1024);
    table->production.resize(1024);
    table->kept.resize(1024);
    table->occupied.resize(1024);
  }
  std::fill(table->occupied.begin(), table->occupied.end(), 0);
  table->used = 0;
}

// How many partial plans of these sums the layer kept, the sums entered if new.
int* kept_of_sums(SumsSeen* table, Sum128 npv, Sum128 production) {
  if (2 * (table->used + 1) > table->occupied.size()) {
    SumsSeen larger;
    const std::size_t slots = 2 * table->occupied.size();
    larger.npv.resize(slots);
    larger.production.resize(slots);
    larger.kept.resize(slots);
    larger.occupied.assign(slots, 0);
    larger.used = table->used;
    for (std::size_t i = 0; i < table->occupied.size(); ++i) {
      if (table->occupied[i] != 0) {
        const std::size_t slot = slot_of(larger, table->npv[i], table->production[i]);
        larger.npv[slot] = table->npv[i];
        larger.production[slot] = table->production[i];
        larger.kept[slot] = table->kept[i];
        larger.occupied[slot] = 1;
      }
    }
    *table = std::move(larger);
  }
  const std::size_t slot = slot_of(*table, npv, production);
  if (table->occupied[slot] == 0) {
    table->occupied[slot] = 1;
    table->npv[slot] = npv;
    table->production[slot] = production;
    table->kept[slot] = 0;
    ++table->used;
  }
  return &table->kept[slot];
}

// Clears keep[i] of each partial plan that k others strictly dominate, by more than `room`.
// With the partial plans in decreasing order of lead = npv - e production, those of a lead
// above p's by more than room come first; p falls when the k-th largest reach = npv + s
// production among them is above p's by more than room.
void drop_k_dominated(const ExactProblem& problem, const ArithmeticBounds& bounds,
                      const std::vector<Partial>& layer, int k, double room,
                      std::vector<unsigned char>* keep) {
  const std::size_t size = layer.size();
  if (size <= static_cast<std::size_t>(k)) {
    return;
  }
  std::vector<double> lead(size);
  std::vector<double> reach(size);
  const double excess = problem.excess_weight;
  const double shortfall = problem.shortfall_weight;
  for (std::size_t i = 0; i < size; ++i) {
    const double npv = sum128_approximation(layer[i].npv) * bounds.npv_unit;
    const double production = sum128_approximation(layer[i].production) * bounds.production_unit;
    lead[i] = npv - excess * production;
    reach[i] = npv + shortfall * production;
  }
  std::vector<std::uint32_t> order(size);
  for (std::size_t i = 0; i < size; ++i) {
    order[i] = static_cast<std::uint32_t>(i);
  }
  std::sort(order.begin(), order.end(),
            [&lead](std::uint32_t a, std::uint32_t b) { return lead[a] > lead[b]; });
  // The k largest reaches of the partial plans leading by more than room: the least on top.
  std::priority_queue<double, std::vector<double>, std::greater<double>> largest;
  std::size_t ahead = 0;
  for (std::size_t place = 0; place < size; ++place) {
    const std::uint32_t p = order[place];
    while (ahead < place && lead[order[ahead]] > lead[p] + room) {
      largest.push(reach[order[ahead]]);
      if (largest.size() > static_cast<std::size_t>(k)) {
        largest.pop();
      }
      ++ahead;
    }
    if (largest.size() == static_cast<std::size_t>(k) && largest.top() > reach[p] + room) {
      (*keep)[p] = 0;
    }
  }
}

// The partial plans of `layer` (depth d, `made` how each layer was made) completed by
// `completion`, whose options from mine d on total npv_after and production_after: those that
// may be among the k best held, held.
void hold_completed(const ArithmeticBounds& bounds, const ExactTables& tables,
                    const std::vector<Partial>& layer, const std::vector<std::vector<Step>>& made,
                    int d, const std::int32_t* completion, Sum128 npv_after,
                    Sum128 production_after, HeldPlans* held) {
  const int n = held->n;
  const std::vector<Step>& last_made = made[static_cast<std::size_t>(d) - 1];
  std::vector<std::uint32_t> passing;
  for (std::size_t i = 0; i < layer.size(); ++i) {
    // A partial plan that took the completion's own option completes as its parent did, a
    // layer before.
    if (last_made[i].option == completion[d - 1]) {
      continue;
    }
    const Sum128 npv = sum128_add(layer[i].npv, npv_after);
    const Sum128 production = sum128_add(layer[i].production, production_after);
    if (held->count < held->k ||
        !(arithmetic_bound(bounds, n, npv, production) < held->floor_double)) {
      passing.push_back(static_cast<std::uint32_t>(i));
    }
  }
  if (passing.empty()) {
    return;
  }
  std::vector<std::int32_t> plans(passing.size() * static_cast<std::size_t>(n));
  std::vector<ExactValue> values(passing.size());
  for (std::size_t r = 0; r < passing.size(); ++r) {
    std::int32_t* plan = plans.data() + r * static_cast<std::size_t>(n);
    std::size_t at = passing[r];
    values[r] = exact_value_of_sums(tables, sum128_add(layer[at].npv, npv_after),
                                    sum128_add(layer[at].production, production_after));
    for (int j = d - 1; j >= 0; --j) {
      const Step step = made[static_cast<std::size_t>(j)][at];
      plan[j] = step.option;
      at = static_cast<std::size_t>(step.parent);
    }
    std::copy(completion + d, completion + n, plan + d);
  }
  hold_plans(tables, plans.data(), values.data(), static_cast<int>(passing.size()), held);
}

}  // namespace

BestBySumsOutcome best_by_sums(const ExactProblem& problem, const ExactTables& tables,
                               const ArithmeticBounds& bounds, const unsigned char* allowed,
                               const std::int32_t* completion,
                               std::chrono::steady_clock::time_point deadline,
                               const std::atomic<bool>* interrupted, HeldPlans* held) {
  const int n = problem.n;
  const int m = problem.m;
  const int k = held->k;
  // lead and reach are each formed from the two sums rounded to doubles (twice at most), a
  // product and a difference, every term at most the bounds' size S in magnitude: each is off by
  // under 6 2^-53 S, a difference of two by under 2^-49 S, and the last margin, 2^-48 S, is
  // above that twice over.
  const double room = bounds.margin.back();
  // The completion's sums over mines d ... n-1 at index d.
  std::vector<Sum128> npv_after(static_cast<std::size_t>(n) + 1, sum128_of(0));
  std::vector<Sum128> production_after(static_cast<std::size_t>(n) + 1, sum128_of(0));
  for (int d = n - 1; d >= 0; --d) {
    const std::size_t cell = static_cast<std::size_t>(d) * m + completion[d];
    npv_after[static_cast<std::size_t>(d)] =
        sum128_add(npv_after[static_cast<std::size_t>(d) + 1], tables.npv[cell]);
    production_after[static_cast<std::size_t>(d)] =
        sum128_add(production_after[static_cast<std::size_t>(d) + 1], tables.production[cell]);
  }
  // Each mine's allowed options, in order: most of a wide table's are out.
  std::vector<int> options;
  std::vector<std::size_t> options_from(static_cast<std::size_t>(n) + 1, 0);
  for (int d = 0; d < n; ++d) {
    for (int option = 0; option < m; ++option) {
      if (allowed[static_cast<std::size_t>(d) * m + option] != 0) {
        options.push_back(option);
      }
    }
    options_from[static_cast<std::size_t>(d) + 1] = options.size();
  }
  std::vector<Partial> layer(1, Partial{sum128_of(0), sum128_of(0), 0});
  std::vector<std::vector<Step>> made(static_cast<std::size_t>(n));
  std::vector<Partial> next;
  std::vector<Step> next_made;
  std::vector<unsigned char> keep;
  SumsSeen sums_seen;
  std::size_t kept_in_all = 0;
  int rest = 0;     // the layers the drops rested for last
  int resting = 0;  // the layers they rest for still
  for (int d = 0; d < n; ++d) {
    next.clear();
    next_made.clear();
    clear_sums_seen(&sums_seen);
    const double floor_double = held->count == k ? held->floor_double : -INFINITY;
    for (std::size_t s = 0; s < layer.size(); ++s) {
      if (s % STOP_CHECK_PARTIALS == 0 && stop_is_due(interrupted, deadline)) {
        return BestBySumsOutcome::stopped;
      }
      for (std::size_t c = options_from[static_cast<std::size_t>(d)];
           c < options_from[static_cast<std::size_t>(d) + 1]; ++c) {
        const int option = options[c];
        const std::size_t cell = static_cast<std::size_t>(d) * m + option;
        Partial child = {sum128_add(layer[s].npv, tables.npv[cell]),
                         sum128_add(layer[s].production, tables.production[cell]), layer[s].lambda};
        // The children come in lexicographic order: k earlier of equal sums come before this one.
        int* kept = kept_of_sums(&sums_seen, child.npv, child.production);
        if (*kept >= k) {
          continue;
        }
        if (arithmetic_bound(bounds, d + 1, child.npv, child.production, &child.lambda) <
            floor_double) {
          continue;
        }
        if (next.size() == BEST_BY_SUMS_LAYER_LIMIT) {
          return BestBySumsOutcome::too_large;
        }
        ++*kept;
        next.push_back(child);
        next_made.push_back({static_cast<std::int32_t>(s), option});
      }
    }
    keep.assign(next.size(), 1);
    // Where the best plans tie in a cloud of the floats' rounding, no partial plan has k others
    // before it and the drops cost more than the rest of the layer: after a layer where they drop
    // little they rest for twice as many layers as the last time, up to a limit, and start again
    // at every layer once they drop much. A layer that grows past twice the last is never left
    // to grow on: the drops are what keeps it from the limit; nor is a small one. Dropping is
    // never needed, only smaller.
    if (resting > 0 && next.size() <= 2 * layer.size() && next.size() >= RESTS_FROM) {
      --resting;
    } else {
      drop_k_dominated(problem, bounds, next, k, room, &keep);
      const std::size_t dropped = static_cast<std::size_t>(std::count(keep.begin(), keep.end(), 0));
      if (dropped * DROPS_WORTH_IT < next.size()) {
        rest = std::min(2 * rest + 1, REST_LIMIT);
        resting = rest;
      } else {
        rest = 0;
      }
    }
    layer.clear();
    std::vector<Step>& layer_made = made[static_cast<std::size_t>(d)];
    for (std::size_t i = 0; i < next.size(); ++i) {
      if (keep[i] != 0) {
        layer.push_back(next[i]);
        layer_made.push_back(next_made[i]);
      }
    }
    kept_in_all += layer.size();
    if (kept_in_all > BEST_BY_SUMS_KEPT_LIMIT) {
      return BestBySumsOutcome::too_large;
    }
    // The last layer's plans are whole: completed by nothing, they are held as they are.
    hold_completed(bounds, tables, layer, made, d + 1, completion,
                   npv_after[static_cast<std::size_t>(d) + 1],
                   production_after[static_cast<std::size_t>(d) + 1], held);
  }
  return BestBySumsOutcome::solved;
}
